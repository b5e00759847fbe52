/*
 * Computes each chart account's netted year-end balance in one query. A sub-select sums debits
 * minus credits per account over the year's entries whose document is dated on or before the bound
 * date, and a left join keeps accounts without entries at zero. Each balance is rounded to two
 * places and put on one side only.
 */
#include "cycle/logic/YearEndBalances.h"

#include "common/MoneyRounding.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QDate>

namespace kzp {

QList<YearEndBalance> yearEndBalances(store::Database& db, const QString& fundFolder, int year)
{
    const store::Tables tables(db);
    store::Statement balances = db.prepare(
        QStringLiteral("SELECT k.Id, coalesce(b.saldo, 0) FROM %1 k LEFT JOIN ("
                       "SELECT p.IdKonta AS konto, total(p.KwotaWN) - total(p.KwotaMA) AS saldo "
                       "FROM %2 p JOIN %3 d ON d.ID = p.IdDokumentu WHERE d.DataDokumentu <= ? GROUP BY p.IdKonta"
                       ") b ON b.konto = k.Id ORDER BY k.Id")
            .arg(tables.qualified({db.workDir(), table::Konta}), tables.qualified({fundFolder, dokPozTableName(year)}),
                 tables.qualified({fundFolder, dokTableName(year)})));
    balances.bindText(1, QDate(year, 12, 31).toString(Qt::ISODate));
    QList<YearEndBalance> result;
    while (balances.step()) {
        const double balance = roundMoney(balances.real(1), 2);
        YearEndBalance line;
        line.account = balances.int64(0);
        line.debit = balance > 0 ? balance : 0.0;
        // A zero balance comes here, and adding 0.0 turns the -0.0 from negating it into 0.0; for
        // example -12.5 gives debit 0 and credit 12.5.
        line.credit = balance > 0 ? 0.0 : roundMoney(-balance, 2) + 0.0;
        result.append(line);
    }
    return result;
}

} // namespace kzp
