#pragma once

#include <QDate>
#include <QString>

namespace store { class Database; }

namespace kzp {
class TDM;
}

namespace kzp::demo {

// The monthly cycle's part of the demo: the payroll fund's payroll folder with a BAZA.DBF of the
// payroll's own rows (the columns the export writes and a few more a payroll keeps, in CP852), new
// members of the housing fund who have not paid their entry fee yet, and last month's deductions of
// both funds as they were exported or registered, so that this month's list shows what changed.
// The housing fund's last month is registered in its ledger by the program's registration.
void addDemoDeductions(store::Database& db, TDM& dm, const QDate& today);

} // namespace kzp::demo
