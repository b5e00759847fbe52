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
// With selection.sixPerPage six go on a page (with the leaving date); otherwise each member gets
// one page with two copies. Who gets one: see confirmationDue.
std::unique_ptr<report::Report> makeConfirmationZ7(TDM& dm, const Session& session, const StatementSelection& selection);

// Does this member get a confirmation? Whoever still holds contributions or owes on a loan gets
// one, also after leaving the fund. Without balances: in the six-per-page layout only a member who
// left on or after the month's first day (to confirm he is settled); one per page, every member
// still in the fund on the month's first day.
bool confirmationDue(bool sixPerPage, const QDate& left, const DateTriple& periodStart, double contributions,
                     double debt);

} // namespace kzp
