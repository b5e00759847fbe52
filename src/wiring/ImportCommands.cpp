#include "wiring/ImportCommands.h"

#include "app/TFGlowny.h"
#include "common/Dialogs.h"
#include "cycle/TFImport.h"
#include "data/FundOpening.h"
#include "data/RuleContext.h"
#include "report/Report.h"
#include "reports/ReportPrinting.h"
#include "reports/logic/PayrollReconciliation.h"

namespace kzp {

void previewPayrollReconciliation(RuleContext& ctx, ReportPrinting& printing, int year, int month)
{
    auto data = std::make_shared<const Reconciliation>(reconcilePayroll(ctx.dm, ctx.session, year, month));
    const auto statement = makePayrollReconciliation(ctx.dm, ctx.session, data);
    printing.print(*statement, true, QString(), 1);
}

void wireImportCommands(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing)
{
    mainWindow.setOpener(
        Command::PotraceniaZPlac,
        [&mainWindow, &ctx, &printing] {
            if (!FundOpening(ctx).open()) {
                ctx.dialogs.error(QStringLiteral("Błąd aktywacji KASY!!!"), QStringLiteral("Kontrola operacji."));
                return;
            }
            TFImport window(ctx, &mainWindow);
            window.setAfterImport([&ctx, &printing](int year, int month) {
                previewPayrollReconciliation(ctx, printing, year, month);
            });
            window.showWindow();
        },
        true);
}

} // namespace kzp
