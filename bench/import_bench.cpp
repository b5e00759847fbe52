// Importing a month that the payroll withheld (three lists, about 15,000 rows) on the large
// fund, and the month's reconciliation of exported against withheld.
#include "FundSize.h"
#include "LedgerFund.h"

#include "cycle/logic/PayrollImport.h"
#include "report/Report.h"
#include "reports/logic/PayrollReconciliation.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "xbase/Table.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

// Year and month of the import. The list files and the fund's import fields below all use this
// pair.
constexpr int Year = 2030;
constexpr int Month = 5;

// The fund set up for payroll and the month's lists written once.
bench::LedgerFund& payrollFund()
{
    // Built on first use by an immediately invoked lambda. Later calls return the same fund
    // without writing the lists again.
    static bench::LedgerFund& fund = [] () -> bench::LedgerFund& {
        bench::LedgerFund& f = bench::ledgerFund();
        store::Cursor& kasy = f.dm->TKasy;
        kasy.edit();
        kasy.setValue("KodWpisowe", "610");
        kasy.setValue("KodSkladka", "611");
        kasy.setValue("KodRata", "613");
        kasy.setValue("SciezkaPlac", "place");
        kasy.setValue("RokImportu", Year);
        kasy.setValue("McImportu", Month);
        kasy.post();
        // The lists go into the same "place" folder that SciezkaPlac names.
        const QString folder = QDir(f.dir.path()).filePath("place");
        QDir().mkpath(folder);
        QList<qint64> numbers;
        // Each member number becomes one row in every list.
        store::Statement q = f.db.prepare(QStringLiteral("SELECT \"NrPracownika\" FROM %1")
                                              .arg(store::Tables(f.db).qualified(f.dm->TCzlonkowie.table())));
        while (q.step())
            numbers << q.int64(0);
        // Two-digit year then two-digit month: 2030 and 5 give "3005".
        const QString period = QStringLiteral("%1%2").arg(Year % 100, 2, 10, QChar('0')).arg(Month, 2, 10, QChar('0'));
        const char* codes[] = {"611", "613", "610"};
        for (int list = 0; list < 3; ++list) {
            // Files are LIS05A.DBF, LIS05B.DBF and LIS05C.DBF, one for each code in codes.
            const QString path = QDir(folder).filePath(QStringLiteral("LIS%1%2.DBF").arg(Month, 2, 10, QChar('0')).arg(QChar('A' + list)));
            xbase::Table::create(path, {{"LP_DAT", 'C', 4}, {"LP_WSK", 'C', 1}, {"LP_NRS", 'C', 5}, {"LP_NRP", 'N', 6},
                                        {"LP_WAR", 'N', 10, 2}, {"LP_NRL", 'N', 3}});
            xbase::Table t(path, {true, true});
            for (const qint64 n : numbers) {
                const qint64 r = t.appendRow();
                t.setText(r, "LP_DAT", period);
                t.setText(r, "LP_WSK", "A");
                t.setText(r, "LP_NRS", codes[list]);
                t.setInteger(r, "LP_NRP", n);
                // The list with code 613 carries 120.5 per member and the other two carry 30.0.
                t.setNumber(r, "LP_WAR", list == 1 ? 120.5 : 30.0);
                // List numbers run 1 to 3, the list index plus one.
                t.setInteger(r, "LP_NRL", list + 1);
            }
            t.close();
        }
        return f;
    }();
    return fund;
}

void ImportMonthFromLists(benchmark::State& state)
{
    bench::LedgerFund& f = payrollFund();
    int booked = 0;
    for (auto _ : state) {
        // Every iteration imports the same three lists again. booked keeps the count from the last
        // run.
        const kzp::PayrollImport::Result r = kzp::PayrollImport(*f.ctx).run(kzp::PayrollImport::Source::Lis, Year, Month);
        booked = r.booked;
        // An unfinished import marks the benchmark as failed instead of reporting a time.
        if (!r.done)
            state.SkipWithError("the import did not complete");
    }
    state.counters["rows"] = booked;
}
BENCHMARK(ImportMonthFromLists)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReconcileMonth(benchmark::State& state)
{
    bench::LedgerFund& f = payrollFund();
    // Imported once before timing, so the reconciliation has withheld rows to compare.
    kzp::PayrollImport(*f.ctx).run(kzp::PayrollImport::Source::Lis, Year, Month);
    int lines = 0;
    for (auto _ : state) {
        // The reconciliation data is computed again each iteration and shared with the report as
        // const.
        auto data = std::make_shared<const kzp::Reconciliation>(kzp::reconcilePayroll(*f.dm, f.session, Year, Month));
        const auto report = kzp::makePayrollReconciliation(*f.dm, f.session, data);
        benchmark::DoNotOptimize(report->run());
        lines = int(data->lines.size());
    }
    state.counters["lines"] = lines;
}
BENCHMARK(ReconcileMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
