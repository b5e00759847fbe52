/*
 * Registers the data check command. It runs DataCheck behind a window-modal progress dialog that
 * the check updates through a step callback. When the check ends with the Checked outcome, its
 * findings are built into a report and previewed.
 */
#include "wiring/DataCheckCommand.h"

#include "app/TFGlowny.h"
#include "data/RuleContext.h"
#include "maintenance/logic/DataCheck.h"
#include "report/Report.h"
#include "reports/ReportPrinting.h"
#include "reports/logic/DataCheckReport.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace kzp {

void wireDataCheckCommand(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing)
{
    mainWindow.setOpener(
        Command::KontrolaDanych,
        [&mainWindow, &ctx, &printing] {
            // An empty cancel text gives the progress dialog no Cancel button, so the check cannot
            // be stopped from it.
            QProgressDialog progress(QStringLiteral("Proszę czekać ..."), QString(), 0, 1, &mainWindow);
            progress.setObjectName(QStringLiteral("KontrolaDanychPostep"));
            progress.setWindowTitle(DataCheck::Caption);
            progress.setWindowModality(Qt::WindowModal);
            // A minimum duration of 0 shows the dialog at once. With auto close and auto reset
            // off, it keeps its last value until closed below.
            progress.setMinimumDuration(0);
            progress.setAutoClose(false);
            progress.setAutoReset(false);
            const auto step = [&progress](int done, int total, const QString& what) {
                progress.setMaximum(total);
                progress.setValue(done);
                progress.setLabelText(what.isEmpty() ? QStringLiteral("Proszę czekać ...")
                                                     : QStringLiteral("Sprawdzanie: %1").arg(what));
                // processEvents lets the dialog repaint while the check runs on this same thread.
                QCoreApplication::processEvents();
            };
            // makeDataCheckReport takes the result as a shared pointer.
            auto result = std::make_shared<DataCheck::Result>(DataCheck(ctx).run(step));
            progress.close();
            // Any outcome other than Checked ends the command without a report.
            if (result->outcome != DataCheck::Outcome::Checked)
                return;
            const auto report = makeDataCheckReport(ctx.dm, ctx.session, result);
            printing.print(*report, true, DataCheck::Caption, 1);
        },
        true);
}

} // namespace kzp
