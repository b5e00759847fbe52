/*
 * Connects the statement selection windows to the main window and to the member card. Every window
 * is created on the stack over its parent. Each prints through printerOf, which forwards to the
 * shared print routine.
 */
#include "wiring/StatementCommands.h"

#include "app/TFGlowny.h"
#include "data/RuleContext.h"
#include "ledger/TFCzlonkowie.h"
#include "reports/ReportPrinting.h"
#include "reports/TFZestawienia.h"
#include "reports/TFZestawieniaSplat.h"

namespace kzp {

namespace {

MemberStatementChoice::Printer printerOf(ReportPrinting& printing)
{
    // Selection windows print with mode 1 and no title of their own.
    return [&printing](report::Report& report, bool preview) { printing.print(report, preview, QString(), 1); };
}

} // namespace

void wireStatementCommands(TFGlowny& mainWindow, RuleContext& ctx, ReportPrinting& printing)
{
    // Each of these commands opens the same selection window, differing only in its statement
    // number.
    const std::pair<Command, int> statements[] = {
        {Command::Z1, 1}, {Command::Z2, 2}, {Command::Z3, 3}, {Command::Z4, 4}, {Command::Z7, 7}};
    // number is captured by value, so each opener keeps its own statement number after the loop
    // ends.
    for (const auto& [command, number] : statements)
        mainWindow.setOpener(
            command,
            [&mainWindow, &ctx, &printing, number] {
                TFZestawienia window(ctx, printerOf(printing), &mainWindow);
                window.showFor(number);
            },
            true);
}

void attachMemberStatements(TFCzlonkowie& card, RuleContext& ctx, ReportPrinting& printing)
{
    // The first opener opens the general statements window and the second the repayment statements
    // window, both over the card.
    card.setStatementOpeners(
        [&card, &ctx, &printing](int number) {
            TFZestawienia window(ctx, printerOf(printing), &card);
            window.showFor(number);
        },
        [&card, &ctx, &printing](int number) {
            TFZestawieniaSplat window(ctx, printerOf(printing), &card);
            window.showFor(number);
        });
}

} // namespace kzp
