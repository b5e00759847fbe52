/*
 * Checks the Z7 balance-confirmation report: who gets a confirmation, which balances and texts it
 * shows, and how the six-per-page and one-per-page layouts differ. The fixture adds one row of
 * confirmation texts, and z7 runs the report for June 2003 in the chosen layout. Each test
 * therefore only adds members, contributions and loans before calling it. The last test calls the
 * selection rule confirmationDue directly with edge amounts and leaving dates.
 */
#include "StatementFund.h"

#include "report/Report.h"
#include "reports/logic/ConfirmationZ7.h"

using namespace kzp;
using namespace kzp::test;

namespace {

class Confirmations : public StatementFund {
protected:
    void SetUp() override
    {
        StatementFund::SetUp();
        // The texts row must exist before the report runs, because the report prints its memo
        // lines, notice date and signature from it.
        store::Cursor& texts = m_dm->TOpisy;
        if (!texts.isOpen())
            texts.open();
        texts.append();
        texts.setValue("Mem1", QStringLiteral("Kasa Zapomogowo-Pożyczkowa informuje, że Pani/Pana konto"));
        texts.setValue("Mem2", QStringLiteral("Prosimy o potwierdzenie salda w ciągu 14 dni."));
        texts.setValue("DataPowiadomienia", QDate(2003, 7, 15));
        texts.setValue("Podpis", QStringLiteral("Skarbnik KZP"));
        texts.post();
    }

    report::PageSet z7(bool six)
    {
        // This selects June 2003, the month that every test here checks.
        StatementSelection s = month(7, 2003, 6);
        s.sixPerPage = six;
        return makeConfirmationZ7(*m_dm, m_session, s)->run();
    }
};

} // namespace

TEST_F(Confirmations, SixPerPageConfirmOnlyOpenBalancesAndLeaversOnePerPageConfirmEveryoneTwice)
{
    addMember("Adamczyk", "Jan", 11);                                  // nothing at all
    addMember("Bielecka", "Anna", 12, QDate(2003, 6, 10));             // left during the month
    const int c = addMember("Cieślak", "Piotr", 13);
    addContribution(c, "20", 30, QDate(2003, 6, 10));
    const int d = addMember("Dudek", "Ewa", 14);
    addLoan(d, {QDate(2003, 2, 1), 400});
    const int e = addMember("Ekiert", "Ola", 15);                      // paid back exactly
    const int loan = addLoan(e, {QDate(2003, 2, 1), 400});
    addRepayment(loan, 400, QDate(2003, 5, 30));

    // In the six-per-page layout, Adamczyk, who has no money, and Ekiert, whose 400 loan was
    // repaid with 400, are left out. Bielecka is kept because she left within the month, and she
    // alone gets the leaving line.
    const report::PageSet six = z7(true);
    const QStringList sixTexts = allTexts(six);
    EXPECT_EQ(six.pageCount(), 1);
    EXPECT_FALSE(sixTexts.contains("Adamczyk Jan"));
    EXPECT_FALSE(sixTexts.contains("Ekiert Ola"));
    for (const char* name : {"Bielecka Anna", "Cieślak Piotr", "Dudek Ewa"})
        EXPECT_EQ(sixTexts.count(QString::fromUtf8(name)), 1) << name;
    EXPECT_TRUE(sixTexts.contains("Wypisano z kasy: 2003-06-10"));
    EXPECT_EQ(sixTexts.filter("Wypisano z kasy:").size(), 1);
    EXPECT_TRUE(sixTexts.contains(QStringLiteral("- zadłużenia z tytułu pożyczki :")));

    // One per page confirms all five members on five pages and prints each name twice. It has no
    // leaving lines and labels the debt without the trailing colon.
    const report::PageSet one = z7(false);
    const QStringList oneTexts = allTexts(one);
    EXPECT_EQ(one.pageCount(), 5);
    for (const char* name : {"Adamczyk Jan", "Bielecka Anna", "Cieślak Piotr", "Dudek Ewa", "Ekiert Ola"})
        EXPECT_EQ(oneTexts.count(QString::fromUtf8(name)), 2) << name;
    EXPECT_TRUE(oneTexts.contains(QStringLiteral("- zadłużenia z tytułu pożyczki")));
    EXPECT_TRUE(oneTexts.filter("Wypisano z kasy:").isEmpty());
}

TEST_F(Confirmations, ShowBalancesAtTheMonthsEndWithTheConfirmationTexts)
{
    const int a = addMember("Kowalski", "Adam", 31, QDate(), m_secondDepartment);
    // Contributions at 30 June total 1 230,00: the 1 200 plus the 30 of 30 June. The July payment
    // and the type 10 fee are left out.
    addContribution(a, "40", 1200, QDate(2003, 1, 2));
    addContribution(a, "20", 30, QDate(2003, 6, 30));
    addContribution(a, "20", 30, QDate(2003, 7, 1));   // after the month
    addContribution(a, "10", 50, QDate(2003, 1, 2));   // entry fee: not a contribution
    // The debt at 30 June is 1 800,00: the 2 100,00 owed on the loan less the June repayment of
    // 300. The July repayment falls after the month.
    const int loan = addLoan(a, {QDate(2003, 2, 1), 2000, 0, 5});
    addRepayment(loan, 300, QDate(2003, 6, 30));
    addRepayment(loan, 300, QDate(2003, 7, 31));

    for (bool six : {false, true}) {
        const report::PageSet pages = z7(six);
        const QStringList texts = allTexts(pages);
        EXPECT_EQ(rowWith(pages, "Kowalski Adam"), (QStringList{"Kowalski Adam", "NARZ/31"})) << six;
        EXPECT_EQ(rowWith(pages, QStringLiteral("- wkładów członkowskich :")).value(1), QStringLiteral("1 230,00 zł"));
        EXPECT_EQ(rowWith(pages, "na dzień :"), (QStringList{"na dzień :", "30-06-2003", "wykazuje stan :"}));
        const QString debtLabel =
            six ? QStringLiteral("- zadłużenia z tytułu pożyczki :") : QStringLiteral("- zadłużenia z tytułu pożyczki");
        EXPECT_EQ(rowWith(pages, debtLabel).value(1), QStringLiteral("1 800,00 zł")) << six;
        EXPECT_TRUE(texts.contains(QStringLiteral("Kasa Zapomogowo-Pożyczkowa informuje, że Pani/Pana konto")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Prosimy o potwierdzenie salda w ciągu 14 dni.")));
        EXPECT_EQ(rowWith(pages, "Skarbnik KZP").value(0), QStringLiteral("Bielsko-Biała, dnia   15-07-2003"));
    }
}

TEST_F(Confirmations, MembersWhoLeftBeforeTheMonthAreConfirmedOnlyWhileTheyHoldOrOweMoney)
{
    const int owes = addMember("Grabowski", "Jan", 21, QDate(2003, 4, 30));
    addLoan(owes, {QDate(2003, 1, 10), 600});
    const int holds = addMember("Hajduk", "Ewa", 22, QDate(2003, 5, 31));
    addContribution(holds, "40", 250, QDate(2003, 1, 2));
    const int settled = addMember("Iwan", "Olga", 23, QDate(2003, 5, 15));
    addContribution(settled, "20", 100, QDate(2003, 2, 1));
    addContribution(settled, "50", 100, QDate(2003, 5, 15));

    for (bool six : {false, true}) {
        SCOPED_TRACE(six ? "six per page" : "one per page");
        const report::PageSet pages = z7(six);
        const QStringList texts = allTexts(pages);
        // Six per page prints one copy per member and one per page prints two, so names and
        // amounts are counted against that number.
        const int copies = six ? 1 : 2;
        EXPECT_EQ(texts.count("Grabowski Jan"), copies);
        EXPECT_EQ(texts.count("Hajduk Ewa"), copies);
        // Iwan paid 100 in and took 100 out as type 50, so nothing is held or owed and no
        // confirmation is due.
        EXPECT_EQ(texts.count("Iwan Olga"), 0);
        EXPECT_EQ(rowWith(pages, "Grabowski Jan").value(1), "OG/21");
        EXPECT_EQ(texts.count(QStringLiteral("600,00 zł")), copies);
        EXPECT_EQ(texts.count(QStringLiteral("250,00 zł")), copies);
    }
    // Only the six-per-page layout prints the leaving line, here with Grabowski's date.
    EXPECT_TRUE(allTexts(z7(true)).contains("Wypisano z kasy: 2003-04-30"));
}

TEST(ConfirmationRule, WhoGetsAConfirmationInEachLayout)
{
    // The month starts on 1 June 2003, and leaving dates are compared with this day.
    const DateTriple start = DateTriple::fromValues(2003, 6, 1);
    // Six per page needs a balance of at least a cent, or a leaving date on or after the month's
    // start. One per page confirms every member who has not left, and a member who left earlier
    // only with a balance. Amounts below a cent, such as 0.004, count as zero, while a debt of
    // -12.5 counts.
    const struct {
        QDate left;
        double contributions, debt;
        bool sixDue, oneDue;
    } cases[] = {
        {QDate(), 0, 0, false, true},
        {QDate(), 0.001, -0.001, false, true},
        {QDate(), 0.01, 0, true, true},
        {QDate(), 0, -12.5, true, true},
        {QDate(2003, 5, 31), 0, 0, false, false},
        {QDate(2003, 5, 31), 0.004, 0, false, false},
        {QDate(2003, 5, 31), 120, 0, true, true},
        {QDate(2001, 1, 15), 0, 0.01, true, true},
        {QDate(2003, 6, 1), 0, 0, true, true},
        {QDate(2003, 8, 1), 0, 0, true, true},
    };
    for (const auto& c : cases) {
        // Each failure names its case by the leaving date and the two amounts.
        const std::string what = c.left.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.contributions) + " "
                                 + std::to_string(c.debt);
        EXPECT_EQ(confirmationDue(true, c.left, start, c.contributions, c.debt), c.sixDue) << what;
        EXPECT_EQ(confirmationDue(false, c.left, start, c.contributions, c.debt), c.oneDue) << what;
    }
}
