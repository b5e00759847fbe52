#include "wiring/ClosingCommands.h"

#include "accounting/TFSaldaKont.h"
#include "app/TFGlowny.h"
#include "cycle/TFZamkniecie.h"
#include "data/RuleContext.h"

namespace kzp {

void wireClosingCommands(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing)
{
    (void)printing;
    mainWindow.setOpener(
        Command::ZamknijMiesiac,
        [&mainWindow, &ctx] {
            TFZamkniecie window(ctx, MonthClosing::Mode::Close, &mainWindow);
            window.showWindow();
        },
        true);
    mainWindow.setOpener(
        Command::AnulujZamkniecie,
        [&mainWindow, &ctx] {
            TFZamkniecie window(ctx, MonthClosing::Mode::Cancel, &mainWindow);
            window.showWindow();
        },
        true);
    mainWindow.setOpener(
        Command::SaldaObroty,
        [&mainWindow, &ctx] {
            TFSaldaKont window(ctx, &mainWindow);
            window.showWindow();
        },
        true);
}

} // namespace kzp
