// rejestruj: the month's deductions of a fund without payroll registered in the ledger as paid.
#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "cli/ExitCode.h"

#include "cycle/logic/DeductionsWorksheet.h"
#include "cycle/logic/LedgerRegistration.h"

namespace kzp::cli {

namespace {

int run(CliRun& run)
{
    LedgerRegistration::Result result;
    // Registration runs inside the worksheet callback. If inWorksheet returns false, the command
    // refuses before any count is recorded.
    if (!run.inWorksheet([&](DeductionsWorksheet&) { result = LedgerRegistration(run.ctx).run(); }))
        return ExitRefused;
    run.result.insert(QStringLiteral("pozycje"), result.registered);
    // Skipped deductions are reported next to the registered ones, broken down below into entry
    // fees, contributions and installments.
    run.result.insert(QStringLiteral("pominiete"), result.skipped);
    run.result.insert(QStringLiteral("wpisowe"), result.entryFees);
    run.result.insert(QStringLiteral("skladki"), result.contributions);
    run.result.insert(QStringLiteral("raty"), result.installments);
    // The counts are already in the result, so a registration that is not done still reports how
    // far it went. The exit code follows done alone.
    return run.outcome(result.done);
}

} // namespace

CliCommand rejestrujCommand()
{
    // --kasa and --miesiac are required, with no positional words. The description tells the user
    // that --tak is needed.
    return {QStringLiteral("rejestruj"), QStringLiteral("--kasa <n> --miesiac <rrrr-mm>"),
            QStringLiteral("Rejestracja potrąceń miesiąca w kasie jako wpłaty ze statusem Z (kasa bez PŁAC);\n"
                           "program pyta o zgodę: wymaga --tak."),
            {QStringLiteral("kasa"), QStringLiteral("miesiac")}, {}, 0, false, run};
}

} // namespace kzp::cli
