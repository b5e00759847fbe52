#pragma once

#include <QList>
#include <QString>

namespace store {
class Database;
}

namespace kzp {

// One line of a year's opening balance: an account of the chart and its netted balance at the end
// of the year before, on the debit side when it is above zero, on the credit side otherwise.
struct YearEndBalance {
    qint64 account = 0;
    double debit = 0;
    double credit = 0;
};

// Every account of the chart, in its order, with its balance up to 31 December of `year` in the
// fund's journal of that year: documents of every code and status count, the year's own opening
// balance too; each balance is rounded to the grosz. This is what closing December carries into the
// next year. The fund's tables of the year must exist.
QList<YearEndBalance> yearEndBalances(store::Database& db, const QString& fundFolder, int year);

} // namespace kzp
