// The import window and the reconciliation of what was exported against what was withheld.
#include "ImportFixture.h"

#include "cycle/TFImport.h"
#include "report/Report.h"
#include "report/TextExport.h"
#include "reports/logic/PayrollReconciliation.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace kzp::test {
namespace {

TEST_F(PayrollImportTest, WindowStartsAfterTheLastImportAndClosesAfterImporting)
{
    const int member = addMember("Kowalski", 501);
    refresh();
    exportInstallment(501, 1);
    closeMonth(june());
    struct Case {
        int year, month, startYear, startMonth;
    };
    // Without an import yet: the month before the processing month.
    for (const Case c : {Case{0, 0, 2003, 5}, Case{2003, 12, 2004, 1}, Case{2003, 5, 2003, 6}}) {
        setFund("RokImportu", c.year);
        setFund("McImportu", c.month);
        TFImport w(ctx());
        w.prepare();
        EXPECT_EQ(w.SpinEditRok()->value(), c.startYear);
        EXPECT_EQ(w.SpinEditMc()->value(), c.startMonth);
    }

    TFImport w(ctx());
    w.prepare();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("I M P O R T   wpłat   z systemu   płacowego"));
    EXPECT_TRUE(ctx().batch.payrollImport) << "the batch mode is on while the window is open";
    int importedYear = 0, importedMonth = 0;
    w.setAfterImport([&](int y, int m) {
        importedYear = y;
        importedMonth = m;
    });
    w.lisButton()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(ctx().batch.payrollImport);
    EXPECT_TRUE(w.lastResult().done);
    EXPECT_EQ(importedYear * 100 + importedMonth, 200306);
    EXPECT_EQ(contributionsOfJune(), (QList<QVariantList>{{member, "20", 30.0, "P", "Lista 61 Dat.2003.06"}}));
    EXPECT_EQ(dialogs().last().caption, PayrollImport::SummaryCaption);

    // A refusal closes the window too, and the reconciliation is not offered.
    setFund("DataZamkniecia", QDate(2003, 6, 30));
    setFund("McImportu", 5);
    TFImport refused(ctx());
    refused.prepare();
    refused.show();
    importedYear = 0;
    refused.setAfterImport([&](int y, int) { importedYear = y; });
    refused.kartButton()->click();
    EXPECT_FALSE(refused.isVisible());
    EXPECT_EQ(importedYear, 0);
    EXPECT_EQ(dialogs().last().text, PayrollImport::ClosedMonth);

    TFImport escaped(ctx());
    escaped.prepare();
    escaped.show();
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_FALSE(escaped.isVisible());
}

TEST_F(PayrollImportTest, ReconciliationMarksEveryDifference)
{
    struct Member {
        const char* surname;
        int number;
        double exported;
        std::optional<double> withheld; // none: as exported
    };
    const Member members[] = {{"Adamski", 501, 100, std::nullopt}, {"Bednarek", 502, 100, 0.0},
                              {"Cieślak", 503, 100, 60.0},        {"Dudek", 504, 100, 150.0},
                              {"Ćwik", 505, 0, std::nullopt}};
    payroll::StandInMonth m = june();
    for (const Member& x : members) {
        const int id = addMember(x.surname, x.number);
        addLoan(id);
        if (x.exported > 0) {
            exportInstallment(x.number, x.exported);
            addDeduction(id, "30", x.exported, "P");
        } else {
            exportInstallment(x.number, 1, QDate(2003, 5, 31)); // known to payroll, nothing this month
        }
        if (x.withheld)
            m.installmentCuts.insert(x.number, *x.withheld);
    }
    // Fijałek left the fund in May; the payroll, which still knows him, withholds his contribution.
    addMember(MemberSetup{QStringLiteral("Fijałek"), QStringLiteral("Jan"), 506, true, QDate(2003, 5, 31)});
    exportInstallment(506, 1, QDate(2003, 5, 31));
    refresh();
    m.strangers << 9001;
    closeMonth(m);
    ASSERT_TRUE(runImport(PayrollImport::Source::Kart).done);
    // Ćwik's installment the payroll withheld without an export (his loan is the fifth).
    addRepayment(5, 40, QDate(2003, 6, 30));

    const Reconciliation r = reconcilePayroll(dm(), ctx().session, 2003, 6);

    QStringList marks;
    for (const ReconciliationLine& l : r.lines)
        marks << QStringLiteral("%1:%2").arg(l.employee).arg(ReconciliationLine::markText(l.mark));
    // Polish order: Ć follows C.
    const QStringList expected{"501:", "502:wysłana, nie potrącona", "503:potrącono mniej",
                               "505:potrącona bez wysłania", "504:potrącono więcej",
                               "506:nr pracownika nieznany w kasie", "9001:nr pracownika nieznany w kasie"};
    EXPECT_EQ(marks.join(QStringLiteral(" | ")).toStdString(), expected.join(QStringLiteral(" | ")).toStdString());
    EXPECT_EQ(r.exported, 400.0);
    EXPECT_EQ(r.installments, 100 + 60 + 150 + 40.0);
    // Five members' contributions, and those of Fijałek and 9001, whom the fund does not know: the
    // total is the column's sum.
    EXPECT_EQ(r.contributions, 210.0);
    EXPECT_EQ(r.differences, 6);

    const auto statement = makePayrollReconciliation(dm(), ctx().session, std::make_shared<const Reconciliation>(r));
    const QString text = report::toText(statement->run());
    EXPECT_TRUE(text.contains(QStringLiteral("Uzgodnienie potrąceń z płacami"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("czerwiec 2003"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("potrącono mniej"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pozycji z różnicami: 6"))) << text.toStdString();
}

// Of an employee the fund does not know only the fund's own components count, each in its column,
// and the totals are the sums of the columns as printed.
TEST_F(PayrollImportTest, ReconciliationCountsOnlyTheFundsComponentsOfUnknownEmployees)
{
    const int member = addMember("Kowalski", 501);
    addLoan(member);
    refresh();
    writeList(payrollFile("LIS06A.DBF"), {{"0306", "A", "611", "501", "30"},
                                          {"0306", "A", "613", "501", "100"},
                                          {"0306", "A", "100", "9001", "3200"}, // pay, none of the fund's business
                                          {"0306", "A", "611", "9001", "30"},
                                          {"0306", "A", "613", "9002", "50"},
                                          {"0306", "A", "610", "9003", "20"}});
    ASSERT_TRUE(runImport(PayrollImport::Source::Lis).done);

    const Reconciliation r = reconcilePayroll(dm(), ctx().session, 2003, 6);

    QStringList lines;
    for (const ReconciliationLine& l : r.lines)
        lines << QStringLiteral("%1 %2/%3/%4").arg(l.employee).arg(l.installment).arg(l.contribution).arg(l.entryFee);
    EXPECT_EQ(lines, (QStringList{"501 100/30/0", "9001 0/30/0", "9002 50/0/0", "9003 0/0/20"}));
    double installments = 0, contributions = 0, entryFees = 0;
    for (const ReconciliationLine& l : r.lines) {
        installments += l.installment;
        contributions += l.contribution;
        entryFees += l.entryFee;
    }
    EXPECT_EQ(r.installments, installments);
    EXPECT_EQ(r.contributions, contributions);
    EXPECT_EQ(r.entryFees, entryFees);
    EXPECT_EQ(r.installments + r.contributions + r.entryFees, 230.0);

    const auto statement = makePayrollReconciliation(dm(), ctx().session, std::make_shared<const Reconciliation>(r));
    const QString text = report::toText(statement->run());
    EXPECT_TRUE(text.contains(QStringLiteral("nieznanych w kasie (nie zaksięgowane): 100,00"))) << text.toStdString();
}

} // namespace
} // namespace kzp::test
