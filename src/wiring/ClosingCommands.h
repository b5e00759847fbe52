#pragma once

namespace kzp {

class ReportPrinting;
class TFGlowny;
struct RuleContext;

// Connects the main window's month closing and its cancelling, the balances and turnover window
// and the accounting statements F1, F2 and F3.
void wireClosingCommands(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing);

} // namespace kzp
