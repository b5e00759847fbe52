/*
 * Binds the Przelewy command of the main window to a function that builds a TFPrzelewy on the
 * stack, sends its statements to the shared print preview and runs it with exec().
 */
#include "wiring/TransferCommands.h"

#include "app/TFGlowny.h"
#include "reports/ReportPrinting.h"
#include "transfers/TFPrzelewy.h"

namespace kzp {

void wireTransferCommands(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing)
{
    mainWindow.setOpener(
        Command::Przelewy,
        [&mainWindow, &ctx, &printing] {
            TFPrzelewy window(ctx, &mainWindow);
            window.preview = [&printing](report::Report& statement) {
                printing.print(statement, true, QStringLiteral("Zestawienie przelewów"), 1);
            };
            window.exec();
        },
        true);
}

} // namespace kzp
