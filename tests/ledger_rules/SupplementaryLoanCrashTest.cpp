// A process killed while it stores supplementary loans leaves each new loan with the repayment that
// closes the loan it took in, or neither: never a balance owed twice, never a loan closed for nothing.
#include "LedgerFixture.h"

#include "store/Statement.h"
#include "store/Tables.h"
#include "support/KillChild.h"

#include <unistd.h>

namespace kzp::test {
namespace {

// Stores supplementary loans one after another through the ledger's rules, as a clerk would.
[[noreturn]] void storeSupplementaryLoansForever(const QString& workDir)
try {
    store::Database db;
    db.open(workDir);
    Session session;
    session.processingDate = DateTriple::fromValues(2003, 6, 15);
    session.currentUser.identyfikator = 7;
    session.currentUser.rights[RightActive] = true;
    session.currentUser.rights[RightUpdate] = true;
    session.users = {session.currentUser};
    ScriptedDialogs dialogs;
    TDM dm(db);
    dm.openSharedCursors();
    dm.TKasy.first();
    dm.pointAtFund("Kas1", 2003, 6);
    dm.openFundCursors();
    dm.setReportFlag(false);
    RuleContext ctx{dm, session, dialogs, {}};
    const std::unique_ptr<LedgerRules> rules = installLedgerRules(ctx);
    for (;;) {
        dm.TCzlonkowie.first();
        dialogs.answer(Dialogs::Yes); // the previous loan is unpaid: go on
        dialogs.answer(Dialogs::Yes); // it is a supplementary loan
        dm.TPozyczki.insert();
        dm.TPozyczki.setValue("DataPozyczki", QDate(2003, 6, 10));
        dm.TPozyczki.setValue("KwotaPozyczki", 100.0);
        dm.TPozyczki.setValue("IloscRat", 1);
        rules->calculateInstallments();
        dm.TPozyczki.post();
        if (dialogs.pendingAnswers() != 0)
            _exit(4); // the loan was not taken as supplementary: the test would prove nothing
    }
} catch (...) {
    _exit(3);
}

using SupplementaryLoanCrash = LedgerFixture;

TEST_F(SupplementaryLoanCrash, KilledWhileStoringLeavesBothRowsOrNeither)
{
    setFund("Uzupelniajace", 1);
    setFund("Procent", 0.0);
    const int member = addMember("Nowak", 1);
    addLoan(member, QDate(2003, 1, 10), 100, 0, 1, 100, 100);
    const QString fundFolder = dm->fundFolder();
    rules.reset();
    ctx.reset();
    dm.reset();
    const QString workDir = m_dir.path();
    db.close();

    KillDelay delay(7, 60000, 240000);
    qint64 previous = 0;
    for (int round = 0; round < 10; ++round) {
        const int status = runAndKill([&] { storeSupplementaryLoansForever(workDir); }, delay.next());
        ASSERT_TRUE(killed(status)) << "the writer ended by itself: " << status;

        store::Database check;
        check.open(workDir);
        const store::Tables tables(check);
        auto scalar = [&](const QString& sql) {
            store::Statement q = check.prepare(sql);
            q.step();
            return q.value(0);
        };
        const QString loans = tables.qualified({fundFolder, "POZYCZKI"});
        const QString repayments = tables.qualified({fundFolder, "RATY"});
        const qint64 newLoans = scalar("SELECT count(*) FROM " + loans + " WHERE Status = 'U'").toLongLong();
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << newLoans << " supplementary loans");
        EXPECT_EQ(scalar("SELECT count(*) FROM " + repayments + " WHERE Status = 'U'").toLongLong(), newLoans);
        EXPECT_DOUBLE_EQ(scalar("SELECT total(KwotaSaldaStarego) FROM " + loans).toDouble(),
                         scalar("SELECT total(Kwota) FROM " + repayments).toDouble());
        // Exactly one loan, the newest, is still owed.
        EXPECT_EQ(scalar("SELECT count(*) FROM " + loans + " p WHERE NOT EXISTS (SELECT 1 FROM " + repayments +
                         " r WHERE r.IdentyfikatorPozyczki = p.Identyfikator)")
                      .toLongLong(),
                  1);
        EXPECT_GE(newLoans, previous);
        delay.progressed(newLoans > previous);
        previous = newLoans;
    }
    EXPECT_GT(previous, 0) << "the writer never stored a loan; the test proves nothing";
}

} // namespace
} // namespace kzp::test
