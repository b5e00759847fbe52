/*
 * Sums Kwota per operation code of a month's deductions table into three totals with one grouped
 * query, returning zeros for a null or missing table.
 */
#include "cycle/logic/DeductionTotals.h"

#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

namespace kzp {

DeductionTotals DeductionTotals::of(store::Database& db, const store::TableRef& table)
{
    DeductionTotals t;
    const store::Tables tables(db);
    if (table.isNull() || !tables.exists(table))
        return t;
    store::Statement q = db.prepare(QStringLiteral("SELECT \"Operacja\", total(\"Kwota\") FROM %1 "
                                                   "WHERE \"Operacja\" IN ('10','20','30') GROUP BY \"Operacja\"")
                                        .arg(tables.qualified(table)));
    while (q.step()) {
        const QString operation = q.text(0);
        const double amount = q.real(1);
        // The WHERE clause admits only 10, 20 and 30, so the final branch is 30; a code with no
        // rows leaves its total at zero.
        if (operation == QLatin1String("10"))
            t.entryFees = amount;
        else if (operation == QLatin1String("20"))
            t.contributions = amount;
        else
            t.installments = amount;
    }
    return t;
}

} // namespace kzp
