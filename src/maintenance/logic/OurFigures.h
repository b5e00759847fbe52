#pragma once

#include "maintenance/logic/LegacyFigures.h"

namespace store {
class Database;
}

namespace kzp {

class Dialogs;

// A fund's control figures read back from its new database through the program's own
// computations: the members' contribution balances and loans' balances of the ledger's calculated
// fields, and every account's turnover and balance of each year as the balances window and the
// statements compute them. `years` are the years whose journal the fund has.
FigureSet ourFigures(store::Database& db, const QString& fundFolder, const QList<int>& years, Dialogs& dialogs);

} // namespace kzp
