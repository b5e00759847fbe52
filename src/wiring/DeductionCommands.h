#pragma once

namespace kzp {

class ReportPrinting;
class TFGlowny;
struct RuleContext;

// Connects "Generowanie potrąceń" and "Generuj miesięczne potrącenia" to the deductions worksheet,
// and the worksheet's "Raty/wkłady" to the deductions list Z6/Z6a printed through the print routine.
void wireDeductionCommands(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing);

} // namespace kzp
