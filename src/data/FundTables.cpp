/*
 * Makes the tables of a fund folder through store::Tables, creating each table only when it does
 * not exist. Paths are resolved against the database's working directory and cleaned. folderPath
 * also makes the folder, while the other methods only resolve the path. Before a transaction
 * starts, one table of the folder is passed to Tables::qualified, as the inline comments require.
 * The creations then run in one store::Transaction, and commit is reached only when no step threw.
 */
#include "data/FundTables.h"

#include "data/Catalogue.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <QDir>

namespace kzp {

namespace {

// Returns true only when this call made the table; an existing table is left as it is, whatever
// its structure.
bool createMissing(store::Database& db, const store::TableRef& ref, const store::TableStructure& structure)
{
    store::Tables tables(db);
    if (tables.exists(ref))
        return false;
    tables.create(ref, structure);
    return true;
}

} // namespace

QString FundTables::folderPath(const QString& folder) const
{
    // For example, a working directory /data with folder "12" gives /data/12; an absolute folder
    // is kept as given.
    const QString path = QDir::cleanPath(QDir(m_db.workDir()).absoluteFilePath(folder));
    // mkpath also returns true for a folder that already exists, so only a failure to make it
    // throws, with code 1.
    if (!QDir().mkpath(path))
        throw store::StoreError(1, QString("Błąd generowania katalogu: %1").arg(path));
    return path;
}

void FundTables::createFundTables(const QString& folder) const
{
    const QString path = folderPath(folder);
    store::Tables(m_db).qualified({path, table::Czlonkowie}); // attach before the transaction begins
    store::Transaction tx(m_db);
    // Missing tables are made; existing ones are not given missing fields or indexes here, which
    // is what bringUpToDate does.
    for (const auto& [name, structure] : Catalogue::fundBaseTables())
        createMissing(m_db, {path, name}, structure);
    tx.commit();
}

bool FundTables::bringUpToDate(const QString& folder) const
{
    const QString path = QDir::cleanPath(QDir(m_db.workDir()).absoluteFilePath(folder));
    const store::Tables tables(m_db);
    tables.qualified({path, table::Czlonkowie}); // attach before the transaction begins
    // Nothing is written, not even a transaction begun, when nothing is missing: a fund on a
    // read-only medium can still be looked at.
    bool missing = false;
    // Once missing is true, the || skips the remaining lacksAnyOf calls.
    for (const auto& [name, structure] : Catalogue::fundBaseTables())
        missing = missing || tables.lacksAnyOf({path, name}, structure);
    if (!missing)
        return false;
    bool changed = false;
    store::Transaction tx(m_db);
    for (const auto& [name, structure] : Catalogue::fundBaseTables()) {
        const store::TableRef ref{path, name};
        // A table just made already has its catalogue structure, so columns and indexes are
        // checked only on tables that existed.
        if (createMissing(m_db, ref, structure)) {
            changed = true;
            continue;
        }
        // changed sits on the right of ||, so both add calls run even after an earlier change was
        // found.
        changed = tables.addMissingColumns(ref, structure) || changed;
        changed = tables.addMissingIndexes(ref, structure) || changed;
    }
    tx.commit();
    return changed;
}

QString FundTables::firstMissingBaseTable(const QString& folder) const
{
    const QString path = QDir::cleanPath(QDir(m_db.workDir()).absoluteFilePath(folder));
    const store::Tables tables(m_db);
    // The order is fixed, so the missing table that gets named is always the same one for the same
    // folder.
    for (const QString& name : {table::OperacjeKonta, table::Czlonkowie, table::Pozyczki, table::Wplaty, table::Raty})
        if (!tables.exists({path, name}))
            return name;
    return QString();
}

bool FundTables::yearTablesExist(const QString& folder, int year) const
{
    const QString path = QDir::cleanPath(QDir(m_db.workDir()).absoluteFilePath(folder));
    // Only the documents table is checked; the entries table is not looked at.
    return store::Tables(m_db).exists({path, dokTableName(year)});
}

bool FundTables::ensureYearTables(const QString& folder, int year) const
{
    const QString path = folderPath(folder);
    const store::Tables tables(m_db);
    tables.qualified({path, dokTableName(year)});
    // Both there: nothing is written (a fund on a read-only medium can still be looked at).
    if (tables.exists({path, dokTableName(year)}) && tables.exists({path, dokPozTableName(year)}))
        return false;
    store::Transaction tx(m_db);
    // Both creations share one transaction; commit is reached only when neither throws.
    const bool documents = createMissing(m_db, {path, dokTableName(year)}, Catalogue::dokumenty());
    const bool entries = createMissing(m_db, {path, dokPozTableName(year)}, Catalogue::dokPozycje());
    tx.commit();
    return documents || entries;
}

bool FundTables::ensureMonthTable(const QString& folder, int year, int month) const
{
    const QString path = folderPath(folder);
    // A single table, made without a transaction.
    return createMissing(m_db, {path, potrTableName(year, month)}, Catalogue::potracenia());
}

void FundTables::ensureMonthTables(const QString& folder, int year, int month) const
{
    ensureMonthTable(folder, year, month);
    // Both results are ignored, so the caller does not learn whether anything was made.
    const YearMonth before = previousMonth(year, month);
    ensureMonthTable(folder, before.year, before.month);
}

} // namespace kzp
