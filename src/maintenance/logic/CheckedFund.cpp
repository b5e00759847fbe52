#include "maintenance/logic/CheckedFund.h"

#include "store/Database.h"
#include "store/Tables.h"

namespace kzp {

QString CheckedFund::qualified(const QString& table) const
{
    // The fund's database is attached before any family runs, so nothing is made here.
    return db.schemaFor(folder, false) + QLatin1Char('.') + store::quoteIdentifier(table);
}

bool CheckedFund::hasTable(const QString& table) const
{
    return store::Tables(db).exists({folder, table});
}

} // namespace kzp
