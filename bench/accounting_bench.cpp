// The accounting journal on the large fund (5,000 members, 600,000 contributions, 300,000
// repayments; the size bench::fundSize() gives) with a year of 5,000 documents and 50,000 entries: the automatic posting of a month,
// the documents window opened on the year, and moving between its documents.
#include "LedgerFund.h"
#include "SyntheticFund.h"

#include "accounting/TFDokumentyKsiegowe.h"
#include "accounting/logic/MonthlyPosting.h"
#include "accounting/logic/PostingSums.h"
#include "data/AccountingRules.h"
#include "data/FundOpening.h"
#include "data/FundTables.h"
#include "data/TableNames.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The synthetic fund opened for June 2005 (5,000 contributions and 5,000 installments in the
// month), its journal of 2005 filled, the accounting rules installed.
struct Journal {
    // Declared first, so it is destroyed last, after the database and the window that use its
    // folder.
    QTemporaryDir dir;
    store::Database db;
    kzp::Session session;
    bench::YesDialogs dialogs;
    // dm, ctx and rules are made in the constructor body, after the data exists. window stays
    // empty until a benchmark makes it.
    std::unique_ptr<kzp::TDM> dm;
    // Optional, so that the context can be built once dm exists; it refers to dm, session and
    // dialogs, all of which live as long as the Journal.
    std::optional<kzp::RuleContext> ctx;
    std::unique_ptr<kzp::AccountingRules> rules;
    // Shared by OpenDocumentsWindow and MoveBetweenDocuments, and reset in main while the
    // application object still exists.
    std::unique_ptr<kzp::TFDokumentyKsiegowe> window;

    Journal()
    {
        db.open(dir.path());
        const QString folder = bench::makeSyntheticFund(db, dir.path());
        session.workDir = dir.path();
        session.processingDate = kzp::DateTriple::fromValues(2005, 6, 30);
        session.currentUser.identyfikator = 1;
        // All rights are set for the current user, who then becomes the session's only user.
        for (bool& right : session.currentUser.rights)
            right = true;
        session.users = {session.currentUser};
        // The year's rows are written before TDM is made and opens its cursors.
        fillYear(folder);
        dm = std::make_unique<kzp::TDM>(db);
        dm->openSharedCursors();
        dm->TKasy.first();
        ctx.emplace(kzp::RuleContext{*dm, session, dialogs, {}});
        rules = kzp::installAccountingRules(*ctx);
        // A failed opening throws out of the static initialisation in journal(), so the first
        // benchmark to call it fails.
        if (!kzp::FundOpening(*ctx).open())
            throw std::runtime_error("the fund did not open");
    }

    // Accounts, the operation map, and 5,000 documents of 10 entries each over 2005.
    void fillYear(const QString& folder)
    {
        kzp::FundTables(db).ensureYearTables(folder, 2005);
        const store::Tables tables(db);
        store::Transaction tx(db);
        const char* accounts[] = {"100", "130", "240", "245", "851", "852"};
        for (const char* a : accounts)
            db.exec(QStringLiteral("INSERT INTO main.Konta (SymbolKonta, NazwaKonta) VALUES ('%1', 'Konto %1')").arg(a));
        const QString map = tables.qualified({folder, kzp::table::OperacjeKonta});
        // Each row gives Operacja, Forma, Id_Konta and Strona; the ids 1 to 6 refer to the six
        // accounts just inserted.
        const char* rows[][4] = {{"XX", "-", "3", "WN"}, {"XX", "-", "2", "MA"}, {"20", "L", "4", "WN"},
                                 {"20", "K", "1", "WN"}, {"20", "-", "5", "MA"}, {"10", "-", "4", "WN"},
                                 {"10", "-", "6", "MA"}, {"50", "-", "5", "WN"}, {"50", "-", "2", "MA"},
                                 {"30", "L", "4", "WN"}, {"30", "R", "2", "WN"}, {"30", "-", "3", "MA"}};
        for (const auto& r : rows)
            db.exec(QStringLiteral("INSERT INTO %1 (Operacja, Forma, Id_Konta, Strona) VALUES ('%2', '%3', %4, '%5')")
                        .arg(map, r[0], r[1], r[2], r[3]));
        store::Statement doc = db.prepare(
            QStringLiteral("INSERT INTO %1 (Rok, Mc, NrDokumentu, IdKoduDokumentu, DataDokumentu, Tresc, Status, Blokada) "
                           "VALUES (2005, ?, ?, 1, ?, 'Dokument', '', ?)")
                .arg(tables.qualified({folder, kzp::dokTableName(2005)})));
        store::Statement entry = db.prepare(
            QStringLiteral("INSERT INTO %1 (IdDokumentu, Lp, IdKonta, KwotaWN, KwotaMA, Tresc) VALUES (?, ?, ?, ?, ?, 'Dekret')")
                .arg(tables.qualified({folder, kzp::dokPozTableName(2005)})));
        const int documents = bench::fundSize().documents;
        for (int d = 0; d < documents; ++d) {
            // Dates are spread over the year: with 5,000 documents, document 2,500 is 182 days
            // after the first of January.
            const QDate date = QDate(2005, 1, 1).addDays(d * 365 / documents);
            doc.reset();
            doc.bindInt(1, date.month());
            doc.bindInt(2, d + 1);
            doc.bindText(3, date.toString(Qt::ISODate));
            // Every tenth document (0, 10, 20 and so on) has Blokada 1.
            doc.bindInt(4, d % 10 == 0 ? 1 : 0);
            doc.exec();
            const qint64 id = db.lastInsertRowId();
            for (int e = 0; e < 10; ++e) {
                entry.reset();
                entry.bindInt(1, id);
                entry.bindInt(2, e + 1);
                entry.bindInt(3, 1 + e % 6);
                // e = 0 gives KwotaWN 10 and e = 1 gives KwotaMA 10; e = 2 and 3 give 30 each.
                // Each pair balances, so every document totals 250 on each side.
                entry.bindDouble(4, e % 2 == 0 ? 10.0 * (e + 1) : 0.0);
                entry.bindDouble(5, e % 2 == 1 ? 10.0 * e : 0.0);
                entry.exec();
            }
        }
        tx.commit();
    }
};

// Built on the first call and shared by every benchmark; that first call happens before the timed
// loop, so building the fund is never timed.
Journal& journal()
{
    static Journal instance;
    return instance;
}

void PostingSumsOfAMonth(benchmark::State& state)
{
    Journal& j = journal();
    for (auto _ : state) {
        // Reads June's sums only and writes nothing, so every iteration does the same work.
        const kzp::PostingSums sums = kzp::PostingSums::read(*j.dm, QDate(2005, 6, 1), QDate(2005, 6, 30));
        benchmark::DoNotOptimize(sums.contributions.total);
    }
}
BENCHMARK(PostingSumsOfAMonth)->Unit(benchmark::kMillisecond);

// The whole "Księguj ": the repeat check, the sums, one document with its entries, in a transaction.
void AutomaticPostingOfAMonth(benchmark::State& state)
{
    Journal& j = journal();
    int entries = 0;
    for (auto _ : state) {
        // Posts the same month on each of the five iterations. Any outcome other than Posted marks
        // the run as failed, and the counter keeps the last run's entry count.
        const kzp::MonthlyPosting::Result result = kzp::MonthlyPosting(*j.ctx).run(QDate(2005, 6, 30));
        if (result.outcome != kzp::MonthlyPosting::Outcome::Posted)
            state.SkipWithError("not posted");
        entries = result.entries;
    }
    state.counters["entries"] = entries;
}
BENCHMARK(AutomaticPostingOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening the documents window: binding both grids, going to the last document, showing and painting.
void OpenDocumentsWindow(benchmark::State& state)
{
    Journal& j = journal();
    for (auto _ : state) {
        // The previous window is destroyed before the new one is made, so the two never exist
        // together and each iteration times a full construction.
        j.window.reset();
        j.window = std::make_unique<kzp::TFDokumentyKsiegowe>(*j.ctx);
        j.window->prepare();
        j.window->show();
        // Pending events are handled here, so showing and painting happen inside the timed loop.
        QApplication::processEvents();
        j.window->hide();
    }
    state.counters["documents"] = j.dm->TDokumenty.recordCount();
}
BENCHMARK(OpenDocumentsWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// Moving to another document with the window shown: the entries follow, the totals are read, the
// grids repaint.
void MoveBetweenDocuments(benchmark::State& state)
{
    Journal& j = journal();
    // Reuses the window that OpenDocumentsWindow left, or makes one when this benchmark runs
    // alone.
    if (!j.window) {
        j.window = std::make_unique<kzp::TFDokumentyKsiegowe>(*j.ctx);
        j.window->prepare();
    }
    j.window->show();
    QApplication::processEvents();
    store::Cursor& docs = j.dm->TDokumenty;
    int step = 0;
    for (auto _ : state) {
        // The record number moves in steps of 733 and wraps round the count. With 5,000 documents
        // the sequence is 0, 733, ..., 4398, then 5131 % 5000 = 131.
        docs.setRecNo((step++ * 733) % docs.recordCount());
        QApplication::processEvents();
        // The document's RazemWN total is read on every step.
        benchmark::DoNotOptimize(docs.field("RazemWN").asFloat());
    }
    j.window->hide();
}
BENCHMARK(MoveBetweenDocuments)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::takeFundSizeArguments(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window must go while QApplication exists; the static Journal itself is destroyed only
    // after main returns.
    journal().window.reset();
    return 0;
}
