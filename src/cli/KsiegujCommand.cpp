// ksieguj: the automatic posting of the processing month to the fund's accounting journal.
#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "cli/ExitCode.h"

#include "accounting/logic/MonthlyPosting.h"
#include "data/RuleContext.h"

namespace kzp::cli {

namespace {

int run(CliRun& run)
{
    if (!run.openFund())
        return ExitRefused;
    // posting is a local object, so it lives for the whole monthly run and ends when the function
    // returns.
    PostingInProgress posting(run.ctx.dm);
    MonthlyPosting monthly(run.ctx);
    // The posting is dated at the period end that MonthlyPosting itself computes.
    const MonthlyPosting::Result result = monthly.run(monthly.periodEnd());
    run.result.insert(QStringLiteral("dokument"), result.documentNumber);
    run.result.insert(QStringLiteral("dekrety"), result.entries);
    // Only the Posted outcome counts as success. Every other outcome goes to run.outcome as a
    // failure, after the document number and entry count are recorded.
    return run.outcome(result.outcome == MonthlyPosting::Outcome::Posted);
}

} // namespace

CliCommand ksiegujCommand()
{
    return {QStringLiteral("ksieguj"), QStringLiteral("--kasa <n> --miesiac <rrrr-mm>"),
            QStringLiteral("Księgowanie miesięczne operacji kasy (dokument z kodem 1, z datą ostatniego dnia\n"
                           "miesiąca); ponowne księgowanie miesiąca wymaga --tak."),
            {QStringLiteral("kasa"), QStringLiteral("miesiac")}, {}, 0, false, run};
}

} // namespace kzp::cli
