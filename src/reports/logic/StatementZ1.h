#pragma once

#include "reports/logic/StatementSelection.h"

#include <memory>

namespace report { class Report; }

namespace kzp {

class Session;
class TDM;

// Z1, the members' balances at the end of a month: the entry fees of the year, the contributions
// gathered and the loan balance of every member, a "*" beside members with a loan repaid beyond its
// total, and the totals.
std::unique_ptr<report::Report> makeStatementZ1(TDM& dm, const Session& session, const StatementSelection& selection);

} // namespace kzp
