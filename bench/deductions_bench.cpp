// The month's deductions on a 5,000-member fund: generating them, registering them in the ledger,
// exporting ~5,000 installments to BAZA.DBF, and opening the worksheet (offscreen).
#include "SyntheticFund.h"

#include "common/Dialogs.h"
#include "cycle/TFPotraceniaDoPlac.h"
#include "cycle/logic/DeductionGeneration.h"
#include "cycle/logic/LedgerRegistration.h"
#include "cycle/logic/PayrollExport.h"
#include "data/FundOpening.h"
#include "data/LedgerRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "xbase/Table.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Answers Yes whenever Yes is offered, otherwise Ok, so confirmation prompts go ahead.
class SilentDialogs : public kzp::Dialogs {
public:
    Button show(const Message& m) override { return (m.buttons & Yes) ? Yes : Ok; }
};

// The synthetic fund opened for June 2005 as the main window opens it.
struct Month {
    QTemporaryDir dir;
    store::Database db;
    std::unique_ptr<kzp::TDM> dm;
    kzp::Session session;
    SilentDialogs dialogs;
    std::unique_ptr<kzp::RuleContext> ctx;
    std::unique_ptr<kzp::LedgerRules> rules;
    QString potr;

    Month()
    {
        db.open(dir.path());
        const QString folder = bench::makeSyntheticFund(db, dir.path());
        // Points the payroll path at the "place" folder created below and sets the installment
        // code.
        db.exec("UPDATE main.kasy SET SciezkaPlac = 'place', KodRata = '613'");
        // Every member still repays his latest loan: its last five installments are not paid yet.
        db.exec("DELETE FROM " + store::Tables(db).qualified({folder, "RATY"})
                + " WHERE NrDokumentu IN ('R16', 'R17', 'R18', 'R19', 'R20')");
        // Creates the folder that SciezkaPlac names, where the export writes BAZA.DBF.
        QDir(dir.path()).mkpath("place");
        dm = std::make_unique<kzp::TDM>(db);
        dm->openSharedCursors();
        session.workDir = db.workDir();
        session.processingDate = kzp::DateTriple::fromValues(2005, 6, 30);
        session.currentUser.identyfikator = 1;
        for (bool& right : session.currentUser.rights)
            right = true;
        ctx = std::make_unique<kzp::RuleContext>(kzp::RuleContext{*dm, session, dialogs, {}});
        // Kept alive for as long as Month exists.
        rules = kzp::installLedgerRules(*ctx);
        dm->TKasy.first();
        kzp::FundOpening(*ctx).open();
        // The qualified name is cached for the raw DELETE and UPDATE statements.
        potr = store::Tables(db).qualified(dm->TPotr.table());
    }
    // Writes the column directly, then refreshes TKasy so the cursor sees the new value.
    void setPayroll(bool payroll)
    {
        db.exec(QString("UPDATE main.kasy SET CzyPlace = %1").arg(payroll ? 1 : 0));
        dm->TKasy.refresh();
    }
    // Empties the deductions table and refreshes its cursor so the next generation starts from no
    // rows.
    void clearMonth()
    {
        db.exec("DELETE FROM " + potr);
        dm->TPotr.refresh();
    }
    int rows() { return int(store::Tables(db).rowCount(dm->TPotr.table())); }
};

Month& month()
{
    static Month m;
    return m;
}

void BM_Generation(benchmark::State& state)
{
    Month& m = month();
    m.setPayroll(false);
    for (auto _ : state) {
        // Emptying the table is kept out of the timing, so each timed run generates into an empty
        // month.
        state.PauseTiming();
        m.clearMonth();
        state.ResumeTiming();
        kzp::DeductionGeneration(*m.ctx).run(QDate(2005, 6, 30));
    }
    state.counters["rows"] = m.rows();
}
BENCHMARK(BM_Generation)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Registration(benchmark::State& state)
{
    Month& m = month();
    m.setPayroll(false);
    m.clearMonth();
    // Generated once outside the loop, so each timed iteration registers the same rows again.
    kzp::DeductionGeneration(*m.ctx).run(QDate(2005, 6, 30));
    for (auto _ : state)
        kzp::LedgerRegistration(*m.ctx).run();
    state.counters["rows"] = m.rows();
}
BENCHMARK(BM_Registration)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExportToPayroll(benchmark::State& state)
{
    Month& m = month();
    // Payroll is switched on before generating, because this benchmark's deductions are the ones
    // exported.
    m.setPayroll(true);
    m.clearMonth();
    kzp::DeductionGeneration(*m.ctx).run(QDate(2005, 6, 30));
    const QString baza = QDir(m.dir.path()).filePath("place/BAZA.DBF");
    for (auto _ : state) {
        // Untimed reset: BAZA.DBF is recreated empty with its seven fields, and every deduction's
        // Status is cleared, so each run exports the full set again.
        state.PauseTiming();
        xbase::Table::create(baza, {{"B_NRP", 'N', 6}, {"B_KS", 'C', 1}, {"B_NRS", 'C', 5}, {"B_DATWO", 'D', 8},
                                    {"B_DATWD", 'D', 8}, {"B_WAR", 'N', 10, 2}, {"B_OPIS", 'C', 30}});
        m.db.exec("UPDATE " + m.potr + " SET Status = NULL");
        state.ResumeTiming();
        kzp::PayrollExport(*m.ctx).run();
    }
    // Counts the records in the file written by the last iteration.
    state.counters["rows"] = double(xbase::Table(baza).recordCount());
}
BENCHMARK(BM_ExportToPayroll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenWorksheet(benchmark::State& state)
{
    Month& m = month();
    m.setPayroll(false);
    // Generates only when the table is empty. Rows left by an earlier benchmark are reused as they
    // are.
    if (m.rows() == 0)
        kzp::DeductionGeneration(*m.ctx).run(QDate(2005, 6, 30));
    for (auto _ : state) {
        kzp::TFPotraceniaDoPlac window(*m.ctx);
        window.prepare();
        window.show();
        QApplication::processEvents();
        // Closes the dialog so each iteration builds and opens a new window.
        window.reject();
    }
    state.counters["rows"] = m.rows();
}
BENCHMARK(BM_OpenWorksheet)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
