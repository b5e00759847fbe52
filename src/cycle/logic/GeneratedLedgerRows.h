#pragma once

#include <QString>

namespace kzp {

class TDM;

// The ledger rows that registering a month's deductions writes: contributions, entry fees and
// repayments with status "Z" and the document "Generowane", dated in that month. Removing them
// undoes a registration and nothing else: rows the clerk or the initial generation wrote with
// status "Z" stay. The removal bypasses the ledger's record rules and runs inside the caller's
// transaction.
namespace generatedLedgerRows {

inline const QString DocumentNumber = QStringLiteral("Generowane");
inline const QString Status = QStringLiteral("Z");

// Removes the month's rows from the contributions and repayments tables; answers how many.
int remove(TDM& dm, int year, int month);

} // namespace generatedLedgerRows
} // namespace kzp
