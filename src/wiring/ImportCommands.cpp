/*
 * Connects the payroll import and the reconciliation of deductions with payroll. The import opener
 * first opens the fund, then the import window, whose after-import callback previews the
 * reconciliation. The worksheet gains a button that previews the same reconciliation for the
 * fund's last import month. Both paths end in previewPayrollReconciliation, which computes the
 * data once and previews it as a statement with mode 1.
 */
#include "wiring/ImportCommands.h"

#include "app/TFGlowny.h"
#include "common/Dialogs.h"
#include "cycle/TFImport.h"
#include "cycle/TFPotraceniaDoPlac.h"
#include "cycle/logic/DeductionMonth.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/FundOpening.h"
#include "data/RuleContext.h"
#include "report/Report.h"
#include "reports/ReportPrinting.h"
#include "reports/logic/PayrollReconciliation.h"
#include "widgets/CommandBoundary.h"

#include <QBoxLayout>
#include <QPushButton>

namespace kzp {

void previewPayrollReconciliation(RuleContext& ctx, ReportPrinting& printing, int year, int month)
{
    auto data = std::make_shared<const Reconciliation>(reconcilePayroll(ctx.dm, ctx.session, year, month));
    const auto statement = makePayrollReconciliation(ctx.dm, ctx.session, data);
    printing.print(*statement, true, QString(), 1);
}

namespace {

// Searches nested layouts depth-first for the one that directly holds the widget. It returns null
// if the widget is absent, or if the holding layout is not a box layout.
QBoxLayout* layoutHolding(QLayout* layout, QWidget* widget)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout*>(layout);
    // itemAt(i)->layout() is null for widget and spacer items. The null check at the top of the
    // recursion ends those branches.
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* found = layoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

} // namespace

void addReconciliationButton(TFPotraceniaDoPlac& worksheet, RuleContext& ctx, ReportPrinting& printing)
{
    auto* list = worksheet.findChild<QPushButton*>(QStringLiteral("BBZ5"));
    QBoxLayout* row = list ? layoutHolding(worksheet.layout(), list) : nullptr;
    // Without the BBZ5 button, or without a box layout holding it, the worksheet is left
    // unchanged.
    if (!row)
        return;
    auto* button = new QPushButton(QStringLiteral("Uzgodnienie z PŁAC"), &worksheet);
    button->setObjectName(QStringLiteral("BBUzgodnienie"));
    button->setToolTip(QStringLiteral("Uzgodnienie potrąceń z płacami: raty wysłane do PŁAC a potrącone, składki i wpisowe "
                                      "(ostatni import)"));
    button->setAutoDefault(false);
    // The button is enabled from the fund's CzyPlace flag once, when added. A later change to the
    // flag does not update it.
    button->setEnabled(ctx.dm.TKasy.field("CzyPlace").asBool());
    // The button goes just after the list button, at the list button's index plus 1.
    row->insertWidget(row->indexOf(list) + 1, button);
    QObject::connect(button, &QPushButton::clicked, &worksheet, [&ctx, &printing] {
        widgets::runCommand(ctx.dialogs, [&] {
            int year = ctx.dm.TKasy.field("RokImportu").asInt();
            int month = ctx.dm.TKasy.field("McImportu").asInt();
            // A year before 1998 or a month outside 1..12 falls back to the session's deduction
            // month. For example, RokImportu 0 with McImportu 5 uses the processing month instead.
            if (year < 1998 || month < 1 || month > 12) {
                const DeductionMonth processing = DeductionMonth::of(ctx.session);
                year = processing.year;
                month = processing.month;
            }
            previewPayrollReconciliation(ctx, printing, year, month);
        });
    });
}

void wireImportCommands(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing)
{
    mainWindow.setOpener(
        Command::PotraceniaZPlac,
        [&mainWindow, &ctx, &printing] {
            // If the fund cannot be opened, an error is shown and the import window never opens.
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
