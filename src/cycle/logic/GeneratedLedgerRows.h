#pragma once

#include <QString>

namespace kzp {

class TDM;

// The ledger rows that registering a month's deductions writes: contributions, entry fees and
// repayments with status "Z", dated in that month, written with the document "Generowane". The
// clerk may change a registered row's document number in the member card, so a registration's
// rows are known by their status alone: removing them takes every "Z" row of the month except the
// initial generation's ("Inicjacja"), which no registration wrote. The removal bypasses the
// ledger's record rules and runs inside the caller's transaction.
namespace generatedLedgerRows {

inline const QString DocumentNumber = QStringLiteral("Generowane");
inline const QString Status = QStringLiteral("Z");

// Removes the month's rows from the contributions and repayments tables; answers how many.
int remove(TDM& dm, int year, int month);

} // namespace generatedLedgerRows
} // namespace kzp
