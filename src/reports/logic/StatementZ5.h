#pragma once

#include "common/DateTriple.h"

#include <memory>

namespace report { class Report; }

namespace kzp {

class Session;
class TDM;

// Z5, the repayments of one loan: the member and the loan's figures (the old balance taken over
// only for a supplementary loan), one line per repayment, the loan's balance and the sum repaid.
std::unique_ptr<report::Report> makeStatementZ5(TDM& dm, const Session& session, int loanId);

// Z55, one member's contributions and refunds dated from `from` to `to`, both days included (entry
// fees and rows without a date are left out), with the totals of each column.
std::unique_ptr<report::Report> makeStatementZ55(TDM& dm, const Session& session, int memberId, const DateTriple& from,
                                                 const DateTriple& to);

} // namespace kzp
