#pragma once

#include <QDate>
#include <QString>

namespace store {
class Database;
}

namespace kzp::demo {

// The accounting side of the demo working directory: a small chart of accounts of an employee
// fund, document codes beside the automatic one, for every fund an operation map that posts each
// operation on both sides, and in the journal of the last month's year a few hand documents, one
// of them locked. Posting the last month automatically then gives a balanced document.
void addDemoAccounting(store::Database& db, const QDate& today);

} // namespace kzp::demo
