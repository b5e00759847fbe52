/*
 * Runs through every fund of the demo working directory. In each, the test opens the fund, checks
 * its hand-entered documents, and posts November 2026. Each fund must start with balanced
 * documents, at least one of them locked, and the posting must add exactly one further balanced
 * document. All steps share one TDM and its cursors, and the loop moves the TKasy cursor from one
 * fund to the next.
 */
#include "DemoClerk.h"

#include "accounting/logic/MonthlyPosting.h"
#include "data/AccountingRules.h"
#include "data/FundOpening.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kzp;

// Posting the demo's open month in each fund gives a balanced document beside the hand documents.
TEST(DemoAccounting, PostingTheOpenMonthOfEachFundGivesABalancedDocument)
{
    // The clerk works on 2026-11-30, the day the month is posted.
    test::DemoClerk clerk(DateTriple::fromValues(2026, 11, 30));
    QTemporaryDir& dir = clerk.dir;
    Session& session = clerk.session;

    store::Database db;
    db.open(dir.path());
    TDM dm(db);
    dm.openSharedCursors();
    test::ScriptedDialogs dialogs;
    RuleContext ctx{dm, session, dialogs, {}};
    const auto rules = installAccountingRules(ctx);
    EXPECT_GE(dm.TKonta.recordCount(), 8);

    // Each pass opens a fund while the TKasy cursor stands on that fund's row.
    for (dm.TKasy.first(); !dm.TKasy.eof(); dm.TKasy.next()) {
        SCOPED_TRACE(dm.TKasy.field("NazwaKasy").asString().toStdString());
        ASSERT_TRUE(FundOpening(ctx).open()) << dialogs.texts().join('|').toStdString();
        EXPECT_GE(dm.TOperKonta.recordCount(), 10);
        const int handDocuments = dm.TDokumenty.recordCount();
        EXPECT_GE(handDocuments, 3);
        bool oneLocked = false;
        for (dm.TDokumenty.first(); !dm.TDokumenty.eof(); dm.TDokumenty.next()) {
            // A "*" in Blokada_calc marks a locked document.
            oneLocked = oneLocked || dm.TDokumenty.field("Blokada_calc").asString() == "*";
            EXPECT_NEAR(dm.TDokumenty.field("RazemWN").asFloat(), dm.TDokumenty.field("RazemMA").asFloat(), 0.001);
        }
        EXPECT_TRUE(oneLocked);

        // The log is cleared so a failure shows only this fund's messages, and the posting's
        // closing message takes the queued Ok.
        dialogs.clear();
        dialogs.answer(Dialogs::Ok);
        const MonthlyPosting::Result result = MonthlyPosting(ctx).run(QDate(2026, 11, 30));
        ASSERT_EQ(result.outcome, MonthlyPosting::Outcome::Posted) << dialogs.texts().join('|').toStdString();
        EXPECT_GE(result.entries, 4);
        EXPECT_EQ(dm.TDokumenty.recordCount(), handDocuments + 1);
        // The totals are read from the row TDokumenty stands on after the posting.
        EXPECT_GT(dm.TDokumenty.field("RazemWN").asFloat(), 0.0);
        EXPECT_NEAR(dm.TDokumenty.field("RazemWN").asFloat(), dm.TDokumenty.field("RazemMA").asFloat(), 0.001);
    }
}
