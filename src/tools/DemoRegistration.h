#pragma once

#include <QDate>
#include <QString>

namespace kzp {
class TDM;
}

namespace kzp::demo {

// Registers a month's deductions in the ledger of the fund TDM's funds cursor stands on, through the
// program's own registration, as a clerk with every right whose processing date lies in that month.
// The fund's registered month (RokImportu/McImportu) follows, so registering the month again asks
// first and replaces the rows.
void registerDemoMonth(TDM& dm, const QString& fundFolder, const QDate& month);

} // namespace kzp::demo
