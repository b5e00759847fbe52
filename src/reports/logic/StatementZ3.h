#pragma once

#include "reports/logic/StatementSelection.h"

#include <QString>

#include <memory>

namespace report { class Report; }

namespace kzp {

class Session;
class TDM;

// Z3, the payments of a period: under every member with a qualifying payment his contribution rows
// on the left and his repayments on the right, one line each, and the totals by kind. A payment
// qualifies when it is dated inside the period and passes the payment filter; a transfer into a
// supplementary loan ("U") never does.
std::unique_ptr<report::Report> makeStatementZ3(TDM& dm, const Session& session, const StatementSelection& selection);

// The filter as the heading names it: "wszystkie", "(tylko generowane automatem(Z))", ...
QString paymentFilterText(StatementSelection::Payments payments);

} // namespace kzp
