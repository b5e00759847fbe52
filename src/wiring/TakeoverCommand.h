#pragma once

#include "maintenance/TakeoverServices.h"

namespace kzp {

class ReportPrinting;
class TFGlowny;
struct RuleContext;

// The services of the takeover in the running program: the Paradox reader, the report preview, and
// opening the new working directory by starting the program again in it.
TakeoverServices programTakeoverServices(ReportPrinting& printing);

// Connects "Administracja" -> "Przeniesienie danych z tabel Paradox…" to the takeover's window.
void wireTakeoverCommand(TFGlowny& mainWindow, RuleContext& ctx, TakeoverServices services);

} // namespace kzp
