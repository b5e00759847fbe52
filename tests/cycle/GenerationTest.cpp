// Generating the month's deductions: which members get which rows, with which amounts, and what a
// refused row or a closed month leaves behind.
#include "DeductionsFixture.h"

#include "cycle/TfrmGenerujPotracenia.h"
#include "cycle/logic/DeductionGeneration.h"
#include "store/Tables.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSet>

namespace kzp::test {
namespace {

// Default generation day. It falls in June 2003, the month the fund processes, whose last day is
// 2003-06-30.
const QDate GenerationDay(2003, 6, 20);

class Generation : public Deductions {
protected:
    // Runs one generation for every member through the fixture's context. Repeated calls add to
    // the same deductions table.
    DeductionGeneration::Result generate(const QDate& day = GenerationDay)
    {
        return DeductionGeneration(ctx()).run(day);
    }
    // "member/operation/amount" of every row; an empty amount reads "-".
    QSet<QString> generated()
    {
        QSet<QString> result;
        for (const QVariantList& r : deductions())
            result << QStringLiteral("%1/%2/%3").arg(r[0].toInt()).arg(r[1].toString(),
                                                                      r[2].isNull() ? QStringLiteral("-")
                                                                                    : QString::number(r[2].toDouble()));
        return result;
    }
    // Builds the same key as generated(), with the amount passed as text. For example, member 7,
    // "30" and "222" give "7/30/222".
    static QString row(int member, const char* operation, const QString& amount)
    {
        return QStringLiteral("%1/%2/%3").arg(member).arg(QString::fromLatin1(operation), amount);
    }
};

TEST_F(Generation, InstallmentFollowsTheLoanAndTheFundsFirstInstallmentRule)
{
    struct Case {
        const char* name;
        // Written to the fund's KiedyInnaRata before each case. With 0 a fresh loan starts at 120,
        // with 1 at 100.
        int kiedyInnaRata;
        LoanSetup loan;
        double repaid;
        double expected; // -1: no installment row
    };
    const Case cases[] = {
        {"fresh loan, first installment first", 0, {1000, 0, 120, 100, 0}, 0, 120},
        {"fresh loan, fund with the special installment last", 1, {1000, 0, 120, 100, 0}, 0, 100},
        {"partly repaid", 0, {1000, 0, 120, 100, 0}, 120, 100},
        {"balance equal to the last installment is withheld whole", 0, {1000, 0, 100, 100, 130}, 870, 130},
        {"installment cut to the balance", 0, {1000, 0, 100, 100, 0}, 950, 50},
        {"interest is part of what is owed", 0, {1000, 5, 105, 105, 0}, 1000, 50},
        {"repaid in full", 0, {1000, 0, 100, 100, 0}, 1000, -1},
        {"granted after the month", 0, {1000, 0, 100, 100, 0, QDate(2003, 7, 1)}, 0, -1},
        {"granted on the month's last day", 0, {1000, 0, 90, 100, 0, QDate(2003, 6, 30)}, 0, 90},
    };
    makeFund();
    // All cases share one fund and each gets its own member. generate() covers earlier members as
    // well, so rows are filtered by member and operation 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setFund("KiedyInnaRata", c.kiedyInnaRata);
        const int member = addMember(QString::fromUtf8(c.name), 0);
        const int loan = addLoan(member, c.loan);
        if (c.repaid > 0)
            addRepayment(loan, c.repaid);
        dialogs().clear();
        generate();
        const QList<QVariantList> rows =
            deductions(QStringLiteral("\"IdentyfikatorPracownika\" = %1 AND \"Operacja\" = '30'").arg(member));
        // A negative expectation means the member must get no installment row.
        if (c.expected < 0) {
            EXPECT_TRUE(rows.isEmpty());
        } else {
            ASSERT_EQ(rows.size(), 1);
            EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), c.expected);
            EXPECT_TRUE(rows[0][3].isNull()) << "generated without a status";
        }
    }
}

TEST_F(Generation, OnlyTheEarliestLoanWithABalanceYieldsTheInstallment)
{
    makeFund();
    // The amount 222 comes from the loan granted earliest (2003-01-01), although it was added
    // second.
    const int both = addMember("Adamski", 0);
    addLoan(both, {1000, 0, 111, 100, 0, QDate(2003, 2, 1)});
    addLoan(both, {2000, 0, 222, 200, 0, QDate(2003, 1, 1)});
    const int olderRepaid = addMember("Bednarz", 0);
    // Bednarz's older loan is fully repaid (500 of 500), so the installment 99 comes from the
    // later loan.
    const int older = addLoan(olderRepaid, {500, 0, 50, 50, 0, QDate(2002, 5, 1)});
    addRepayment(older, 500);
    addLoan(olderRepaid, {900, 0, 99, 90, 0, QDate(2003, 3, 1)});
    generate();
    // Each member also gets a "20" row of 30 and a "10" row of 50, the amounts these tests expect
    // from a fund made with defaults.
    EXPECT_EQ(generated(), (QSet<QString>{row(both, "30", "222"), row(both, "20", "30"), row(both, "10", "50"),
                                          row(olderRepaid, "30", "99"), row(olderRepaid, "20", "30"),
                                          row(olderRepaid, "10", "50")}));
}

TEST_F(Generation, ContributionsAndEntryFeesFollowTheMembersRecord)
{
    makeFund();
    const int regular = addMember({"Adamczyk"});
    // Baran's record carries its own amount, 50, which replaces the fund's 30 in the "20" row.
    const int ownAmount = addMember({"Baran", "Ewa", 0, true, {}, {}, {}, 50.0});
    const int paidFee = addMember({"Cieślak"});
    // An existing "10" row of any amount, even 0.01 for Dudek, means no entry-fee row is added.
    addContribution(paidFee, "10", 50);
    const int smallFee = addMember({"Dudek"});
    addContribution(smallFee, "10", 0.01);
    // Suspensions that cover June (May–July, or from June 10 with no end) give a "20" row with a
    // null amount. One that ends on June 29 does not cover the month.
    const int suspended = addMember({"Ełk", "Jan", 0, true, {}, QDate(2003, 5, 1), QDate(2003, 7, 31)});
    addContribution(suspended, "10", 50);
    const int suspendedOpen = addMember({"Fik", "Jan", 0, true, {}, QDate(2003, 6, 10), {}});
    addContribution(suspendedOpen, "10", 50);
    const int suspensionOver = addMember({"Gil", "Jan", 0, true, {}, QDate(2003, 1, 1), QDate(2003, 6, 29)});
    addContribution(suspensionOver, "10", 50);
    // Hak left on 2003-05-31, before June, and gets only his loan's installment. Igła, who leaves
    // on 2003-06-01, is still charged both amounts.
    const int leftBefore = addMember({"Hak", "Jan", 0, true, QDate(2003, 5, 31)});
    addLoan(leftBefore);
    const int leftDuring = addMember({"Igła", "Jan", 0, true, QDate(2003, 6, 1)});
    // Jasny, with the fourth field false, gets no row at all despite the loan.
    const int notOwn = addMember({"Jasny", "Jan", 0, false});
    addLoan(notOwn);

    const DeductionGeneration::Result r = generate();
    EXPECT_EQ(generated(),
              (QSet<QString>{row(regular, "20", "30"), row(regular, "10", "50"), row(ownAmount, "20", "50"),
                             row(ownAmount, "10", "50"), row(paidFee, "20", "30"), row(smallFee, "20", "30"),
                             row(suspended, "20", "-"), row(suspendedOpen, "20", "-"), row(suspensionOver, "20", "30"),
                             row(leftBefore, "30", "100"), row(leftDuring, "20", "30"), row(leftDuring, "10", "50")}));
    EXPECT_TRUE(r.completed);
    // 12 rows in all. Entry fees are 3 × 50 = 150. Contributions are 30+50+30+30+30+30 = 200.
    // Installments are Hak's 100.
    EXPECT_EQ(r.rows, 12);
    ASSERT_EQ(dialogs().shown().size(), 1);
    EXPECT_EQ(dialogs().last().caption, DeductionGeneration::SummaryCaption);
    EXPECT_EQ(dialogs().last().icon, Dialogs::Icon::Information);
    // The suspended members' rows count as rows but add nothing to the contributions.
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Wygenerowano  pozycji : 12\n\nWpisowe na kwotę :150 zł.\n"
                                                    "Składki na kwotę :200 zł.\nRaty na kwotę :100 zł.\n"));
    // The row stores the generation day, and surname and first name joined by a space. The member
    // number is taken from the row itself.
    const QList<QVariantList> dated = rows(potrTable(), {"DataOperacji", "Nazwisko", "NrPracownika"},
                                           QStringLiteral("\"IdentyfikatorPracownika\" = %1").arg(ownAmount));
    EXPECT_EQ(dated[0], (QVariantList{"2003-06-20", "Baran Ewa", dated[0][2]}));
}

TEST_F(Generation, ASuspensionCoversTheMonthWhenItReachesItsLastDay)
{
    makeFund();
    struct Case {
        const char* name;
        QDate from;
        QDate to;
        bool suspended;
    };
    // A suspension covers the month exactly when its range contains 2003-06-30.
    const Case cases[] = {
        {"ends on the month's last day", QDate(2003, 5, 1), QDate(2003, 6, 30), true},
        {"ends the day before", QDate(2003, 5, 1), QDate(2003, 6, 29), false},
        {"starts on the month's last day", QDate(2003, 6, 30), QDate(2003, 8, 31), true},
        {"starts the day after", QDate(2003, 7, 1), QDate(2003, 8, 31), false},
        {"is one day, the last", QDate(2003, 6, 30), QDate(2003, 6, 30), true},
    };
    QList<int> members;
    for (const Case& c : cases) {
        const int m = addMember({QString::fromLatin1(c.name), "Jan", 0, true, {}, c.from, c.to});
        addContribution(m, "10", 50); // no entry fee due
        members << m;
    }
    const DeductionGeneration::Result r = generate();
    int charged = 0;
    for (int i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QList<QVariantList> contribution =
            rows(potrTable(), {"Kwota"}, QStringLiteral("\"IdentyfikatorPracownika\" = %1").arg(members[i]));
        ASSERT_EQ(contribution.size(), 1);
        EXPECT_EQ(contribution[0][0].isNull(), cases[i].suspended) << contribution[0][0].toString().toStdString();
        charged += cases[i].suspended ? 0 : 1;
    }
    // Only the two cases that do not cover the month are charged the fund's 30, 60 in total.
    EXPECT_DOUBLE_EQ(r.contributions, 30.0 * charged);
}

TEST_F(Generation, AFundWithoutAContributionAmountChargesOnlyMembersWithTheirOwn)
{
    FundSetup setup;
    // With both fund amounts 0, only a member's own amount yields a row, and no entry-fee row is
    // made.
    setup.contribution = 0;
    setup.entryFee = 0;
    makeFund(setup);
    const int plain = addMember({"Adamczyk"});
    const int own = addMember({"Baran", "Ewa", 0, true, {}, {}, {}, 45.5});
    generate();
    EXPECT_EQ(generated(), (QSet<QString>{row(own, "20", "45.5")}));
    Q_UNUSED(plain);
}

TEST_F(Generation, APayrollFundGetsOnlyInstallmentsAndIsToldWhy)
{
    FundSetup setup;
    setup.payroll = true;
    // A payroll fund gets only the installment 120.25; the summary explains that contributions and
    // entry fees come from payroll.
    makeFund(setup);
    const int member = addMember({"Adamczyk"});
    addLoan(member, {1000, 0, 120.25, 100, 0});
    generate();
    EXPECT_EQ(generated(), (QSet<QString>{row(member, "30", "120.25")}));
    EXPECT_EQ(dialogs().last().text,
              QStringLiteral("Wygenerowano  pozycji : 1\n\nWpisowe na kwotę :0 zł.\nSkładki na kwotę :0 zł.\n"
                             "Raty na kwotę :120,25 zł.\n\nPoniważ kasa współpracuje z PLACAMI  wpisowe  oraz  składki  "
                             "nie są generowane\nbędą one stworzone w systemie PLACE i przenoszone potem do kasy"));
}

TEST_F(Generation, ASecondRunAddsOnlyWhatIsMissingAndLeavesAmountsAlone)
{
    makeFund();
    const int first = addMember({"Adamczyk"});
    addLoan(first);
    generate();
    ASSERT_EQ(deductions().size(), 3);
    // The clerk changed an amount; an exported row keeps its status.
    store::Database& db = m_world->db;
    // Changes the installment to 77 with status P. The rerun must keep the edited amount rather
    // than recompute it.
    db.exec(QStringLiteral("UPDATE %1 SET \"Kwota\" = 77, \"Status\" = 'P' WHERE \"Operacja\" = '30'")
                .arg(store::Tables(db).qualified({fundFolder(), potrTable()})));
    dialogs().clear();
    const DeductionGeneration::Result again = generate();
    // Every member already has its rows, so nothing is added and the summary shows zeros.
    EXPECT_EQ(again.rows, 0);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Wygenerowano  pozycji : 0\n\nWpisowe na kwotę :0 zł.\n"
                                                    "Składki na kwotę :0 zł.\nRaty na kwotę :0 zł.\n"));
    EXPECT_EQ(generated(), (QSet<QString>{row(first, "30", "77"), row(first, "20", "30"), row(first, "10", "50")}));

    // A member added since gets his rows on the next run.
    const int added = addMember({"Zieliński"});
    generate();
    // The new member has no loan, so he gets two rows: a contribution and an entry fee.
    EXPECT_EQ(deductions(QStringLiteral("\"IdentyfikatorPracownika\" = %1").arg(added)).size(), 2);
}

TEST_F(Generation, AClosedMonthGeneratesNothing)
{
    FundSetup setup;
    // Closed up to the month's last day, so the whole processing month is closed and generation is
    // refused before any row is written.
    setup.closedUntil = QDate(2003, 6, 30);
    makeFund(setup);
    addMember({"Adamczyk"});
    const DeductionGeneration::Result r = generate();
    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(deductions().isEmpty());
    ASSERT_EQ(dialogs().shown().size(), 1);
    EXPECT_EQ(dialogs().last().text, DeductionGeneration::ClosedMonth);
    EXPECT_EQ(dialogs().last().icon, Dialogs::Icon::Error);
}

TEST_F(Generation, ARowTheTableRefusesEndsTheRunKeepingTheRowsBeforeIt)
{
    makeFund();
    const int a = addMember({"Adamczyk"});
    const int b = addMember({"Baran"});
    addMember({"Cieślak"});
    // The database refuses the second member's entry fee.
    store::Database& db = m_world->db;
    // The trigger aborts only b's "10" insert. a's two rows and b's "20" are written before it and
    // stay, while Cieślak gets nothing.
    db.exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON %1 WHEN NEW.\"IdentyfikatorPracownika\" = %2 "
                           "AND NEW.\"Operacja\" = '10' BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                .arg(store::Tables(db).qualified({fundFolder(), potrTable()}))
                .arg(b));
    const DeductionGeneration::Result r = generate();
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(generated(), (QSet<QString>{row(a, "20", "30"), row(a, "10", "50"), row(b, "20", "30")}));
    ASSERT_EQ(dialogs().shown().size(), 1) << "the row's error and no summary";
    EXPECT_EQ(dialogs().last().caption, DeductionGeneration::RowErrorCaption);
    // The clerk reads a Polish sentence naming the fund's file; the engine's words come after it.
    EXPECT_TRUE(dialogs().last().text.startsWith(QStringLiteral("Dane naruszają ograniczenie tabeli (kasa Kas1, plik ")))
        << dialogs().last().text.toStdString();
    EXPECT_TRUE(dialogs().last().text.contains("disk I/O error"));
    // The failed run must not leave a transaction open.
    EXPECT_FALSE(db.inTransaction());

    // A generation day the fund's closing date does not allow is refused by the table's rule.
    db.exec(QStringLiteral("DROP TRIGGER temp.refuse"));
    // Closing exactly on the generation day is enough to refuse it. The three earlier rows remain
    // the only ones.
    setFund("DataZamkniecia", QDate(2003, 6, 20));
    dialogs().clear();
    generate(QDate(2003, 6, 20));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Miesiąc jest zamknięty !!! Niemożliwy dopis z wcześniejszą datą!!!"));
    EXPECT_EQ(deductions().size(), 3);
}

TEST_F(Generation, TheWindowAcceptsOnlyADayOfTheProcessingMonthAndClosesAfterARun)
{
    makeFund();
    const int member = addMember({"Adamczyk"});
    TfrmGenerujPotracenia w(ctx());
    // prepare() fills the date with the processing month's last day and builds the title, as
    // checked below.
    w.prepare();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Generowanie Potrąceń"));
    EXPECT_EQ(w.dateEdit()->date(), QDate(2003, 6, 30));
    EXPECT_EQ(w.title()->text(), QStringLiteral("Zostaną wygenerowane   potrącenia ( raty  wkłady i wpisowe)\n"
                                                "                za miesiąc  :  2003.6\njakie należy potrącić przy "
                                                "naliczaniu list wypłat."));
    struct Case {
        QDate day;
        QString message;
    };
    // A day in the wrong year, or in the right year but a month other than June, is refused with a
    // warning. The window stays open and nothing is generated.
    for (const Case& c : {Case{QDate(2002, 6, 30), TfrmGenerujPotracenia::WrongYear},
                          Case{QDate(2003, 5, 31), TfrmGenerujPotracenia::WrongMonth}}) {
        dialogs().clear();
        w.dateEdit()->setDate(c.day);
        w.generateButton()->click();
        EXPECT_EQ(dialogs().last().text, c.message);
        EXPECT_EQ(dialogs().last().caption, QStringLiteral("Uwaga"));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(deductions().isEmpty());
    }
    dialogs().clear();
    // Any day of June is accepted. The run writes that day into the rows, then accepts and closes
    // the dialog.
    w.dateEdit()->setDate(QDate(2003, 6, 5));
    w.generateButton()->click();
    EXPECT_FALSE(w.isVisible()) << "closed after the run";
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(rows(potrTable(), {"DataOperacji"}, QStringLiteral("\"IdentyfikatorPracownika\" = %1").arg(member))[0][0],
              QVariant("2003-06-05"));
    EXPECT_EQ(dialogs().last().caption, DeductionGeneration::SummaryCaption);
}

} // namespace
} // namespace kzp::test
