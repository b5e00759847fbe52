#pragma once

#include "reports/logic/StatementSelection.h"

#include <memory>

namespace report { class Report; }

namespace kzp {

class Session;
class TDM;

// Z4, the loans granted in a month: every member with a loan dated in the month, one line per such
// loan with its amount, interest, total, installments and the fund's special installment (the first
// or the last, as the fund sets it), a supplementary loan marked as such; the totals of every loan
// listed.
std::unique_ptr<report::Report> makeStatementZ4(TDM& dm, const Session& session, const StatementSelection& selection);

} // namespace kzp
