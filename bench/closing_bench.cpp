// The balances window, the statements F1 and F3 and the year closing on a fund year of 5,000
// documents, 50,000 entries and 200 accounts.
#include "accounting/TFSaldaKont.h"
#include "accounting/logic/AccountStatements.h"
#include "common/Dialogs.h"
#include "cycle/logic/MonthClosing.h"
#include "data/FundTables.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "data/WorkingDirectory.h"
#include "report/Report.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "store/Transaction.h"
#include "FundSize.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>

namespace {

// Number of accounts inserted into the account table. Each entry picks its account id modulo this
// count, so the two always change together.
constexpr int Accounts = 200;
// Each document gets this many entries, numbered Lp 1 to 10. Odd Lp are debits and even Lp are
// credits, so every document carries five of each.
constexpr int EntriesPerDocument = 10;

// Answers every message with Ok, so no benchmark ever stops to wait for a click.
class SilentDialogs : public kzp::Dialogs {
public:
    Button show(const Message&) override { return Ok; }
};

// One fund with its journal of 2003, opened on the data module, shared by every benchmark.
struct FundYear {
    // Declared first so it is destroyed last, after the database and data module that work in its
    // path are gone.
    QTemporaryDir dir;
    store::Database db;
    std::unique_ptr<kzp::TDM> dm;
    kzp::Session session;
    SilentDialogs dialogs;
    // Holds references to dm, session and dialogs. Because it is declared after them, it is
    // destroyed before any of them.
    std::unique_ptr<kzp::RuleContext> ctx;
    QString folder;

    FundYear()
    {
        db.open(dir.path());
        kzp::WorkingDirectory::initialise(db);
        dm = std::make_unique<kzp::TDM>(db);
        dm->openSharedCursors();
        dm->TKasy.append();
        dm->TKasy.setValue("NazwaKasy", QStringLiteral("KZP"));
        dm->TKasy.setValue("RodzajKasy", "K");
        dm->TKasy.setValue("DataZamkniecia", QDate(2003, 11, 30));
        dm->TKasy.post();
        // The folder is derived from the id the fund row received on post, so the post has to come
        // first.
        folder = kzp::fundFolderPath(dir.path(), dm->TKasy.field("Identyfikator").asInt());
        QDir().mkpath(folder);
        kzp::FundTables(db).createFundTables(folder);
        kzp::FundTables(db).ensureYearTables(folder, 2003);
        const store::Tables tables(db);
        // All inserts run in one transaction, committed once after the last entry, instead of each
        // of the 50,000 rows committing on its own.
        store::Transaction tx(db);
        store::Statement account = db.prepare("INSERT INTO " + tables.qualified({dir.path(), kzp::table::Konta})
                                              + " (SymbolKonta, NazwaKonta) VALUES (?, ?)");
        for (int k = 0; k < Accounts; ++k) {
            account.reset();
            // Symbols run from "100-00" for k=0 to "119-09" for k=199, which gives ten accounts
            // under each three-digit prefix.
            account.bindText(1, QStringLiteral("%1-%2").arg(100 + k / 10).arg(k % 10, 2, 10, QLatin1Char('0')));
            account.bindText(2, QStringLiteral("Konto %1").arg(k));
            account.exec();
        }
        store::Statement doc = db.prepare("INSERT INTO " + tables.qualified({folder, kzp::dokTableName(2003)})
                                          + " (Rok, Mc, NrDokumentu, IdKoduDokumentu, DataDokumentu, Status) VALUES (2003, ?, ?, ?, ?, ?)");
        store::Statement entry = db.prepare("INSERT INTO " + tables.qualified({folder, kzp::dokPozTableName(2003)})
                                            + " (IdDokumentu, Lp, IdKonta, KwotaWN, KwotaMA, Tresc, Status) VALUES (?, ?, ?, ?, ?, 'Zapis', ?)");
        const int documents = bench::fundSize().documents;
        for (int d = 0; d < documents; ++d) {
            // Spreads documents over the year: the month is 1 + d*12/documents and the day is 1 +
            // d%28, so every date exists. With 5,000 documents, d=4999 gives month 12 and day 16,
            // so the last documents fall after the 2003-11-30 cut-off. Document 0 is pinned to 1
            // January.
            const QDate date = d == 0 ? QDate(2003, 1, 1) : QDate(2003, 1 + d * 12 / documents, 1 + d % 28);
            doc.reset();
            // The code id is 0 for the first document and cycles through 1, 2 and 3 for the rest.
            doc.bindInt(1, date.month()).bindInt(2, d + 1).bindInt(3, d == 0 ? 0 : 1 + d % 3);
            // Odd documents get status "A" and even ones an empty QString. Their entries copy the
            // same choice below.
            doc.bindText(4, date.toString(Qt::ISODate)).bindText(5, d % 2 ? QStringLiteral("A") : QString());
            doc.exec();
            // The row id of the document just inserted becomes IdDokumentu of each of its entries.
            const qint64 id = db.lastInsertRowId();
            for (int lp = 1; lp <= EntriesPerDocument; ++lp) {
                entry.reset();
                // Amounts range from 10 to 509. For example, d=0 and lp=1 give 10 + 13 = 23.
                const double amount = 10.0 + (d * 7 + lp * 13) % 500;
                // The account id falls between 1 and Accounts. For example, d=0 and lp=1 give 1 +
                // 17 = 18.
                entry.bindInt(1, id).bindInt(2, lp).bindInt(3, 1 + (d * 31 + lp * 17) % Accounts);
                entry.bindDouble(4, lp % 2 ? amount : 0).bindDouble(5, lp % 2 ? 0 : amount);
                entry.bindText(6, d % 2 ? QStringLiteral("A") : QString());
                entry.exec();
            }
        }
        tx.commit();
        // Done only after the commit, once the year tables are filled.
        dm->pointAtFund(folder, 2003, 11);
        session.workDir = dir.path();
        session.processingDate = kzp::DateTriple::fromValues(2003, 11, 30);
        for (bool& right : session.currentUser.rights)
            right = true;
        // Built last, from members that are all set by now.
        ctx = std::make_unique<kzp::RuleContext>(kzp::RuleContext{*dm, session, dialogs, {}});
    }
};

// The first call builds the fund and later calls reuse it. Every benchmark calls this before its
// timing loop, so the setup is never measured.
FundYear& fund()
{
    static FundYear f;
    return f;
}

// Each iteration steps the window's account cursor one row, wraps back to the first row at the
// end, and lets Qt handle the resulting events.
void MoveInBalancesWindow(benchmark::State& state)
{
    FundYear& f = fund();
    kzp::TFSaldaKont window(*f.ctx);
    window.prepare();
    window.show();
    // Flushes the events from show before the timed loop starts, so the first paint is not
    // counted.
    QApplication::processEvents();
    store::Cursor& accounts = window.accounts();
    for (auto _ : state) {
        accounts.next();
        if (accounts.eof())
            accounts.first();
        QApplication::processEvents();
    }
}
BENCHMARK(MoveInBalancesWindow)->Unit(benchmark::kMillisecond);

// The floor the statements are measured against: one grouped pass over the year's entries up to
// the end of November, summing each account's debit and credit per month. Its time per run is kept
// so that each statement prints how many such passes it costs, in wall time (vs_grouped) and in
// the process's CPU time (cpu_vs_grouped, the steadier figure on a busy machine).
double groupedPassSeconds = 0;
double groupedPassCpuSeconds = 0;

// std::clock measures CPU time used by the whole process, not wall time.
double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

void GroupedPass(benchmark::State& state)
{
    FundYear& f = fund();
    const store::Tables tables(f.db);
    // substr(..., 6, 2) takes the month from an ISO date, so "2003-07-15" gives "07". The <=
    // comparison works on text because ISO dates sort as strings.
    const QString sql = QStringLiteral("SELECT p.IdKonta, substr(d.DataDokumentu, 6, 2) AS m, total(p.KwotaWN), total(p.KwotaMA) "
                                       "FROM %1 p JOIN %2 d ON d.ID = p.IdDokumentu WHERE d.DataDokumentu <= '2003-11-30' "
                                       "GROUP BY p.IdKonta, m")
                            .arg(tables.qualified(f.dm->TDokPoz.table()), tables.qualified(f.dm->TDokumenty.table()));
    // Ends up holding the row count of the last iteration.
    int groups = 0;
    // The loop is timed here by hand and divided by the iteration count, so the Statement
    // benchmarks can read the figure per run from the globals.
    const auto started = std::chrono::steady_clock::now();
    const double cpuStarted = cpuSeconds();
    for (auto _ : state) {
        store::Statement q = f.db.prepare(sql);
        groups = 0;
        while (q.step())
            ++groups;
    }
    groupedPassSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
                         / double(state.iterations());
    groupedPassCpuSeconds = (cpuSeconds() - cpuStarted) / double(state.iterations());
    state.counters["groups"] = groups;
}
// This has to run before the Statement benchmarks. It does in registration order, unless a filter
// leaves it out.
BENCHMARK(GroupedPass)->Unit(benchmark::kMillisecond)->Iterations(5);

void Statement(benchmark::State& state, kzp::AccountStatement which, kzp::AccountStatementSelection::PrintMode mode)
{
    FundYear& f = fund();
    kzp::AccountStatementSelection sel;
    sel.year = 2003;
    sel.month = 11;
    sel.mode = mode;
    int pages = 0;
    const auto started = std::chrono::steady_clock::now();
    const double cpuStarted = cpuSeconds();
    // A fresh report is built and run on each iteration, so construction is part of the measured
    // time.
    for (auto _ : state) {
        auto report = kzp::makeAccountStatement(which, *f.dm, f.dialogs, f.session, sel);
        pages = int(report->run().pages.size());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
                           / double(state.iterations());
    const double cpu = (cpuSeconds() - cpuStarted) / double(state.iterations());
    state.counters["pages"] = pages;
    // If GroupedPass has not run in this process, both figures are still 0 and the ratios are left
    // out instead of being divided by zero.
    if (groupedPassSeconds > 0 && groupedPassCpuSeconds > 0) {
        state.counters["vs_grouped"] = seconds / groupedPassSeconds;
        state.counters["cpu_vs_grouped"] = cpu / groupedPassCpuSeconds;
    }
}
BENCHMARK_CAPTURE(Statement, F1_summary, kzp::AccountStatement::F1, kzp::AccountStatementSelection::PrintMode::Summary)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Statement, F3_summary, kzp::AccountStatement::F3, kzp::AccountStatementSelection::PrintMode::Summary)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
// The by-documents statement gets two iterations and the summaries three.
BENCHMARK_CAPTURE(Statement, F1_by_documents, kzp::AccountStatement::F1, kzp::AccountStatementSelection::PrintMode::ByDocuments)
    ->Unit(benchmark::kMillisecond)->Iterations(2);

// Only close() is timed. cancel() runs with the clock paused, so each iteration closes from the
// same starting state.
void YearClosing(benchmark::State& state)
{
    FundYear& f = fund();
    kzp::MonthClosing closing(*f.ctx);
    // Positions TKasy on the single fund row before closing.
    f.dm->TKasy.first();
    for (auto _ : state) {
        closing.close();
        state.PauseTiming();
        closing.cancel();
        state.ResumeTiming();
    }
}
BENCHMARK(YearClosing)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
