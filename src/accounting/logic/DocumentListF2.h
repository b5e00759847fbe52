#pragma once

#include "accounting/logic/AccountStatementSelection.h"

#include <memory>

namespace report {
class Report;
}

namespace kzp {

class Session;
class TDM;

// "Zestawienie dokumentów" (F2, portrait): the documents of the open fund's year dated in the
// chosen month, or the one chosen document, in journal order, each with its running number and
// totals and its entries below it; then the debit and credit totals and "Koniec".
std::unique_ptr<report::Report> makeDocumentListF2(TDM& dm, const Session& session, const AccountStatementSelection& selection);

} // namespace kzp
