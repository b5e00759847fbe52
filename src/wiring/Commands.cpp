#include "wiring/Commands.h"

#include "wiring/LedgerCommands.h"
#include "wiring/MaintenanceCommands.h"

namespace kzp {

void wireCommands(TFGlowny& mainWindow, RuleContext& ctx, LedgerRules& rules, ReportPrinting& printing)
{
    wireLedgerCommands(mainWindow, ctx, rules, printing);
    wireMaintenanceCommands(mainWindow, ctx);
}

} // namespace kzp
