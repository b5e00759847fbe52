// Pictures of the accounting windows on the demo working directory, for looking at their layout:
// kzp_accounting_pictures <folder> writes one PNG per window into the folder.
#include "accounting/TFDokumentyKsiegowe.h"
#include "accounting/TFKodyDokumentow.h"
#include "accounting/TFKonta.h"
#include "accounting/TFKontaTab.h"
#include "accounting/TFKsiegowanieAuto.h"
#include "accounting/TFNumeryDok.h"
#include "accounting/logic/MonthlyPosting.h"
#include "common/Dialogs.h"
#include "data/AccountingRules.h"
#include "data/FundOpening.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "tools/DemoData.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

class OkDialogs : public kzp::Dialogs {
public:
    // Questions that offer Yes are answered Yes, and any other message gets Ok, so no dialog waits
    // for input.
    Button show(const Message& message) override { return (message.buttons & Yes) ? Yes : Ok; }
};

// Shows the widget, lets it paint, saves grab() as name.png in the folder, and prints the path,
// marked when the save fails. The widget is hidden again so the next window is shot alone.
void shoot(QWidget& w, const QString& folder, const char* name)
{
    w.show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png"));
    std::printf("%s %s\n", qPrintable(path), w.grab().save(path) ? "" : "(not written)");
    w.hide();
}

} // namespace

int main(int argc, char** argv)
{
    // The platform must be set before QApplication reads it; a QT_QPA_PLATFORM already set is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Exits with 2 when no folder is given, and with 1 below if the fund does not open.
    if (argc < 2) {
        std::fprintf(stderr, "kzp_accounting_pictures <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The output folder is made, with its parents, if it is missing.
    QDir().mkpath(folder);
    QTemporaryDir dir;
    const QDate today(2026, 12, 11);
    // The demo data's day and the processing date below are fixed values; the processing date is
    // the last day of the month before.
    kzp::demo::makeDemoWorkingDirectory(dir.path(), today);

    store::Database db;
    db.open(dir.path());
    kzp::TDM dm(db);
    dm.openSharedCursors();
    kzp::Session session;
    session.workDir = dir.path();
    session.processingDate = kzp::DateTriple::fromValues(2026, 11, 30);
    for (bool& right : session.currentUser.rights)
        right = true;
    OkDialogs dialogs;
    kzp::RuleContext ctx{dm, session, dialogs, {}};
    const auto rules = kzp::installAccountingRules(ctx);
    // The first fund row is made current before the fund opens.
    dm.TKasy.first();
    if (!kzp::FundOpening(ctx).open())
        return 1;

    { kzp::TFKonta w(ctx); shoot(w, folder, "TFKonta"); }
    { kzp::TFKodyDokumentow w(ctx); shoot(w, folder, "TFKodyDokumentow"); }
    { kzp::TFKontaTab w(ctx); shoot(w, folder, "TFKontaTab"); }
    { kzp::TFNumeryDok w(ctx); shoot(w, folder, "TFNumeryDok"); }
    { kzp::TFKsiegowanieAuto w(ctx); shoot(w, folder, "TFKsiegowanieAuto"); }
    kzp::TFDokumentyKsiegowe documents(ctx);
    documents.prepare();
    // The first document is made current, so the hand-entered picture shows it.
    dm.TDokumenty.first();
    shoot(documents, folder, "TFDokumentyKsiegowe_reczne");
    // The month is posted automatically, and the same window is then shot again to show the posted
    // document.
    kzp::MonthlyPosting(ctx).run(QDate(2026, 11, 30));
    shoot(documents, folder, "TFDokumentyKsiegowe_po_ksiegowaniu");
    return 0;
}
