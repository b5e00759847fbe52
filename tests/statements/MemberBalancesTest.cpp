/*
 * Checks the Z1 and Z2 member balance statements: which members are listed, the figures in their
 * rows, the totals, the summary mode and the department filter. z1 and z2 each build the statement
 * from the fund data and session and run it. Every test therefore adds members and money first,
 * then reads cells back through rowWith and allTexts. Amounts appear with a decimal comma and a
 * space between thousands, as in 2 992,50.
 */
#include "StatementFund.h"

#include "report/Report.h"
#include "report/TextExport.h"
#include "reports/logic/StatementZ1.h"
#include "reports/logic/StatementZ2.h"

using namespace kzp;
using namespace kzp::test;

namespace {

class MemberBalances : public StatementFund {
protected:
    report::PageSet z1(const StatementSelection& s) { return makeStatementZ1(*m_dm, m_session, s)->run(); }
    report::PageSet z2(const StatementSelection& s) { return makeStatementZ2(*m_dm, m_session, s)->run(); }
};

} // namespace

TEST_F(MemberBalances, LeavingDateDecidesWhetherAMemberIsListed)
{
    // Members who left before the month's first day drop out, while leaving on any day of the
    // month still lists them.
    addMember("Adamczyk", "Jan", 11, QDate(2003, 5, 31));    // left the day before the month
    addMember("Bielecka", "Anna", 12, QDate(2003, 6, 1));    // left on its first day
    addMember("Cieślak", "Piotr", 13, QDate(2003, 6, 30));   // left on its last day
    addMember("Dudek", "Ewa", 14);                           // still in the fund
    // The same data is checked in both statements, each for June 2003.
    for (int number : {1, 2}) {
        const report::PageSet pages = number == 1 ? z1(month(1, 2003, 6)) : z2(month(2, 2003, 6));
        const QStringList texts = allTexts(pages);
        EXPECT_FALSE(texts.contains("Adamczyk Jan")) << "Z" << number;
        EXPECT_TRUE(texts.contains("Bielecka Anna")) << "Z" << number;
        EXPECT_TRUE(texts.contains(QStringLiteral("Cieślak Piotr"))) << "Z" << number;
        EXPECT_TRUE(texts.contains("Dudek Ewa")) << "Z" << number;
        // Line numbers count only the members listed.
        EXPECT_EQ(rowWith(pages, "Bielecka Anna").value(0), "1.");
        EXPECT_EQ(rowWith(pages, "Dudek Ewa").value(0), "3.");
    }
}

TEST_F(MemberBalances, MemberWithoutRowsShowsZeros)
{
    addMember("Nowak", "Zofia", 21);
    // A member with no contributions or loans still gets a full row, with every amount at 0,00.
    EXPECT_EQ(rowWith(z1(month(1, 2003, 6)), "Nowak Zofia"),
              (QStringList{"1.", "Nowak Zofia", "21", "OG", "0,00", "0,00", "0,00"}));
    const QStringList z2Row = rowWith(z2(month(2, 2003, 6)), "Nowak Zofia");
    ASSERT_EQ(z2Row.size(), 12);
    for (int c = 3; c < 12; ++c)
        EXPECT_EQ(z2Row[c], "0,00") << c;
}

TEST_F(MemberBalances, Z1FiguresEntryFeesOfTheChosenYearAndTheNegativeLoanMark)
{
    // The processing date lies in another year: the entry fees follow the year chosen.
    m_session.processingDate = DateTriple::fromValues(2004, 1, 31);
    const int a = addMember("Kowalski", "Adam", 31);
    // Entry fees (type 10) of 2003 up to the month's end give 50 + 7 = 57,00. The 2002 fee and the
    // July fee are excluded.
    addContribution(a, "10", 40, QDate(2002, 12, 20));  // last year
    addContribution(a, "10", 50, QDate(2003, 2, 10));   // this year, before the month
    addContribution(a, "10", 7, QDate(2003, 6, 30));    // inside the month
    addContribution(a, "10", 9, QDate(2003, 7, 1));     // after it
    // Contributions give 100 + 300 + 5 − 60 = 345,00. Type 50 is subtracted, and the undated 5
    // counts while the July 30 does not.
    addContribution(a, "20", 100, QDate(2002, 11, 30));
    addContribution(a, "40", 300, QDate(2003, 6, 1));
    addContribution(a, "50", 60, QDate(2003, 6, 15));
    addContribution(a, "20", 30, QDate(2003, 7, 31));   // after the month
    addContribution(a, "20", 5, QDate());               // without a date: before every month
    // The loan stands at 750,00: the 1 050,00 owed less the 200 April and 100 June repayments. The
    // July repayment and the July loan fall after the month.
    const int loan = addLoan(a, {QDate(2003, 3, 1), 1000, 0, 5});
    addRepayment(loan, 200, QDate(2003, 4, 30));
    addRepayment(loan, 100, QDate(2003, 6, 30), "Z");
    addRepayment(loan, 100, QDate(2003, 7, 1));
    addLoan(a, {QDate(2003, 7, 2), 500});                // after the month
    const int b = addMember("Lis", "Beata", 32);
    // Lis repaid 120 on a 100 loan, so her balance is -20,00 and her row gets the * mark. The
    // total of 730,00 is 750 less 20.
    const int over = addLoan(b, {QDate(2003, 1, 10), 100});
    addRepayment(over, 120, QDate(2003, 2, 28));

    StatementSelection s = month(1, 2003, 6);
    report::PageSet pages = z1(s);
    EXPECT_EQ(rowWith(pages, "Kowalski Adam"),
              (QStringList{"1.", "Kowalski Adam", "31", "OG", "57,00", "345,00", "750,00"}));
    EXPECT_EQ(rowWith(pages, "Lis Beata"), (QStringList{"2.", "Lis Beata", "32", "OG", "0,00", "0,00", "-20,00", "*"}));
    EXPECT_EQ(rowWith(pages, "Razem :"), (QStringList{"Razem :", "57,00", "345,00", "730,00"}));
    const QString note = QStringLiteral("( * ) Zaznaczono osoby u których saldo poszczególnych pożyczek jest ujemne");
    EXPECT_TRUE(report::toText(pages).contains(note));

    // Choosing one member leaves Lis out, and with no marked row the note is not printed.
    s.people = StatementSelection::People::Member;
    s.memberId = a;
    pages = z1(s);
    EXPECT_FALSE(report::toText(pages).contains(note)) << "no member marked, no note";
    EXPECT_FALSE(allTexts(pages).contains("Lis Beata"));
    EXPECT_TRUE(allTexts(pages).contains("Wybrany pracownik"));
}

TEST_F(MemberBalances, SummaryModePrintsTheSameTotalsWithoutMembers)
{
    const int a = addMember("Kowalski", "Adam", 31);
    addContribution(a, "20", 30, QDate(2003, 6, 10));
    addContribution(a, "10", 50, QDate(2003, 6, 10));
    const int b = addMember("Lis", "Beata", 32, QDate(), m_secondDepartment);
    addContribution(b, "40", 200, QDate(2003, 1, 10));
    const int loan = addLoan(b, {QDate(2003, 6, 5), 1200, 0, 5});
    addRepayment(loan, 120, QDate(2003, 6, 28));

    for (int number : {1, 2}) {
        StatementSelection s = month(number, 2003, 6);
        // Both runs share s and differ only in byName. The summary run must print the same totals
        // row but no member names.
        const auto run = [&](bool byName) {
            s.byName = byName;
            return number == 1 ? z1(s) : z2(s);
        };
        const char* totalLabel = number == 1 ? "Razem :" : "R A Z E M :";
        const report::PageSet byName = run(true);
        const report::PageSet summary = run(false);
        EXPECT_EQ(rowWith(summary, totalLabel), rowWith(byName, totalLabel)) << "Z" << number;
        EXPECT_FALSE(rowWith(byName, totalLabel).isEmpty());
        EXPECT_FALSE(allTexts(summary).contains("Lis Beata")) << "Z" << number;
        EXPECT_TRUE(allTexts(byName).contains("Lis Beata")) << "Z" << number;
    }
}

TEST_F(MemberBalances, Z2MonthEndDebtMatchesZ1AcrossASupplementaryLoan)
{
    const int a = addMember("Wójcik", "Marek", 41);
    const int old = addLoan(a, {QDate(2003, 3, 10), 1000, 0, 5});      // 1,050.00 to repay
    addRepayment(old, 100, QDate(2003, 4, 30));
    addRepayment(old, 100, QDate(2003, 6, 5));
    // On 15 June the remaining 850.00 moves into a supplementary loan of 2,000.00.
    addRepayment(old, 850, QDate(2003, 6, 15), "U");
    addLoan(a, {QDate(2003, 6, 15), 2000, 850, 5, "U"});                 // interest 142.50
    addContribution(a, "20", 100, QDate(2003, 5, 31));
    addContribution(a, "20", 30, QDate(2003, 6, 30));
    addContribution(a, "50", 20, QDate(2003, 6, 30));

    // In the Z2 row, 100,00 held at the start, 30,00 paid in and 20,00 taken out give 110,00. The
    // debt runs from 950,00 at the start, plus 2 142,50 new, less 100,00 repaid, to 2 992,50. The
    // 850,00 transfer shows in neither the new-loan column nor the repayment column.
    const QStringList z2Row = rowWith(z2(month(2, 2003, 6)), QStringLiteral("Wójcik Marek"));
    EXPECT_EQ(z2Row, (QStringList{"1.", QStringLiteral("Wójcik Marek"), "41", "0,00", "100,00", "30,00", "20,00",
                                  "110,00", "950,00", "2 142,50", "100,00", "2 992,50"}));
    const QStringList z1Row = rowWith(z1(month(1, 2003, 6)), QStringLiteral("Wójcik Marek"));
    // Z1 reports the same month-end debt and contributions as Z2.
    EXPECT_EQ(z1Row.value(6), "2 992,50");
    EXPECT_EQ(z1Row.value(5), z2Row.value(7)) << "contributions at the month's end";
}

TEST_F(MemberBalances, DepartmentChoiceListsOnlyItsMembersAndNamesItInTheFilterLine)
{
    addMember("Kowalski", "Adam", 31);
    addMember("Lis", "Beata", 32, QDate(), m_secondDepartment);
    // Choosing a department lists only its members and prints departmentText in the filter line.
    // The header lines are checked too, with all texts joined into the failure message.
    StatementSelection s = month(1, 2003, 6);
    s.people = StatementSelection::People::Department;
    s.departmentId = m_secondDepartment;
    s.departmentText = QStringLiteral("NARZ Narzędziownia");
    const report::PageSet pages = z1(s);
    const QStringList texts = allTexts(pages);
    EXPECT_TRUE(texts.contains("Lis Beata"));
    EXPECT_FALSE(texts.contains("Kowalski Adam"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Dział : NARZ Narzędziownia")));
    for (const char* expected : {"KASA: KZP przy ZM Beskid", "Zestawienie sald na koniec m-ca :   2003  czerwiec",
                                 "Data druku: 02-07-2003.", "( Z1 )", "Str: 1", "43-300  Bielsko-Biała Żywiecka 12"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                 << texts.join('|').toStdString();
}
