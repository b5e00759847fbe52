#pragma once

#include <QDate>

namespace store { class Database; }

namespace kzp {
class TDM;
}

namespace kzp::demo {

// The payroll's side of last month for the fund that works with payroll: the installments the
// fund exported are in BAZA.DBF, and the payroll has closed the month, so its LIS and KART files
// are there to import. The payroll withheld a little differently from what was exported (one
// installment not withheld, one cut, an entry fee, an employee the fund does not know), so that
// the reconciliation has differences to show. The fund's last import is the month before.
void addDemoImport(store::Database& db, TDM& dm, const QDate& today);

} // namespace kzp::demo
