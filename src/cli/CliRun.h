#pragma once

#include "cli/CliOptions.h"

#include <QDate>
#include <QJsonObject>
#include <functional>

namespace kzp {
class DeductionsWorksheet;
struct RuleContext;
}

namespace kzp::cli {

class CliDialogs;

// What a command works with: the program's data module and session with the user logged in and
// the processing date set, the messages, the command line, and the result it fills.
class CliRun {
public:
    CliRun(RuleContext& ctx, CliDialogs& dialogs, const CliOptions& options)
        : ctx(ctx), dialogs(dialogs), options(options) {}

    RuleContext& ctx;
    CliDialogs& dialogs;
    const CliOptions& options;
    QJsonObject result;

    // Puts the fund register on the fund of --kasa. False, with a message, when there is none.
    bool selectFund();
    // The fund of --kasa opened for the processing date, as the main window opens the selected
    // fund before a command: rights, tables, cursors. False when refused (the user has been told).
    bool openFund();

    // The fund opened, then `work` with the month's deductions worksheet open (its record rules
    // installed), as the worksheet's buttons run it. False when the fund was refused.
    bool inWorksheet(const std::function<void(DeductionsWorksheet&)>& work);

    // The processing date (the last day of --miesiac, or today).
    QDate processingDate() const;

    // A refusal the program's own operations do not word: a message and ExitRefused.
    int refuse(const QString& text, const QString& caption = QStringLiteral("kzp-cli"));
    // Exit code of an operation that answered whether it was done.
    int outcome(bool done) const;
};

} // namespace kzp::cli
