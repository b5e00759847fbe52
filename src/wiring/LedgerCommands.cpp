/*
 * Registers the member card and the departments window on the main window. The card gets its
 * statement openers from StatementCommands before it is shown. The departments window gets a print
 * handler that builds the S1 department list and previews it with mode 1.
 */
#include "wiring/LedgerCommands.h"

#include "app/TFDzialy.h"
#include "app/TFGlowny.h"
#include "data/RuleContext.h"
#include "ledger/TFCzlonkowie.h"
#include "report/Report.h"
#include "reports/ReportPrinting.h"
#include "reports/logic/DepartmentListS1.h"
#include "wiring/StatementCommands.h"

namespace kzp {

void wireLedgerCommands(TFGlowny& mainWindow, RuleContext& ctx, LedgerRules& rules, ReportPrinting& printing)
{
    mainWindow.setOpener(
        Command::Wybierz,
        [&mainWindow, &ctx, &rules, &printing] {
            TFCzlonkowie card(ctx, rules, &mainWindow);
            attachMemberStatements(card, ctx, printing);
            card.showForFund();
        },
        true);
    // This opener is registered without the third argument that the other commands pass as true.
    mainWindow.setOpener(
        Command::Dzialy,
        [&mainWindow, &ctx, &printing] {
            TFDzialy departments(ctx, &mainWindow);
            departments.setPrintHandler([&ctx, &printing] {
                const auto s1 = makeDepartmentListS1(ctx.dm, ctx.session);
                printing.print(*s1, true, QString(), 1);
            });
            departments.exec();
        });
}

} // namespace kzp
