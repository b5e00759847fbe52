#pragma once

#include "maintenance/logic/CheckFinding.h"

#include <QStringList>
#include <functional>

namespace kzp {

struct RuleContext;

// The consistency check of the whole working directory: the databases of the working directory
// and of every fund in the register (readable, ours, passing SQLite's integrity check), then in
// every fund the member ledger, the closed months, the accounting journal and its opening
// balances, and the installments handed to payroll. Each family of rules lives in its own file.
//
// The check only reads. It works on a connection of its own over the working directory that SQLite
// forbids to write (query_only), with the data module's machinery pointed at one fund after
// another, so the program's open fund and its cursors are left alone and nothing, not even a
// database's mark, is written; the integrity of the files is read on read-only connections of a
// thread of its own. It needs the administrator's right.
class DataCheck {
public:
    static inline const QString Caption = QStringLiteral("Kontrola danych");
    static inline const QString UsersCaption = QStringLiteral("Kontrola użytkowników.");
    static inline const QString NoFindings = QStringLiteral("Nie stwierdzono niezgodności w danych.");

    enum class Outcome { NoRight, Checked };

    struct Result {
        Outcome outcome = Outcome::NoRight;
        CheckFindings findings; // empty: the data is consistent
        int funds = 0;          // funds of the register looked at
        // What could not be looked at and why, one sentence each (a payroll file out of reach).
        QStringList notChecked;
    };

    // Before each step: `done` of `total` steps, and what comes now.
    using Progress = std::function<void(int done, int total, const QString& what)>;

    explicit DataCheck(RuleContext& ctx) : m_ctx(ctx) {}

    // Refuses (and tells) a user without the administrator's right; otherwise checks everything.
    Result run(const Progress& progress = {});

    // The working directory `workDir` alone, without the right or any window (for the command line
    // and the tests; the caller has checked the right).
    static Result check(const QString& workDir, const Progress& progress = {});

private:
    RuleContext& m_ctx;
};

} // namespace kzp
