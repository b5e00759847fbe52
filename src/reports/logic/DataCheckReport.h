#pragma once

#include "maintenance/logic/DataCheck.h"

#include <memory>

namespace report { class Report; }

namespace kzp {

class Session;
class TDM;

// "Kontrola danych": every finding of a data check on a line of its own (fund, table, row and the
// rule broken), the count at the end or the plain statement that nothing was found, and what
// could not be looked at.
std::unique_ptr<report::Report> makeDataCheckReport(TDM& dm, const Session& session,
                                                    std::shared_ptr<const DataCheck::Result> result);

// The fund as a finding names it: "3 KZP Zakład", or "Katalog roboczy".
QString findingFund(const CheckFinding& finding);

} // namespace kzp
