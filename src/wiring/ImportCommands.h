#pragma once

namespace kzp {

class ReportPrinting;
class TFGlowny;
struct RuleContext;

// "Potrącenia z PŁAC" / "Odbierz potrącenia z PLAC": opens the fund, then the import window;
// after a completed import the month's reconciliation with payroll is previewed.
void wireImportCommands(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing);

// Adds "Uzgodnienie z PŁAC" beside the worksheet's list button: the reconciliation of the fund's
// last imported month.
void addReconciliationButton(class TFPotraceniaDoPlac& worksheet, RuleContext& ctx, ReportPrinting& printing);

// Previews the reconciliation of the open fund's month.
void previewPayrollReconciliation(RuleContext& ctx, ReportPrinting& printing, int year, int month);

} // namespace kzp
