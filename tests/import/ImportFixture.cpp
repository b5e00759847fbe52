#include "ImportFixture.h"

#include "data/TableNames.h"
#include "xbase/Table.h"

namespace kzp::test {

namespace {

const QList<xbase::FieldSpec> PayrollColumns{{"B_NRP", 'N', 6},   {"B_KS", 'C', 1},       {"B_NRS", 'C', 5},
                                             {"B_DATWO", 'D', 8}, {"B_DATWD", 'D', 8},    {"B_WAR", 'N', 10, 2},
                                             {"B_NAZW", 'C', 30}};

} // namespace

// A LIS file written field by field as text, so that any value can be put in any column.
void writeList(const QString& path, const QList<ListRow>& rows, char amountType)
{
    // LP_WAR takes the requested type: a 'D' column is 8 wide, any other type 12.
    xbase::Table::create(path, {{"LP_DAT", 'C', 4},
                                {"LP_WSK", 'C', 1},
                                {"LP_NRS", 'C', 5},
                                {"LP_NRP", 'C', 8},
                                {"LP_WAR", amountType, amountType == 'D' ? 8 : 12},
                                {"LP_NRL", 'C', 6}});
    xbase::Table t(path, {true, true});
    for (const ListRow& r : rows) {
        const qint64 row = t.appendRow();
        t.setText(row, "LP_DAT", r.period);
        t.setText(row, "LP_WSK", r.wsk);
        t.setText(row, "LP_NRS", r.code);
        t.setText(row, "LP_NRP", r.employee);
        // Only a 'C' amount column gets the row's text; with any other type LP_WAR stays as
        // appendRow left it.
        if (amountType == 'C')
            t.setText(row, "LP_WAR", r.amount);
        t.setText(row, "LP_NRL", r.list);
    }
    t.close();
}

void PayrollImportTest::SetUp()
{
    Deductions::SetUp();
    FundSetup setup;
    setup.payroll = true;
    // The last import is May 2003, so June 2003 is the next month to import; tests that expect
    // McImportu to stay 5 rely on this.
    makeFund(setup);
    setFund("KodWpisowe", "610");
    setFund("KodSkladka", "611");
    setFund("RokImportu", 2003);
    setFund("McImportu", 5);
    // mkpath also succeeds when the folder already exists, which matters for tests that call SetUp
    // again inside a loop.
    ASSERT_TRUE(QDir().mkpath(payrollFolder()));
    xbase::Table::create(payrollFile("BAZA.DBF"), PayrollColumns);
}

void PayrollImportTest::exportInstallment(qint64 employee, double amount, const QDate& date)
{
    // Each call appends one more row under component 613 with both dates equal to date, so
    // repeated calls add rows rather than replace them.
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
    // Rows are picked by operation date and status only, so June rows with another status, such as
    // hand-entered 'Z', are left out.
    return rows(table::Wplaty, {"IdentyfikatorPracownika", "Operacja", "Kwota", "Status", "NrDokumentu"},
                QStringLiteral("\"DataOperacji\" BETWEEN '2003-06-01' AND '2003-06-30' AND \"Status\" = '%1'").arg(status));
}

QList<QVariantList> PayrollImportTest::repaymentsOfJune(const QString& status)
{
    return rows(table::Raty, {"IdentyfikatorPozyczki", "Operacja", "Kwota", "Status", "NrDokumentu"},
                QStringLiteral("\"DataOperacji\" BETWEEN '2003-06-01' AND '2003-06-30' AND \"Status\" = '%1'").arg(status));
}

} // namespace kzp::test
