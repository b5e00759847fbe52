#pragma once

namespace kzp {

class ReportPrinting;
class TFGlowny;
struct RuleContext;

// "Przelewy": the transfers window of the fund opened by the main window; its statements go to the
// program's preview.
void wireTransferCommands(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing);

} // namespace kzp
