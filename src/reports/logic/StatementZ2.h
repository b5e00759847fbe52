#pragma once

#include "reports/logic/StatementSelection.h"

#include <memory>

namespace report { class Report; }

namespace kzp {

class Session;
class TDM;

// Z2, the operations of a month: for every member the entry fee paid in the month, the
// contributions at the month's start, paid, refunded and at its end, and the debt at the start,
// taken, repaid and at the end; the totals and the entry fees of the year so far.
std::unique_ptr<report::Report> makeStatementZ2(TDM& dm, const Session& session, const StatementSelection& selection);

} // namespace kzp
