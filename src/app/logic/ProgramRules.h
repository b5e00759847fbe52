#pragma once

#include "data/AccountingRules.h"
#include "data/LedgerRules.h"

#include <memory>

namespace kzp {

struct RuleContext;

// The record rules of the data module that every run of the program hangs on its cursors, with
// windows or without: the fund register, users, departments, the HR register look-up, the
// settling of an interrupted payroll export or transfer file, the ledger and the accounting. The two rule objects returned
// must live as long as the data module.
struct ProgramRules {
    std::unique_ptr<LedgerRules> ledger;
    std::unique_ptr<AccountingRules> accounting;

    static ProgramRules install(RuleContext& ctx);
};

} // namespace kzp
