#pragma once

#include "maintenance/logic/TakeoverResult.h"

#include <QDate>

#include <memory>

namespace report { class Report; }

namespace kzp {

// "Raport przeniesienia danych": the outcome of a takeover, for every table of the previous program
// its rows read, written and refused, every refused row with its table, row and reason, and for
// every fund its control figures from the Paradox tables and from ours side by side, with each
// difference marked.
std::unique_ptr<report::Report> makeTakeoverReport(const TakeoverResult& result, const QString& paradoxFolder,
                                                   const QDate& printed);

} // namespace kzp
