#pragma once

namespace kzp {

class ReportPrinting;
class TFGlowny;
struct RuleContext;

// "Kontrola danych" of the administration menu: the check of every fund's data with a progress
// window, its findings previewed as a report (or the statement that nothing was found).
void wireDataCheckCommand(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing);

} // namespace kzp
