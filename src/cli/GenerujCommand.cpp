// generuj: the processing month's deductions of a fund, as the deductions worksheet generates them.
#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "cli/ExitCode.h"

#include "cycle/logic/DeductionGeneration.h"
#include "cycle/logic/DeductionsWorksheet.h"
#include "data/RuleContext.h"

namespace kzp::cli {

namespace {

int run(CliRun& run)
{
    DeductionGeneration::Result result;
    // started records whether worksheet.generate agreed to run the generation. If the worksheet
    // declines, it stays false and the command fails even though inWorksheet succeeded.
    bool started = false;
    if (!run.inWorksheet([&](DeductionsWorksheet& worksheet) {
            // The generation is given the run's processing date, the month it creates deductions
            // for.
            started = worksheet.generate([&] { result = DeductionGeneration(run.ctx).run(run.processingDate()); });
        }))
        return ExitRefused;
    run.result.insert(QStringLiteral("pozycje"), result.rows);
    run.result.insert(QStringLiteral("wpisowe"), result.entryFees);
    run.result.insert(QStringLiteral("skladki"), result.contributions);
    run.result.insert(QStringLiteral("raty"), result.installments);
    // Success needs both the worksheet's permission and the generation's completed flag. The
    // counts are inserted first, so an unfinished run still reports them.
    return run.outcome(started && result.completed);
}

} // namespace

CliCommand generujCommand()
{
    return {QStringLiteral("generuj"), QStringLiteral("--kasa <n> --miesiac <rrrr-mm>"),
            QStringLiteral("Generowanie potrąceń miesiąca: raty, a w kasie bez PŁAC także składki i wpisowe."),
            {QStringLiteral("kasa"), QStringLiteral("miesiac")}, {}, 0, false, run};
}

} // namespace kzp::cli
