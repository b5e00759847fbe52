/*
 * Helpers a command calls on its CliRun. They put the fund register on the fund of --kasa and open
 * that fund, run work inside the deductions worksheet, and map results to exit codes. openFund
 * relies on selectFund having moved the register to the chosen row.
 */
#include "cli/CliRun.h"

#include "cli/CliDialogs.h"
#include "cli/ExitCode.h"
#include "cycle/logic/DeductionsWorksheet.h"
#include "data/FundOpening.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"

namespace kzp::cli {

bool CliRun::selectFund()
{
    bool ok = false;
    const int id = options.value(QStringLiteral("kasa")).toInt(&ok);
    store::Cursor& funds = ctx.dm.TKasy;
    if (!funds.isOpen())
        funds.open();
    funds.refresh();
    // A --kasa that does not parse as a number is refused with the same message as an unknown
    // fund.
    if (ok && funds.locate(QStringLiteral("Identyfikator"), {id}))
        return true;
    refuse(QStringLiteral("Brak kasy o identyfikatorze %1 !!!").arg(options.value(QStringLiteral("kasa"))),
           QStringLiteral("Kontrola"));
    return false;
}

bool CliRun::openFund()
{
    // FundOpening runs only when the fund was found, on the register's current row.
    return selectFund() && FundOpening(ctx).open();
}

bool CliRun::inWorksheet(const std::function<void(DeductionsWorksheet&)>& work)
{
    if (!openFund())
        return false;
    DeductionsWorksheet worksheet(ctx); // closes itself on every way out
    worksheet.open();
    // The work's own result is not reported: true means only that the fund opened and the work
    // ran.
    work(worksheet);
    return true;
}

QDate CliRun::processingDate() const
{
    return ctx.session.processingDate.toDate();
}

int CliRun::refuse(const QString& text, const QString& caption)
{
    dialogs.error(text, caption);
    return ExitRefused;
}

int CliRun::outcome(bool done) const
{
    return done ? ExitDone : ExitRefused;
}

} // namespace kzp::cli
