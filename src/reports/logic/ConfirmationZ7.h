#pragma once

#include "reports/logic/StatementSelection.h"

#include <QDate>
#include <QString>

#include <memory>

namespace report { class Report; }

namespace kzp {

class Session;
class TDM;

// Z7, the balance confirmations sent to the members: the contributions gathered and the loan debt
// on the last day of the month, with the texts, date and signature of the confirmation texts.
// With selection.sixPerPage six go on a page and only members whose balances are not both zero, or
// who left the fund on or after the month's first day, get one (with the leaving date); otherwise
// every member gets one page with two copies.
std::unique_ptr<report::Report> makeConfirmationZ7(TDM& dm, const Session& session, const StatementSelection& selection);

// The six-per-page rule: does this member get a confirmation?
bool confirmationDue(const QDate& left, const DateTriple& periodStart, double contributions, double debt);

} // namespace kzp
