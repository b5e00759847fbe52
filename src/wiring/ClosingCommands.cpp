/*
 * Registers month closing, its cancelling, the balances window and the accounting statements on
 * the main window. One statements opener is built and copied into the F1–F3 commands, the balances
 * window's print action and the journal's print action. All of them therefore hand the same
 * StatementChoices object to the statements window. Closing and cancelling use one closing window
 * in two modes. Statements default to the session's processing month as it stands when a command
 * runs.
 */
#include "wiring/ClosingCommands.h"

#include "accounting/TFDokumentyKsiegowe.h"
#include "accounting/TFSaldaKont.h"
#include "accounting/TFZestawieniaFK.h"
#include "app/TFGlowny.h"
#include "cycle/TFZamkniecie.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "report/Report.h"
#include "reports/ReportPrinting.h"

#include <memory>

namespace kzp {

namespace {

// Opens the accounting statements window on statement 0..2 with the month chosen.
std::function<void(QWidget*, int, int)> statementsOpener(RuleContext& ctx, ReportPrinting& printing)
{
    // The choices are held in a shared_ptr captured by the returned function. They outlive this
    // call and are shared by every copy of the opener.
    auto choices = std::make_shared<StatementChoices>();
    return [&ctx, &printing, choices](QWidget* parent, int statement, int month) {
        TFZestawieniaFK window(
            ctx, *choices,
            [&printing](report::Report& report, bool preview, const QString& title, int mode) {
                // The title and print mode come from the statements window and are passed to the
                // print routine unchanged.
                printing.print(report, preview, title, mode);
            },
            parent);
        window.showWindow(statement, month);
    };
}

} // namespace

void wireClosingCommands(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing)
{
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

    const auto statements = statementsOpener(ctx, printing);
    // F1, F2 and F3 open statements 0, 1 and 2 respectively.
    const std::pair<Command, int> items[] = {{Command::F1, 0}, {Command::F2, 1}, {Command::F3, 2}};
    for (const auto& [command, statement] : items)
        mainWindow.setOpener(
            command,
            [&mainWindow, &ctx, statements, statement = statement] {
                // The month is read each time the command runs, so a processing date changed after
                // wiring is picked up.
                statements(&mainWindow, statement, ctx.session.processingDate.month);
            },
            true);
    mainWindow.setOpener(
        Command::SaldaObroty,
        [&mainWindow, &ctx, statements] {
            TFSaldaKont window(ctx, &mainWindow);
            // The balances window prints statement 0 for the month it passes in, with itself as
            // the statements window's parent.
            window.setPrintHandler([&window, statements](int month) { statements(&window, 0, month); });
            window.showWindow();
        },
        true);
    // The journal of documents with its "Drukuj" leading to the statements.
    mainWindow.setOpener(
        Command::DokumentyKsiegowe,
        [&mainWindow, &ctx, statements] {
            // Here the journal window gets a print handler. The handler opens statement 0 for the
            // current processing month, over the journal.
            TFDokumentyKsiegowe window(ctx, &mainWindow);
            window.setPrintHandler(
                [&window, &ctx, statements] { statements(&window, 0, ctx.session.processingDate.month); });
            window.showForFund();
        },
        true);
}

} // namespace kzp
