// eksport: the month's installments handed to the payroll's BAZA.DBF and marked "P".
#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "cli/ExitCode.h"

#include "cycle/logic/DeductionsWorksheet.h"
#include "cycle/logic/PayrollExport.h"

namespace kzp::cli {

namespace {

int run(CliRun& run)
{
    PayrollExport::Result result;
    // The export runs inside the worksheet callback. When inWorksheet returns false, the command
    // ends with ExitRefused and puts no counts into the result.
    if (!run.inWorksheet([&](DeductionsWorksheet&) { result = PayrollExport(run.ctx).run(); }))
        return ExitRefused;
    run.result.insert(QStringLiteral("pozycje"), result.rows);
    run.result.insert(QStringLiteral("kwota"), result.sum);
    run.result.insert(QStringLiteral("odrzucone"), result.refused);
    // The counts are recorded first. The exit code then follows the export's own done flag through
    // run.outcome.
    return run.outcome(result.done);
}

} // namespace

CliCommand eksportCommand()
{
    // --kasa and --miesiac are the required options. There are no optional options and no
    // positional words.
    return {QStringLiteral("eksport"), QStringLiteral("--kasa <n> --miesiac <rrrr-mm>"),
            QStringLiteral("Eksport rat miesiąca do BAZA.DBF systemu PŁACE (kasa współpracująca z PŁAC)."),
            {QStringLiteral("kasa"), QStringLiteral("miesiac")}, {}, 0, false, run};
}

} // namespace kzp::cli
