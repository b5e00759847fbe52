/*
 * Checks statement Z3, the payments of a period, and Z4, the loans taken in a month, on the
 * StatementFund data. Z3 is driven by a StatementSelection built by period, with its Payments
 * filter varied case by case. The documents helper pulls the listed document numbers out of the
 * pages, so filter results can be compared as lists. Z4 takes a month selection and depends on the
 * fund's KiedyInnaRata value, which each case writes with setFundValue before running the
 * statement.
 */
#include "StatementFund.h"

#include "report/Report.h"
#include "report/TextExport.h"
#include "reports/logic/StatementZ3.h"
#include "reports/logic/StatementZ4.h"

using namespace kzp;
using namespace kzp::test;

namespace {

class PaymentsAndLoans : public StatementFund {
protected:
    report::PageSet z3(const StatementSelection& s) { return makeStatementZ3(*m_dm, m_session, s)->run(); }
    report::PageSet z4(const StatementSelection& s) { return makeStatementZ4(*m_dm, m_session, s)->run(); }

    // Builds a selection for statement number 3 over a date range. A one-day range simply has the
    // same start and end.
    StatementSelection period(const QDate& from, const QDate& to) const
    {
        StatementSelection s;
        s.number = 3;
        s.periodStart = DateTriple::fromDate(from);
        s.periodEnd = DateTriple::fromDate(to);
        return s;
    }

    // The document numbers the statement lists.
    static QStringList documents(const report::PageSet& pages)
    {
        QStringList found;
        for (const QString& text : allTexts(pages)) {
            // Each listed entry is a text such as "2003-06-15  DW15": the date, two spaces, then
            // the document, which in these tests always starts with D. For that text at is 10 and
            // mid(12) gives "DW15". Texts where the pattern is absent (-1) or starts the string
            // (0) are skipped.
            const qsizetype at = text.indexOf(QStringLiteral("  D"));
            if (at > 0)
                found << text.mid(at + 2);
        }
        return found;
    }
};

} // namespace

TEST_F(PaymentsAndLoans, Z3OneDayPeriodListsOnlyThatDay)
{
    const int a = addMember("Kowalski", "Adam", 31);
    const int loan = addLoan(a, {QDate(2003, 1, 15), 1000});
    for (int day : {14, 15, 16}) {
        addContribution(a, "20", 30, QDate(2003, 6, day), "P", "L", QString("DW%1").arg(day));
        addRepayment(loan, 100, QDate(2003, 6, day), "P", "L", QString("DR%1").arg(day));
    }
    addMember("Lis", "Beata", 32); // nothing paid: not listed
    const report::PageSet pages = z3(period(QDate(2003, 6, 15), QDate(2003, 6, 15)));
    // Only the 15th is listed. On the member's row the contribution comes before the repayment,
    // each as a date-and-document text followed by amount, form and status.
    EXPECT_EQ(documents(pages), (QStringList{"DW15", "DR15"}));
    EXPECT_EQ(rowWith(pages, "2003-06-15  DW15"), (QStringList{"2003-06-15  DW15", "30,00  L  P", "2003-06-15  DR15",
                                                              "100,00  L  P"}));
    EXPECT_FALSE(allTexts(pages).contains("Lis Beata"));
    EXPECT_EQ(rowWith(pages, "Razem wkłady:").value(1), "30,00");
    EXPECT_EQ(rowWith(pages, QStringLiteral("Razem spłata:")).value(1), "100,00");
    EXPECT_TRUE(allTexts(pages).contains(QStringLiteral("Wykaz wpłat w okresie : 2003-06-15 - 2003-06-15")));
}

TEST_F(PaymentsAndLoans, Z3PaymentFiltersAndTransfersNeverListed)
{
    const int a = addMember("Kowalski", "Adam", 31);
    const int loan = addLoan(a, {QDate(2003, 1, 15), 1000});
    const QDate d(2003, 6, 10);
    // All seven records share one date inside June. They differ in operation, status (Z, empty, P,
    // U) and form (K, R, L), so each filter picks a known subset.
    addContribution(a, "10", 50, d, "Z", "K", "D1");
    addContribution(a, "20", 30, d, "", "R", "D2");
    addContribution(a, "40", 300, d, "P", "L", "D3");
    addContribution(a, "50", 20, d, "", "K", "D4");
    addRepayment(loan, 100, d, "Z", "L", "D5");
    addRepayment(loan, 110, d, "", "K", "D6");
    addRepayment(loan, 500, d, "U", "K", "D7"); // a transfer into a supplementary loan
    using P = StatementSelection::Payments;
    // Automatic keeps status Z, ByHand keeps an empty status, and a form filter keeps its form
    // letter. D3, with status P, appears only under All and form L, and D7 appears under none.
    const struct {
        P payments;
        const char* heading;
        QStringList documents;
    } cases[] = {
        {P::All, "wszystkie", {"D1", "D2", "D3", "D4", "D5", "D6"}},
        {P::Automatic, "(tylko generowane automatem(Z))", {"D1", "D5"}},
        {P::ByHand, "(tylko wprowadzone ręcznie)", {"D2", "D4", "D6"}},
        {P::FormK, "(tylko z formą płat.( K ))", {"D1", "D4", "D6"}},
        {P::FormR, "(tylko z formą płat.( R ))", {"D2"}},
        {P::FormL, "(tylko z formą płat.( L ))", {"D3", "D5"}},
    };
    for (const auto& c : cases) {
        StatementSelection s = period(QDate(2003, 6, 1), QDate(2003, 6, 30));
        s.payments = c.payments;
        const report::PageSet pages = z3(s);
        QStringList listed = documents(pages);
        // Sorted because the pages list contributions before repayments, so page order is not
        // alphabetical.
        listed.sort();
        EXPECT_EQ(listed, c.documents) << c.heading;
        // Each filter names itself in the heading after "Wpłaty: ". The literals are UTF-8 bytes,
        // hence fromUtf8.
        EXPECT_TRUE(allTexts(pages).contains(QStringLiteral("Wpłaty: ") + QString::fromUtf8(c.heading))) << c.heading;
    }
    // The kinds of contribution and their totals.
    const report::PageSet all = z3(period(QDate(2003, 6, 1), QDate(2003, 6, 30)));
    EXPECT_EQ(rowWith(all, "2003-06-10  D1").value(0), "wpisowe");
    EXPECT_EQ(rowWith(all, QStringLiteral("2003-06-10  D3")).value(0), QStringLiteral("Wkład pocz."));
    EXPECT_EQ(rowWith(all, QStringLiteral("2003-06-10  D4")).value(0), QStringLiteral("zwrot wkładu"));
    const struct {
        const char* label;
        const char* total;
    } totals[] = {{"Razem wpisowe:", "50,00"},  {"Razem wkłady:", "30,00"},         {"Razem spłata:", "210,00"},
                  {"Razem  zwroty:", "20,00"}, {"Razem wkład początk.", "300,00"}};
    for (const auto& t : totals)
        EXPECT_EQ(rowWith(all, QString::fromUtf8(t.label)).value(1), t.total) << t.label;
    // A member listed only with a qualifying record: with the R filter the repayments vanish.
    StatementSelection onlyR = period(QDate(2003, 6, 1), QDate(2003, 6, 30));
    onlyR.payments = P::FormR;
    // Under form R only D2, a contribution, qualifies. The member is still listed, but the
    // repayment total is 0,00.
    EXPECT_EQ(rowWith(z3(onlyR), QStringLiteral("Razem spłata:")).value(1), "0,00");
}

TEST_F(PaymentsAndLoans, Z4ListsTheMonthsLoansWithTheFundsSpecialInstallment)
{
    const int a = addMember("Kowalski", "Adam", 31);
    // After the date and amount, the loan fields are old balance, percent, status and
    // installments, then the first, next and last installment.
    addLoan(a, {QDate(2003, 5, 31), 700});                                               // May
    addLoan(a, {QDate(2003, 6, 2), 1000, 0, 5, "", 10, 110, 105, 95});                  // June
    addLoan(a, {QDate(2003, 6, 20), 2000, 850, 5, "U", 20, 150, 142.5, 140});           // June, supplementary
    const int b = addMember("Lis", "Beata", 32);
    addLoan(b, {QDate(2003, 4, 2), 500});                                                // no June loan
    // This member leaves on 2003-05-30, before June, so the June loan that follows is not listed.
    const int gone = addMember("Zych", "Jan", 33, QDate(2003, 5, 30));
    addLoan(gone, {QDate(2003, 6, 5), 300});                                             // left before June

    const struct {
        int kiedyInnaRata;
        const char* heading;
        const char* firstLoanSpecial;
    } cases[] = {{0, "Pierwsza rata", "110,00"}, {1, "Ostatnia rata", "95,00"}, {2, "Ostatnia rata", "95,00"}};
    for (const auto& c : cases) {
        setFundValue("KiedyInnaRata", c.kiedyInnaRata);
        const report::PageSet pages = z4(month(4, 2003, 6));
        const QStringList texts = allTexts(pages);
        EXPECT_TRUE(texts.contains(c.heading)) << c.kiedyInnaRata;
        // Row texts are the date, the amount, interest 1 000 × 5% = 50,00, the total 1 050,00, the
        // installments, the special installment and the next one.
        EXPECT_EQ(rowWith(pages, "2003-06-02"), (QStringList{"2003-06-02", "1 000,00", "50,00", "1 050,00", "10",
                                                            c.firstLoanSpecial, "105,00"}))
            << c.kiedyInnaRata;
    }
    // KiedyInnaRata is still 2 from the last case.
    const report::PageSet pages = z4(month(4, 2003, 6));
    const QStringList texts = allTexts(pages);
    // The member row carries the ordinal, the member number, the department symbol and the name.
    EXPECT_EQ(rowWith(pages, "Kowalski Adam"), (QStringList{"1.", "31", "OG", "Kowalski Adam"}));
    EXPECT_FALSE(texts.contains("Lis Beata"));
    EXPECT_FALSE(texts.contains("Zych Jan"));
    EXPECT_FALSE(texts.contains("2003-05-31"));
    const QStringList supplementary = rowWith(pages, "2003-06-20");
    // Total to repay on the supplementary loan: 2 000 + 850 old balance = 2 850, plus 5% (142,50),
    // gives 2 992,50.
    EXPECT_EQ(supplementary.value(3), "2 992,50");
    EXPECT_EQ(supplementary.last(), QStringLiteral("U Z U P E Ł N I A J Ą C A"));
    // Every loan of the month counts in the totals, also a member's second one.
    EXPECT_EQ(rowWith(pages, "Razem :"), (QStringList{"Razem :", "3 000,00", "4 042,50"}));
    EXPECT_TRUE(texts.contains(QStringLiteral("Wykaz pożyczek pobranych w m-cu :  2003  czerwiec")));
}
