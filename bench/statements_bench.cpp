// The member statements of a large fund (5,000 members, ten years of contributions, loans and
// repayments) rendered to their page sets, beside one plain grouped SQL pass over the same rows.
#include "FundSize.h"
#include "LedgerFund.h"

#include "data/TDM.h"
#include "report/Report.h"
#include "report/XlsxExport.h"
#include "reports/logic/ConfirmationZ7.h"
#include "reports/logic/StatementZ1.h"
#include "reports/logic/StatementZ2.h"
#include "reports/logic/StatementZ3.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A selection for the given statement number with its month set to June 2009.
kzp::StatementSelection june(int number)
{
    kzp::StatementSelection s;
    s.number = number;
    s.setMonth(2009, 6);
    return s;
}

// Each iteration calls the factory again and runs the new report, so the time covers building the
// report as well as rendering it. The fund comes from bench::ledgerFund, which main calls once
// before any benchmark.
void runStatement(benchmark::State& state, const kzp::StatementSelection& s,
                  std::unique_ptr<report::Report> (*make)(kzp::TDM&, const kzp::Session&, const kzp::StatementSelection&))
{
    bench::LedgerFund& f = bench::ledgerFund();
    int pages = 0;
    for (auto _ : state) {
        const report::PageSet set = make(*f.dm, f.session, s)->run();
        pages = set.pageCount();
    }
    // Only the last run's page count is reported, as every run renders the same selection.
    state.counters["pages"] = pages;
}

void Z1AllMembers(benchmark::State& state) { runStatement(state, june(1), &kzp::makeStatementZ1); }
// The iteration count is fixed at three, so a whole-fund statement is rendered exactly three
// times.
BENCHMARK(Z1AllMembers)->Unit(benchmark::kMillisecond)->Iterations(3);

void Z2AllMembers(benchmark::State& state) { runStatement(state, june(2), &kzp::makeStatementZ2); }
BENCHMARK(Z2AllMembers)->Unit(benchmark::kMillisecond)->Iterations(3);

void Z3WholeYear(benchmark::State& state)
{
    kzp::StatementSelection s = june(3);
    // The period is set after setMonth, so Z3 covers all of 2009 rather than June alone.
    s.periodStart = kzp::DateTriple::fromValues(2009, 1, 1);
    s.periodEnd = kzp::DateTriple::fromValues(2009, 12, 31);
    runStatement(state, s, &kzp::makeStatementZ3);
}
BENCHMARK(Z3WholeYear)->Unit(benchmark::kMillisecond)->Iterations(3);

void Z7SixPerPage(benchmark::State& state)
{
    kzp::StatementSelection s = june(7);
    // The same confirmation as Z7OnePerPage, with only sixPerPage switched on, so the two times
    // can be compared.
    s.sixPerPage = true;
    runStatement(state, s, &kzp::makeConfirmationZ7);
}
BENCHMARK(Z7SixPerPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void Z7OnePerPage(benchmark::State& state) { runStatement(state, june(7), &kzp::makeConfirmationZ7); }
BENCHMARK(Z7OnePerPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: one grouped pass over the contributions and one over the repayments, nothing else.
void PlainAggregatePass(benchmark::State& state)
{
    bench::LedgerFund& f = bench::ledgerFund();
    // The table names are qualified through the store's Tables helper, so the SQL reaches the same
    // tables the data module's cursors use.
    store::Tables tables(f.db);
    const QString wplaty = tables.qualified(f.dm->TWplatyRob.table());
    const QString raty = tables.qualified(f.dm->TRatyRob.table());
    for (auto _ : state) {
        double total = 0;
        store::Statement a = f.db.prepare(
            QString("SELECT \"IdentyfikatorPracownika\", total(\"Kwota\") FROM %1 WHERE \"DataOperacji\" <= '2009-06-30' "
                    "GROUP BY \"IdentyfikatorPracownika\"").arg(wplaty));
        while (a.step())
            total += a.real(1);
        store::Statement b = f.db.prepare(
            QString("SELECT \"IdentyfikatorPozyczki\", total(\"Kwota\") FROM %1 WHERE \"DataOperacji\" <= '2009-06-30' "
                    "GROUP BY \"IdentyfikatorPozyczki\"").arg(raty));
        while (b.step())
            total += b.real(1);
        // Keeps the sum alive so the loop's work is not optimised away.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(PlainAggregatePass)->Unit(benchmark::kMillisecond)->Iterations(3);

void Z1ToXlsx(benchmark::State& state)
{
    bench::LedgerFund& f = bench::ledgerFund();
    // Z1 is rendered once before the loop, so only writing the workbook is timed, and each
    // iteration overwrites the same file.
    const report::PageSet pages = kzp::makeStatementZ1(*f.dm, f.session, june(1))->run();
    QTemporaryDir dir;
    for (auto _ : state)
        report::saveXlsx(pages, dir.filePath("z1.xlsx"));
}
BENCHMARK(Z1ToXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The application object is created before anything else runs.
    QGuiApplication app(argc, argv);
    // The fund-size options are read before the benchmark library handles the command line.
    bench::takeFundSizeArguments(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the shared fund once here, so none of its building falls inside a benchmark's timing.
    bench::ledgerFund();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
