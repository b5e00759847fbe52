/*
 * Answers per-document questions with two SQL statements that are kept prepared. The sums query
 * also returns the entry count, which hasEntries reuses; the max(Lp) query serves highestLp.
 * prepared recompiles a statement whenever TDokPoz points at a different schema-qualified table,
 * so a change of year or fund needs no call here. While the table is missing, every query returns
 * its empty result.
 */
#include "data/DocumentTotals.h"

#include "data/TDM.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

namespace kzp {

struct DocumentTotals::Query {
    // preparedFor records which qualified table the statement was compiled for; statement stays
    // null when that table does not exist.
    QString sql; // %1 stands for the schema-qualified entries table
    QString preparedFor;
    std::unique_ptr<store::Statement> statement;
};

DocumentTotals::DocumentTotals(TDM& dm) : m_dm(dm), m_sums(std::make_unique<Query>()), m_highestLp(std::make_unique<Query>())
{
    // count(*) is column 2, which hasEntries reads.
    m_sums->sql = "SELECT total(\"KwotaWN\"), total(\"KwotaMA\"), count(*) FROM %1 WHERE \"IdDokumentu\" = ?";
    m_highestLp->sql = "SELECT max(\"Lp\") FROM %1 WHERE \"IdDokumentu\" = ?";
}

DocumentTotals::~DocumentTotals() = default;

DocumentTotals::Query& DocumentTotals::prepared(Query& query)
{
    store::Database& db = m_dm.database();
    const store::TableRef& table = m_dm.TDokPoz.table();
    const QString schema = db.schemaFor(table.folder, false);
    const QString qualified = schema.isEmpty() ? QString() : schema + '.' + store::quoteIdentifier(table.name);
    // A missing table leaves statement null, so each later call checks for the table again and
    // prepares the statement once it appears.
    if (query.preparedFor != qualified || !query.statement) {
        query.statement.reset();
        query.preparedFor = qualified;
        if (!qualified.isEmpty() && store::Tables(db).exists(table))
            query.statement = std::make_unique<store::Statement>(db.prepare(query.sql.arg(qualified)));
    }
    return query;
}

DocumentTotals::Sums DocumentTotals::sums(int documentId)
{
    Sums result;
    store::Statement* q = prepared(*m_sums).statement.get();
    if (!q)
        return result;
    // The reset before binding clears any earlier run; the reset after it leaves the statement
    // idle between calls.
    q->reset();
    q->bindInt(1, documentId);
    if (q->step()) {
        result.wn = q->real(0);
        result.ma = q->real(1);
    }
    q->reset();
    return result;
}

int DocumentTotals::highestLp(int documentId)
{
    store::Statement* q = prepared(*m_highestLp).statement.get();
    if (!q)
        return 0;
    q->reset();
    q->bindInt(1, documentId);
    // max() of no rows gives NULL, which becomes 0 here.
    const int lp = q->step() && !q->isNull(0) ? int(q->int64(0)) : 0;
    q->reset();
    return lp;
}

bool DocumentTotals::hasEntries(int documentId)
{
    store::Statement* q = prepared(*m_sums).statement.get();
    if (!q)
        return false;
    q->reset();
    q->bindInt(1, documentId);
    const bool any = q->step() && q->int64(2) > 0;
    q->reset();
    return any;
}

} // namespace kzp
