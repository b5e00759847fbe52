// Pictures of the statement windows and the statements on the demo data, for looking at them:
// written into the folder that scripts/pictures names. The statements go to
// PDF (view with pdftoppm) and Z1 also to a workbook.
#include "PictureFolder.h"

#include "data/FundOpening.h"
#include "data/LedgerRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "report/ExportFormat.h"
#include "report/Report.h"
#include "reports/TFZestawienia.h"
#include "reports/TFZestawieniaSplat.h"
#include "reports/logic/MemberStatementChoice.h"
#include "reports/logic/StatementZ5.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "support/ScriptedDialogs.h"
#include "tools/DemoData.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kzp;

// Builds a demo working directory in a temporary folder, opens its first fund and installs the
// ledger rules, then saves the statements as files and grabs the statement windows as pictures.
TEST(StatementPictures, DemoFundStatementsAndWindows)
{
    const QString folder = kzp::test::pictureFolder();
    QTemporaryDir dir;
    // The demo data and every period below follow the day of the run, so the pictures change from
    // day to day.
    const QDate today = QDate::currentDate();
    demo::makeDemoWorkingDirectory(dir.path(), today);
    store::Database db;
    db.open(dir.path());
    TDM dm(db);
    dm.openSharedCursors();
    Session session;
    session.workDir = db.workDir();
    // The last day of the month before today: the first of this month minus one day.
    const QDate lastMonth = QDate(today.year(), today.month(), 1).addDays(-1);
    session.processingDate = DateTriple::fromDate(lastMonth);
    session.startDate = DateTriple::fromDate(today);
    session.currentUser.identyfikator = 1;
    // The user gets every right, so no window or statement is refused.
    for (bool& right : session.currentUser.rights)
        right = true;
    test::ScriptedDialogs dialogs;
    RuleContext ctx{dm, session, dialogs, {}};
    dm.TKasy.first();
    // On failure, the texts the scripted dialogs collected are printed, joined by '|'.
    ASSERT_TRUE(FundOpening(ctx).open()) << dialogs.texts().join('|').toStdString();
    const auto rules = installLedgerRules(ctx);
    dm.setReportFlag(false);

    // Every report goes to PDF; z1 also goes to an xlsx workbook made from the same pages, without
    // running the report a second time.
    const auto save = [&](report::Report& r, const QString& name) {
        const report::PageSet pages = r.run();
        EXPECT_TRUE(report::exportPages(pages, QDir(folder).filePath(name + ".pdf"), report::ExportFormat::Pdf));
        if (name == "z1") {
            EXPECT_TRUE(report::exportPages(pages, QDir(folder).filePath(name + ".xlsx"), report::ExportFormat::Xlsx));
        }
    };
    MemberStatementChoice choice(dm, session, dialogs);
    const struct {
        int number;
        bool six;
        const char* name;
    } statements[] = {{1, false, "z1"}, {2, false, "z2"}, {3, false, "z3"}, {4, false, "z4"}, {7, false, "z7"}, {7, true, "z7a"}};
    for (const auto& s : statements) {
        StatementSelection selection;
        selection.number = s.number;
        selection.setMonth(lastMonth.year(), lastMonth.month());
        selection.sixPerPage = s.six;
        save(*choice.makeStatement(selection), s.name);
    }
    // Picks the loan with the largest KwotaSaldaStarego, with rowid breaking ties so reruns pick
    // the same one; column 0 is the loan, used for Z5, and column 1 its member, used for Z55.
    store::Statement loan = db.prepare(QString("SELECT \"Identyfikator\", \"IdentyfikatorPracownika\" FROM %1 "
                                               "ORDER BY \"KwotaSaldaStarego\" DESC, rowid LIMIT 1")
                                           .arg(store::Tables(db).qualified(dm.TPozyczki.table())));
    ASSERT_TRUE(loan.step());
    save(*makeStatementZ5(dm, session, int(loan.int64(0))), "z5");
    // Z55 runs from the first of January of last month's year up to the processing date.
    save(*makeStatementZ55(dm, session, int(loan.int64(1)), DateTriple::fromValues(lastMonth.year(), 1, 1),
                           session.processingDate),
         "z55");

    // Unlike the other picture tests, there is no wait after processing events before the grab.
    const auto shoot = [&](QWidget& w, const QString& name) {
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(name + ".png")));
        w.hide();
    };
    const MemberStatementChoice::Printer none = [](report::Report&, bool) {};
    for (int number : {1, 3, 7}) {
        TFZestawienia w(ctx, none);
        ASSERT_TRUE(w.prepare(number));
        // Statements 3 and 7 are grabbed with a different people button clicked; statement 1 keeps
        // the default choice.
        if (number == 3)
            w.peopleButton(1)->click();
        if (number == 7)
            w.peopleButton(2)->click();
        shoot(w, QString("TFZestawienia_%1").arg(number));
        w.release();
    }
    // Makes the owner of the chosen loan the current member before the repayment windows are
    // prepared.
    ASSERT_TRUE(dm.TCzlonkowie.locate("IdentyfikatorPracownika", {int(loan.int64(1))}));
    for (int number : {5, 55}) {
        TFZestawieniaSplat w(ctx, none);
        ASSERT_TRUE(w.prepare(number));
        shoot(w, QString("TFZestawieniaSplat_%1").arg(number));
    }
}
