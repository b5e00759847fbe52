/*
 * Calls each unit's wiring function in turn, passing the same main window, context and print
 * routine. Both the accounting and the closing units register an opener for the journal of
 * documents, and the closing unit is called later.
 */
#include "wiring/Commands.h"

#include "wiring/AccountingCommands.h"
#include "wiring/DeductionCommands.h"
#include "wiring/ClosingCommands.h"
#include "wiring/DataCheckCommand.h"
#include "wiring/ImportCommands.h"
#include "wiring/LedgerCommands.h"
#include "wiring/StatementCommands.h"
#include "wiring/MaintenanceCommands.h"
#include "wiring/TakeoverCommand.h"
#include "wiring/TransferCommands.h"

namespace kzp {

void wireCommands(TFGlowny& mainWindow, RuleContext& ctx, LedgerRules& rules, ReportPrinting& printing)
{
    wireLedgerCommands(mainWindow, ctx, rules, printing);
    wireStatementCommands(mainWindow, ctx, printing);
    wireAccountingCommands(mainWindow, ctx);
    wireDeductionCommands(mainWindow, ctx, printing);
    wireMaintenanceCommands(mainWindow, ctx);
    wireDataCheckCommand(mainWindow, ctx, printing);
    // The takeover unit receives services built from the print routine, not the print routine
    // itself.
    wireTakeoverCommand(mainWindow, ctx, programTakeoverServices(printing));
    wireClosingCommands(mainWindow, ctx, printing);
    wireImportCommands(mainWindow, ctx, printing);
    wireTransferCommands(mainWindow, ctx, printing);
}

} // namespace kzp
