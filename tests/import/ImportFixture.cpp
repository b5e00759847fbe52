#include "ImportFixture.h"

#include "data/TableNames.h"
#include "xbase/Table.h"

namespace kzp::test {

namespace {

const QList<xbase::FieldSpec> PayrollColumns{{"B_NRP", 'N', 6},   {"B_KS", 'C', 1},       {"B_NRS", 'C', 5},
                                             {"B_DATWO", 'D', 8}, {"B_DATWD", 'D', 8},    {"B_WAR", 'N', 10, 2},
                                             {"B_NAZW", 'C', 30}};

} // namespace

void PayrollImportTest::SetUp()
{
    Deductions::SetUp();
    FundSetup setup;
    setup.payroll = true;
    makeFund(setup);
    setFund("KodWpisowe", "610");
    setFund("KodSkladka", "611");
    setFund("RokImportu", 2003);
    setFund("McImportu", 5);
    ASSERT_TRUE(QDir().mkpath(payrollFolder()));
    xbase::Table::create(payrollFile("BAZA.DBF"), PayrollColumns);
}

void PayrollImportTest::exportInstallment(qint64 employee, double amount, const QDate& date)
{
    xbase::Table t(payrollFile("BAZA.DBF"), {true, true});
    const qint64 row = t.appendRow();
    t.setInteger(row, "B_NRP", employee);
    t.setText(row, "B_KS", "P");
    t.setText(row, "B_NRS", "613");
    t.setDate(row, "B_DATWO", date);
    t.setDate(row, "B_DATWD", date);
    t.setNumber(row, "B_WAR", amount);
    t.close();
}

payroll::StandInMonth PayrollImportTest::june() const
{
    payroll::StandInMonth m;
    m.folder = payrollFolder();
    m.year = 2003;
    m.month = 6;
    m.contribution = 30;
    m.lists = 1;
    return m;
}

payroll::StandInResult PayrollImportTest::closeMonth(const payroll::StandInMonth& month)
{
    return payroll::closePayrollMonth(month);
}

PayrollImport::Result PayrollImportTest::runImport(PayrollImport::Source source, int year, int month)
{
    return PayrollImport(ctx()).run(source, year, month);
}

QList<QVariantList> PayrollImportTest::contributionsOfJune(const QString& status)
{
    return rows(table::Wplaty, {"IdentyfikatorPracownika", "Operacja", "Kwota", "Status", "NrDokumentu"},
                QStringLiteral("\"DataOperacji\" BETWEEN '2003-06-01' AND '2003-06-30' AND \"Status\" = '%1'").arg(status));
}

QList<QVariantList> PayrollImportTest::repaymentsOfJune(const QString& status)
{
    return rows(table::Raty, {"IdentyfikatorPozyczki", "Operacja", "Kwota", "Status", "NrDokumentu"},
                QStringLiteral("\"DataOperacji\" BETWEEN '2003-06-01' AND '2003-06-30' AND \"Status\" = '%1'").arg(status));
}

} // namespace kzp::test
