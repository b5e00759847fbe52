#pragma once

namespace kzp {

class TFGlowny;
struct RuleContext;

// Connects the main window's accounting commands: the chart of accounts, the document codes, the
// open fund's operation map and its journal of documents (from which the automatic monthly
// posting and the number counters are reached).
void wireAccountingCommands(TFGlowny& mainWindow, RuleContext& ctx);

} // namespace kzp
