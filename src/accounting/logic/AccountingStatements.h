#pragma once

#include "accounting/logic/AccountStatementSelection.h"

#include <QString>
#include <functional>

namespace report {
class Report;
}

namespace kzp {

struct RuleContext;

// Starting the accounting statements F1 (0), F2 (1) and F3 (2) for a selection: builds the
// statement and hands it to the print routine with the preview or printer flag, keeping the
// processing date as it was whatever happens.
class AccountingStatements {
public:
    static inline const QString UnknownStatement = QStringLiteral("Nieznany rodzaj wydruku !!!");
    static inline const QString Caption = QStringLiteral("Kontrola generowania wydruku.");

    // Receives the statement, the preview flag, the (empty) title and the print mode 1.
    using PrintFunction = std::function<void(report::Report&, bool preview, const QString& title, int mode)>;

    AccountingStatements(RuleContext& ctx, PrintFunction print) : m_ctx(ctx), m_print(std::move(print)) {}

    // False, with the message, for a statement number other than 0, 1 or 2.
    bool checkStatement(int statement);

    // The period F3 starts from 1 January; the others from the month's first day.
    void start(int statement, const AccountStatementSelection& selection, bool preview);

private:
    RuleContext& m_ctx;
    PrintFunction m_print;
};

} // namespace kzp
