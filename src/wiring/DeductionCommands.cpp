/*
 * Registers the deductions worksheet on the main window. Before the worksheet is shown it gets two
 * additions. The first is a list handler that opens the Z6 statements window over it, printing
 * with mode 1 and no title. The second is the reconciliation button from ImportCommands. The
 * handler refers to the worksheet on this opener's stack.
 */
#include "wiring/DeductionCommands.h"

#include "app/TFGlowny.h"
#include "cycle/TFPotraceniaDoPlac.h"
#include "data/RuleContext.h"
#include "report/Report.h"
#include "reports/ReportPrinting.h"
#include "reports/TFZestawieniaZ6.h"
#include "wiring/ImportCommands.h"

namespace kzp {

void wireDeductionCommands(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing)
{
    mainWindow.setOpener(
        Command::GenerowaniePotracen,
        [&mainWindow, &ctx, &printing] {
            TFPotraceniaDoPlac worksheet(ctx, &mainWindow);
            worksheet.setListHandler([&ctx, &printing, &worksheet] {
                TFZestawieniaZ6 list(
                    ctx, [&printing](report::Report& report, bool preview) { printing.print(report, preview, QString(), 1); },
                    &worksheet);
                list.showWindow();
            });
            addReconciliationButton(worksheet, ctx, printing);
            worksheet.showWindow();
        },
        true);
}

} // namespace kzp
