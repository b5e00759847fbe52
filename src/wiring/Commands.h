#pragma once

namespace kzp {

class LedgerRules;
class ReportPrinting;
class TFGlowny;
struct RuleContext;

// Connects every command of the main window to the window that does its work. Each unit wires its
// own commands in a function of this folder; this one calls them all, for main and for the tests
// that drive the main window as the program has it.
void wireCommands(TFGlowny& mainWindow, RuleContext& ctx, LedgerRules& rules, ReportPrinting& printing);

} // namespace kzp
