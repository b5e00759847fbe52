/*
 * Registers openers for four accounting commands on the main window. Each opener builds its window
 * on the stack with the shared rule context, runs it, and destroys it on return. The lambdas hold
 * references to the main window and the context, so both must outlive the registered openers.
 */
#include "wiring/AccountingCommands.h"

#include "accounting/TFDokumentyKsiegowe.h"
#include "accounting/TFKodyDokumentow.h"
#include "accounting/TFKonta.h"
#include "accounting/TFKontaTab.h"
#include "app/TFGlowny.h"
#include "data/RuleContext.h"

namespace kzp {

void wireAccountingCommands(TFGlowny& mainWindow, RuleContext& ctx)
{
    mainWindow.setOpener(
        Command::SymboleKont,
        [&mainWindow, &ctx] {
            TFKonta window(ctx, &mainWindow);
            window.exec();
        },
        true);
    mainWindow.setOpener(
        Command::KodyDokumentow,
        [&mainWindow, &ctx] {
            TFKodyDokumentow window(ctx, &mainWindow);
            window.exec();
        },
        true);
    mainWindow.setOpener(
        Command::OperacjeKsiegowan,
        [&mainWindow, &ctx] {
            TFKontaTab window(ctx, &mainWindow);
            window.exec();
        },
        true);
    mainWindow.setOpener(
        Command::DokumentyKsiegowe,
        [&mainWindow, &ctx] {
            // The journal opens through showForFund rather than exec, and this opener gives it no
            // print handler.
            TFDokumentyKsiegowe window(ctx, &mainWindow);
            window.showForFund();
        },
        true);
}

} // namespace kzp
