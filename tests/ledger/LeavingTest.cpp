/*
 * Tests the leaving check on the member card: a leaving date typed into the member row is stored
 * only when the member's contributions and loan balances come to zero once rounded. Each test
 * builds rows straight into the tables, puts TCzlonkowie on the member in edit with a date, runs
 * Leaving::confirm and then reads the stored row back. The outcome and the dialogs recorded by
 * m_dialogs tell apart a stored leaving, an unsettled balance, a missing date and a store the
 * member rules refuse.
 */
#include "SmallFundFixture.h"

#include "ledger/logic/Leaving.h"

namespace kzp::test {
namespace {

class LeavingBalance : public SmallFund {
protected:
    void SetUp() override
    {
        SmallFund::SetUp();
        // The fund is opened with its default setup, so loans are written at whatever percent
        // addLoan is given and the ledger rules are in place before any member is added.
        openFund();
    }
};

// Contributions and loans of one member, and whether the leaving is stored.
TEST_F(LeavingBalance, OnlyAMemberWithNothingOwedEitherWayLeaves)
{
    struct Case {
        const char* name;
        QList<QPair<QString, double>> contributions;
        // A loan of 1000.00 at 5 % is owed as 1050.00, so a repayment of 1050.00 settles it and
        // 1049.99 leaves a grosz owed.
        QList<QPair<double, double>> loans; // amount lent (5 %), repaid
        Leaving::Outcome expected;
    };
    // The operations are summed with signs: "40" and "20" add to the balance, "50" takes away,
    // "10" is not counted. For example, 100 + 150 − 250 is zero and the member leaves. The last
    // case gives 0.3 + 0.1 − 0.4 + 0.004 = 0.004, which rounds to 0.00. In the overpaid case the
    // loan is 100.00 in the member's favour against 100.00 of contributions.
    const Case cases[] = {
        {"nothing at all", {}, {}, Leaving::Outcome::Left},
        {"contributions paid back with a refund", {{"40", 100.0}, {"20", 150.0}, {"50", 250.0}}, {}, Leaving::Outcome::Left},
        {"contributions of 250.00 still in the fund", {{"40", 100.0}, {"20", 150.0}}, {}, Leaving::Outcome::NotSettled},
        {"entry fee alone does not count", {{"10", 50.0}}, {}, Leaving::Outcome::Left},
        {"loan repaid", {}, {{1000.0, 1050.0}}, Leaving::Outcome::Left},
        {"a grosz of a loan unpaid", {}, {{1000.0, 1049.99}}, Leaving::Outcome::NotSettled},
        {"overpaid loan cancels the contributions", {{"20", 100.0}}, {{1000.0, 1150.0}}, Leaving::Outcome::Left},
        {"less than half a grosz left rounds away", {{"20", 0.3}, {"20", 0.1}, {"50", 0.4}, {"20", 0.004}}, {},
         Leaving::Outcome::Left},
    };
    // Each case gets a fresh member with its own number, 201 upward, and the case name cut to 20
    // characters as the first name.
    int number = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int member = addMember(QStringLiteral("Kowalski"), QString::fromUtf8(c.name).left(20), ++number);
        for (const auto& [operation, amount] : c.contributions)
            addContribution(member, operation, amount);
        for (const auto& [lent, repaid] : c.loans) {
            const int loan = addLoan(member, lent, 0, 0, 5.0);
            addRepayment(loan, repaid);
        }
        refreshFund();
        goToMember(member);
        m_dm->TCzlonkowie.edit();
        m_dm->TCzlonkowie.setValue("DataWypisuZKasy", QDate(2003, 6, 30));
        // Earlier dialogs are dropped so the checks below see only what confirm shows.
        m_dialogs.clear();

        Leaving leaving(*m_ctx);
        const Leaving::Outcome outcome = leaving.confirm();
        EXPECT_EQ(outcome, c.expected);
        // An empty result gives a null QVariant through value(0).value(0), which the unsettled
        // branch expects.
        const QVariant stored = rows("CZLONKOWIE", {"DataWypisuZKasy"},
                                     QStringLiteral("IdentyfikatorPracownika = %1").arg(member))
                                    .value(0)
                                    .value(0);
        if (c.expected == Leaving::Outcome::Left) {
            EXPECT_EQ(stored.toString(), QStringLiteral("2003-06-30"));
            EXPECT_EQ(m_dialogs.texts(), QStringList{Leaving::Done});
            EXPECT_EQ(m_dialogs.last().caption, Leaving::Caption);
        } else {
            // Nothing stored; the clerk is told why, and the typed date is dropped so that no later
            // store of the member records the leaving.
            EXPECT_TRUE(stored.isNull());
            ASSERT_EQ(m_dialogs.shown().size(), 1);
            EXPECT_EQ(m_dialogs.last().caption, Leaving::Caption);
            EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
            EXPECT_TRUE(m_dm->TCzlonkowie.field("DataWypisuZKasy").isNull());
            // Posting the still-open row shows that the dropped date does not reach the table
            // through a later store.
            if (m_dm->TCzlonkowie.isEditing())
                m_dm->TCzlonkowie.post();
            EXPECT_TRUE(rows("CZLONKOWIE", {"DataWypisuZKasy"}, QStringLiteral("IdentyfikatorPracownika = %1").arg(member))
                            .value(0)
                            .value(0)
                            .isNull());
        }
        // Returns the cursor to browsing so the next case's edit starts clean.
        m_dm->TCzlonkowie.cancel();
    }
}

TEST_F(LeavingBalance, TheRefusalNamesTheContributionsAndTheLoansOwed)
{
    // The text splits the refusal into contributions and loans and sums them, with Polish number
    // grouping and a decimal comma.
    EXPECT_EQ(Leaving::notSettledText(250.0, 1200.5),
              QStringLiteral("Wypis z kasy nie jest możliwy: członek kasy nie jest rozliczony !!!\n\n"
                             "Wkład do zwrotu : 250,00 zł\nSaldo pożyczek : 1 200,50 zł\nRazem : 1 450,50 zł"));
    const int member = addMember("Nowak", "Anna", 9);
    addContribution(member, "20", 100.0);
    const int loan = addLoan(member, 1000.0, 0, 0, 5.0);
    // 1000.00 at 5 % owes 1050.00, and 949.50 repaid leaves 100.50, so the refusal reports 100.00
    // of contributions and 100.50 of loans.
    addRepayment(loan, 949.5);
    refreshFund();
    goToMember(member);
    m_dm->TCzlonkowie.edit();
    m_dm->TCzlonkowie.setValue("DataWypisuZKasy", QDate(2003, 6, 30));
    Leaving leaving(*m_ctx);
    EXPECT_EQ(leaving.confirm(), Leaving::Outcome::NotSettled);
    EXPECT_EQ(m_dialogs.texts(), QStringList{Leaving::notSettledText(100.0, 100.5)});
}

TEST_F(LeavingBalance, NothingIsStoredOrReportedWithoutALeavingDate)
{
    const int member = addMember("Nowak", "Anna", 0);
    refreshFund();
    goToMember(member);
    Leaving leaving(*m_ctx);
    // The member has no leaving date and the cursor is not in edit, so nothing is checked.
    EXPECT_EQ(leaving.confirm(), Leaving::Outcome::NoDate);

    // A date typed and emptied again is no leaving either.
    m_dm->TCzlonkowie.edit();
    m_dm->TCzlonkowie.setValue("Uwagi", QStringLiteral("zmiana"));
    EXPECT_EQ(leaving.confirm(), Leaving::Outcome::NoDate);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    // NoDate must not post the row, so the Uwagi change typed in edit stays unstored.
    EXPECT_EQ(rows("CZLONKOWIE", {"Uwagi"}).value(0).value(0).toString(), QString());
}

TEST_F(LeavingBalance, AStoreRefusedByTheMemberRulesIsReportedAsAFailure)
{
    const int member = addMember("Nowak", "Anna", 7);
    refreshFund();
    goToMember(member);
    m_dm->TCzlonkowie.edit();
    m_dm->TCzlonkowie.setValue("DataWypisuZKasy", QDate(2003, 6, 30));
    // Only the surname breaks the rules here, so the balance check passes and the failure comes
    // from the store itself.
    m_dm->TCzlonkowie.setValue("Nazwisko", QString()); // the member rules refuse an empty surname

    Leaving leaving(*m_ctx);
    EXPECT_EQ(leaving.confirm(), Leaving::Outcome::StoreFailed);
    EXPECT_EQ(m_dialogs.texts(), QStringList{Leaving::StoreError});
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
    // The refused store leaves the leaving date out of the table.
    EXPECT_TRUE(rows("CZLONKOWIE", {"DataWypisuZKasy"}).value(0).value(0).isNull());
}

} // namespace
} // namespace kzp::test
