#pragma once

namespace kzp {

class ReportPrinting;
class TFCzlonkowie;
class TFGlowny;
struct RuleContext;

// Connects the main window's "Zestawienia" items Z1, Z2, Z3, Z4 and Z7 to the statement selection
// window.
void wireStatementCommands(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing);

// Gives the member card its statement windows: "Zestawienia", "Spłata  Z5", "Drukuj spłatę pożyczki"
// and "Wkłady Z55".
void attachMemberStatements(TFCzlonkowie& card, RuleContext& ctx, ReportPrinting& printing);

} // namespace kzp
