// Pictures of the closing, balances and statements windows and PDFs of the statements F1, F2 and
// F3 on the demo working directory, for looking at their layout:
// kzp_closing_pictures <folder> writes PNG and PDF files into the folder.
#include "accounting/TFSaldaKont.h"
#include "accounting/TFZestawieniaFK.h"
#include "accounting/logic/AccountStatements.h"
#include "accounting/logic/DocumentListF2.h"
#include "accounting/logic/MonthlyPosting.h"
#include "common/Dialogs.h"
#include "cycle/TFZamkniecie.h"
#include "cycle/logic/MonthClosing.h"
#include "data/AccountingRules.h"
#include "data/FundOpening.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "report/PdfExport.h"
#include "reports/logic/MemberStatementChoice.h"
#include "reports/logic/StatementSelection.h"
#include "report/Report.h"
#include "report/TextExport.h"
#include "store/Database.h"
#include "tools/DemoData.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Echoes each message on one line, with its line breaks turned into spaces, and answers Yes
// whenever Yes is offered, otherwise Ok.
class OkDialogs : public kzp::Dialogs {
public:
    Button show(const Message& message) override
    {
        std::printf("  [%s] %s\n", qPrintable(message.caption), qPrintable(QString(message.text).replace('\n', ' ')));
        return (message.buttons & Yes) ? Yes : Ok;
    }
};

// The events are processed after show so the widget is laid out and painted before grab. A failed
// save is reported as "(not written)" and does not stop the run. The widget is hidden again so the
// next picture starts clean.
void shoot(QWidget& w, const QString& folder, const QString& name)
{
    w.show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    std::printf("%s %s\n", qPrintable(path), w.grab().save(path) ? "" : "(not written)");
    w.hide();
}

// Runs the report once and writes both the PDF and a text copy from the same page set.
void pdf(report::Report& r, const QString& folder, const QString& name)
{
    const report::PageSet pages = r.run();
    report::savePdf(pages, QDir(folder).filePath(name + QStringLiteral(".pdf")));
    report::saveText(pages, QDir(folder).filePath(name + QStringLiteral(".txt")));
    std::printf("%s.pdf\n", qPrintable(name));
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform when none is set. This has to happen before QApplication
    // is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Exit code 2 signals a missing folder argument.
    if (argc < 2) {
        std::fprintf(stderr, "kzp_closing_pictures <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QTemporaryDir dir;
    // A fixed date, passed to the demo builder and used as the session start date.
    const QDate today(2026, 12, 11);
    kzp::demo::makeDemoWorkingDirectory(dir.path(), today);

    store::Database db;
    db.open(dir.path());
    kzp::TDM dm(db);
    dm.openSharedCursors();
    kzp::Session session;
    session.workDir = dir.path();
    session.startDate = kzp::DateTriple::fromDate(today);
    session.processingDate = kzp::DateTriple::fromValues(2026, 11, 30);
    session.currentUser.nazwaPelna = QStringLiteral("Administrator");
    for (bool& right : session.currentUser.rights)
        right = true;
    OkDialogs dialogs;
    kzp::RuleContext ctx{dm, session, dialogs, {}};
    // Held in a local until main returns.
    const auto rules = kzp::installAccountingRules(ctx);
    dm.TKasy.first();
    // If the fund cannot be opened, the program exits with code 1 and nothing is written.
    if (!kzp::FundOpening(ctx).open())
        return 1;
    // November is posted before any window or statement is captured.
    kzp::MonthlyPosting(ctx).run(QDate(2026, 11, 30));

    {
        kzp::TFSaldaKont w(ctx);
        w.prepare();
        w.accounts().locate(QStringLiteral("SymbolKonta"), {QStringLiteral("130")});
        shoot(w, folder, "TFSaldaKont_130_listopad");
        // Keeps the same account, 130, and switches the window to month 10 for a second picture.
        w.setMonth(10);
        shoot(w, folder, "TFSaldaKont_130_pazdziernik");
        // Moves to account 245 and back to month 11.
        w.accounts().locate(QStringLiteral("SymbolKonta"), {QStringLiteral("245")});
        w.setMonth(11);
        shoot(w, folder, "TFSaldaKont_245_listopad");
    }
    kzp::StatementChoices choices;
    {
        kzp::TFZestawieniaFK w(ctx, choices, {});
        // By the picture names, the first argument 2 selects F3 and 1 selects F2.
        w.prepare(2, 11);
        shoot(w, folder, "TFZestawieniaFK_F3");
        w.prepare(1, 11);
        shoot(w, folder, "TFZestawieniaFK_F2");
    }
    // Z1 of November, by name and summed, as the clerk prints it before closing the month.
    for (const bool byName : {true, false}) {
        kzp::StatementSelection z1;
        z1.number = 1;
        z1.setMonth(2026, 11);
        z1.byName = byName;
        kzp::MemberStatementChoice choice(dm, session, dialogs);
        // The callback writes the report it receives; the second argument is ignored.
        choice.print(z1, false, [&](report::Report& r, bool) {
            pdf(r, folder, byName ? QStringLiteral("Z1_listopad") : QStringLiteral("Z1_listopad_sumarycznie"));
        });
    }
    using Mode = kzp::AccountStatementSelection::PrintMode;
    kzp::AccountStatementSelection sel;
    sel.year = 2026;
    sel.month = 11;
    const std::pair<Mode, const char*> modes[] = {
        {Mode::ByDocuments, "dokumentami"}, {Mode::Summary, "sumarycznie"}, {Mode::Synthetic, "syntetycznie"}};
    // Each of the three modes is printed for both F1 and F3, which makes six PDFs.
    for (const auto& [mode, name] : modes) {
        sel.mode = mode;
        pdf(*kzp::makeAccountStatement(kzp::AccountStatement::F1, dm, dialogs, session, sel), folder,
            QStringLiteral("F1_") + QLatin1String(name));
        pdf(*kzp::makeAccountStatement(kzp::AccountStatement::F3, dm, dialogs, session, sel), folder,
            QStringLiteral("F3_") + QLatin1String(name));
    }
    sel.mode = Mode::ByDocuments;
    sel.monthlyOnly = true;
    pdf(*kzp::makeAccountStatement(kzp::AccountStatement::F3, dm, dialogs, session, sel), folder, "F3_miesiecznie");
    // Each option is reset once its PDF is written so it does not carry into the next selection.
    sel.monthlyOnly = false;
    sel.chosenAccount = true;
    sel.accountPrefix = QStringLiteral("13");
    pdf(*kzp::makeAccountStatement(kzp::AccountStatement::F1, dm, dialogs, session, sel), folder, "F1_wybrane_konto");
    sel.chosenAccount = false;
    pdf(*kzp::makeDocumentListF2(dm, session, sel), folder, "F2_listopad");
    sel.chosenDocument = true;
    // The chosen document is the last row of TDokumenty, taken by its ID.
    dm.TDokumenty.last();
    sel.documentId = dm.TDokumenty.field("ID").asInt();
    pdf(*kzp::makeDocumentListF2(dm, session, sel), folder, "F2_wybrany");

    {
        kzp::TFZamkniecie w(ctx, kzp::MonthClosing::Mode::Close);
        w.prepare();
        shoot(w, folder, "TFZamkniecie_zamkniecie");
        // Running the close changes the fund, so the Cancel window prepared next shows the state
        // after that close. Cancel is only captured and never run.
        w.run();
        kzp::TFZamkniecie c(ctx, kzp::MonthClosing::Mode::Cancel);
        c.prepare();
        shoot(c, folder, "TFZamkniecie_anulowanie");
        kzp::TFZamkniecie y(ctx, kzp::MonthClosing::Mode::Close);
        y.prepare();
        shoot(y, folder, "TFZamkniecie_rok");
        // A second close runs on top of the first.
        y.run();
    }
    std::printf("closing date now %s\n", qPrintable(dm.TKasy.field("DataZamkniecia").asDate().toString(Qt::ISODate)));
    // Moves processing to January 2027 and reopens the fund, so an F1 can be printed for the new
    // year.
    session.processingDate = kzp::DateTriple::fromValues(2027, 1, 31);
    if (!kzp::FundOpening(ctx).open())
        return 1;
    kzp::AccountStatementSelection next;
    next.year = 2027;
    next.month = 1;
    next.mode = Mode::Summary;
    pdf(*kzp::makeAccountStatement(kzp::AccountStatement::F1, dm, dialogs, session, next), folder, "F1_2027_styczen");
    return 0;
}
