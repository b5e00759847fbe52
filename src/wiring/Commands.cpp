#include "wiring/Commands.h"

#include "wiring/AccountingCommands.h"
#include "wiring/ClosingCommands.h"
#include "wiring/LedgerCommands.h"

namespace kzp {

void wireCommands(TFGlowny& mainWindow, RuleContext& ctx, LedgerRules& rules, ReportPrinting& printing)
{
    wireLedgerCommands(mainWindow, ctx, rules, printing);
    wireAccountingCommands(mainWindow, ctx);
    wireClosingCommands(mainWindow, ctx, printing);
}

} // namespace kzp
