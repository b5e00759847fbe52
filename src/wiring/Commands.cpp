#include "wiring/Commands.h"

#include "wiring/DeductionCommands.h"
#include "wiring/ImportCommands.h"
#include "wiring/LedgerCommands.h"

namespace kzp {

void wireCommands(TFGlowny& mainWindow, RuleContext& ctx, LedgerRules& rules, ReportPrinting& printing)
{
    wireLedgerCommands(mainWindow, ctx, rules, printing);
    wireDeductionCommands(mainWindow, ctx, printing);
    wireImportCommands(mainWindow, ctx, printing);
}

} // namespace kzp
