#include "wiring/Commands.h"

#include "wiring/LedgerCommands.h"

namespace kzp {

void wireCommands(TFGlowny& mainWindow, RuleContext& ctx, LedgerRules& rules, ReportPrinting& printing)
{
    wireLedgerCommands(mainWindow, ctx, rules, printing);
}

} // namespace kzp
