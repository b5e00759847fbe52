/*
 * Checks the two one-member statements: Z5 for a single loan, and Z55 for one member's payments
 * over a period. Both run on the fund that StatementFund prepares. Each test adds members, loans,
 * repayments or contributions, runs the statement and reads the pages back with rowWith and
 * allTexts, which compare trimmed texts exactly. The print date on the pages comes from the
 * session start date set in the fixture's SetUp.
 */
#include "StatementFund.h"

#include "report/Report.h"
#include "reports/logic/StatementZ5.h"

using namespace kzp;
using namespace kzp::test;

namespace {

// Wraps the statement factories so a test gets the finished pages in one call. Both go through the
// fixture's data module and session, so the rows a test added just before are what the statement
// reads.
class OneMemberStatements : public StatementFund {
protected:
    report::PageSet z5(int loan) { return makeStatementZ5(*m_dm, m_session, loan)->run(); }
    // Z55 takes its period as two DateTriples, and both ends are inclusive: entries on the first
    // and the last day of the range are listed.
    report::PageSet z55(int member, const QDate& from, const QDate& to)
    {
        return makeStatementZ55(*m_dm, m_session, member, DateTriple::fromDate(from), DateTriple::fromDate(to))->run();
    }
};

} // namespace

TEST_F(OneMemberStatements, Z5LoanWithoutRepaymentsShowsItsTotalAsTheBalance)
{
    const int a = addMember("Kowalski", "Adam", 31);
    // Loan fields in order are date, amount, old balance, percent, status and installments. At 5%
    // the 1 000 gets 50,00 interest, so the total to repay is 1 050,00. With nothing repaid, the
    // balance equals that total.
    const int loan = addLoan(a, {QDate(2003, 3, 1), 1000, 0, 5, "", 10});
    const report::PageSet pages = z5(loan);
    const QStringList texts = allTexts(pages);
    EXPECT_EQ(rowWith(pages, "Kowalski Adam"), (QStringList{"Kowalski Adam", "Nr prac. 31"}));
    EXPECT_EQ(rowWith(pages, QStringLiteral("Data pożyczki:")), (QStringList{QStringLiteral("Data pożyczki:"), "2003-03-01"}));
    EXPECT_EQ(rowWith(pages, QStringLiteral("Kwota pozyczki:")),
              (QStringList{QStringLiteral("Kwota pozyczki:"), QStringLiteral("1 000,00 zł"), "Odsetki:", "50,00"}));
    EXPECT_EQ(rowWith(pages, QStringLiteral("Razem do spłaty:")),
              (QStringList{QStringLiteral("Razem do spłaty:"), QStringLiteral("1 050,00 zł"), QStringLiteral("Ilość rat:"),
                           "10"}));
    EXPECT_EQ(rowWith(pages, QStringLiteral("Spłacono:")).value(1), QStringLiteral("0,00 zł"));
    EXPECT_EQ(rowWith(pages, "Saldo:").value(1), "1 050,00");
    // With a zero old balance the old-balance line is not printed at all.
    EXPECT_FALSE(texts.contains("Saldo poprzedniej"));
    EXPECT_TRUE(texts.contains("( Z5 )"));
    EXPECT_TRUE(texts.contains("KZP przy ZM Beskid"));
    // The print date follows the session start date 2003-07-02 set in the fixture.
    EXPECT_TRUE(texts.contains("Data druku: 02-07-2003."));
}

TEST_F(OneMemberStatements, Z5SupplementaryLoanShowsTheOldBalanceAndEveryRepayment)
{
    const int a = addMember("Kowalski", "Adam", 31);
    // A repayment of a different loan of the same member must not appear on this loan's statement.
    const int other = addLoan(a, {QDate(2003, 1, 1), 300});
    addRepayment(other, 30, QDate(2003, 2, 1), "P", "L", "INNA");
    // Status "U" marks the supplementary loan. Its old balance of 850.5 is printed with one
    // decimal, as given.
    const int loan = addLoan(a, {QDate(2003, 3, 1), 2000, 850.5, 0, "U", 20});
    addRepayment(loan, 100, QDate(2003, 4, 30), "P", "L", "L/04");
    addRepayment(loan, 150.25, QDate(2003, 5, 31), "Z", "K", "K/05");
    const report::PageSet pages = z5(loan);
    const QStringList texts = allTexts(pages);
    EXPECT_EQ(rowWith(pages, "Saldo poprzedniej").value(1), QStringLiteral("850,5 zł"));
    EXPECT_EQ(rowWith(pages, "2003-04-30"), (QStringList{"2003-04-30", "L/04", "100,00"}));
    EXPECT_EQ(rowWith(pages, "2003-05-31"), (QStringList{"2003-05-31", "K/05", "150,25"}));
    EXPECT_FALSE(texts.contains("INNA")) << "another loan's repayment";
    EXPECT_EQ(rowWith(pages, QStringLiteral("Spłacono:")).value(1), QStringLiteral("250,25 zł"));
    // Balance is amount plus old balance minus repaid: 2 000 + 850,50 - (100 + 150,25) = 2 600,25.
    // With percent 0 no interest is added.
    EXPECT_EQ(rowWith(pages, "Saldo:").value(1), "2 600,25");
}

TEST_F(OneMemberStatements, Z55TakesTheDoDayLeavesOutEntryFeesAndSplitsRefunds)
{
    const int a = addMember("Kowalski", "Adam", 31);
    const int b = addMember("Lis", "Beata", 32);
    // Operation "20" rows fall before, on, inside, after and outside the period (one has no date),
    // and one row belongs to another member, so the period and owner filters are both tested.
    // Operation "10" is left out even inside the period.
    addContribution(a, "20", 30, QDate(2003, 5, 31), "P", "L", "PRZED");
    addContribution(a, "20", 30, QDate(2003, 6, 1), "P", "L", "PIERWSZY");
    addContribution(a, "10", 50, QDate(2003, 6, 10), "P", "K", "WPISOWE");
    addContribution(a, "40", 300, QDate(2003, 6, 12), "", "K", "POCZ");
    // Operation "50" is listed with the label "Zwrot wkł.". Having an empty status, its row has
    // one text fewer than the others.
    addContribution(a, "50", 45, QDate(2003, 6, 20), "", "K", "ZWROT");
    addContribution(a, "20", 30, QDate(2003, 6, 30), "Z", "L", "OSTATNI");
    addContribution(a, "20", 30, QDate(2003, 7, 1), "P", "L", "PO");
    addContribution(a, "20", 30, QDate(), "P", "L", "BEZDATY");
    addContribution(b, "20", 30, QDate(2003, 6, 15), "P", "L", "INNY");
    const report::PageSet pages = z55(a, QDate(2003, 6, 1), QDate(2003, 6, 30));
    const QStringList texts = allTexts(pages);
    for (const char* listed : {"PIERWSZY", "POCZ", "ZWROT", "OSTATNI"})
        EXPECT_TRUE(texts.contains(listed)) << listed;
    for (const char* absent : {"PRZED", "WPISOWE", "PO", "BEZDATY", "INNY"})
        EXPECT_FALSE(texts.contains(absent)) << absent;
    EXPECT_EQ(rowWith(pages, "OSTATNI"), (QStringList{QStringLiteral("Składka"), "2003-06-30", "Z", "L", "OSTATNI", "30,00"}));
    EXPECT_EQ(rowWith(pages, "ZWROT"), (QStringList{QStringLiteral("Zwrot wkł."), "2003-06-20", "K", "ZWROT", "45,00"}));
    // The totals split refunds from the rest: 45,00 for the refund, and 30 + 300 + 30 = 360,00 for
    // the other listed rows.
    EXPECT_EQ(rowWith(pages, "Razem:"), (QStringList{"Razem:", QStringLiteral("45,00 zł"), QStringLiteral("360,00 zł")}));
    EXPECT_TRUE(texts.contains(QStringLiteral("Wykaz wpłat w okresie: 2003-06-01 - 2003-06-30")));
    EXPECT_TRUE(texts.contains("( Z55)"));
    EXPECT_TRUE(texts.contains("Kowalski Adam"));
}
