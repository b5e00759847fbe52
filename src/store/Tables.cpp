/*
 * Creates, checks, copies, drops and reads back tables through SQL, with schema names taken from
 * Database::schemaFor and writes grouped in Transactions. A structure's field types are written as
 * declared column types that parseField turns back into the same FieldType. Its indexes are named
 * by table and by position ("<table>__ix<n>"), and this is how lackingOf tells the program's own
 * indexes apart and structure() puts them back in order. lackingOf compares an existing table with
 * a structure by reading only, and the add and lacks methods act on what it finds.
 */
#include "store/Tables.h"

#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace store {

namespace {

// The first word keeps the program's kind and the rest fixes SQLite's affinity: "MONEY REAL" has
// REAL affinity, "DATE TEXT" has TEXT and "BOOLEAN INTEGER" has INTEGER.
QString declaredType(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::AutoInc: return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case FieldType::Integer: return "INTEGER";
    case FieldType::Smallint: return "SMALLINT";
    case FieldType::String: return QString("VARCHAR(%1)").arg(f.size);
    case FieldType::Money: return "MONEY REAL";
    case FieldType::Float: return "FLOAT";
    case FieldType::Date: return "DATE TEXT";
    case FieldType::Boolean: return "BOOLEAN INTEGER";
    case FieldType::Memo: return "MEMO TEXT";
    }
    return "TEXT";
}

FieldDef parseField(const QString& name, const QString& declared, bool primaryKey)
{
    // The comparison is made in upper case, so a type read back in another case still maps to the
    // same field.
    const QString t = declared.toUpper();
    FieldDef f{name, FieldType::Integer, 0};
    static const QRegularExpression varchar("^VARCHAR\\((\\d+)\\)$");
    if (const auto m = varchar.match(t); m.hasMatch()) {
        f.type = FieldType::String;
        f.size = m.captured(1).toInt();
    } else if (t == "INTEGER" && primaryKey) {
        f.type = FieldType::AutoInc;
    } else if (t == "INTEGER") {
        f.type = FieldType::Integer;
    } else if (t == "SMALLINT") {
        f.type = FieldType::Smallint;
    } else if (t == "MONEY REAL") {
        f.type = FieldType::Money;
    } else if (t == "FLOAT") {
        f.type = FieldType::Float;
    } else if (t == "DATE TEXT") {
        f.type = FieldType::Date;
    } else if (t == "BOOLEAN INTEGER") {
        f.type = FieldType::Boolean;
    } else if (t == "MEMO TEXT") {
        f.type = FieldType::Memo;
    } else {
        // A type that is not recognised reads back as Memo.
        f.type = FieldType::Memo;
    }
    return f;
}

// The name of the table's index that stands at `number` (from 1) in its structure.
QString indexName(const TableRef& table, int number)
{
    // For example, table "Accounts" and number 2 give "accounts__ix2".
    return QString("%1__ix%2").arg(table.name.toLower()).arg(number);
}

} // namespace

QString Tables::qualified(const TableRef& table) const
{
    return m_db.schemaFor(table.folder) + '.' + quoteIdentifier(table.name);
}

bool Tables::exists(const TableRef& table) const
{
    const QString schema = m_db.schemaFor(table.folder, false);
    // An empty schema means the folder has no database, so the table is treated as missing and no
    // file is created.
    if (schema.isEmpty())
        return false;
    Statement q = m_db.prepare("SELECT 1 FROM " + schema +
                               ".sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
    q.bindText(1, table.name);
    return q.step();
}

namespace {

QString createIndexSql(const QString& schema, const TableRef& table, const IndexDef& index, int number)
{
    QStringList cols;
    for (const QString& field : index.fields)
        cols << quoteIdentifier(field);
    // The schema goes on the index name and not on the table name, as CREATE INDEX requires; the
    // table is taken from that same schema.
    QString sql = QString("CREATE %1INDEX %2.%3 ON %4 (%5)")
                      .arg(index.unique ? "UNIQUE " : "", schema, quoteIdentifier(indexName(table, number)),
                           quoteIdentifier(table.name), cols.join(", "));
    if (!index.where.isEmpty())
        sql += " WHERE " + index.where;
    return sql;
}

} // namespace

void Tables::create(const TableRef& table, const TableStructure& structure) const
{
    // An empty structure is refused before anything is written.
    if (structure.fields.isEmpty())
        throw StoreError(1, QString("Tabela %1 nie ma pól").arg(table.name));
    const QString name = qualified(table);
    QStringList columns;
    for (const FieldDef& f : structure.fields)
        columns << quoteIdentifier(f.name) + ' ' + declaredType(f);
    // The table and its indexes are made in one transaction, so a failing index leaves no
    // half-made table behind.
    Transaction tx(m_db);
    m_db.exec(QString("CREATE TABLE %1 (%2)").arg(name, columns.join(", ")));
    const QString schema = m_db.schemaFor(table.folder);
    int number = 0;
    // Numbers start at 1 and follow the structure's order, as they do in lackingOf.
    for (const IndexDef& index : structure.indexes)
        m_db.exec(createIndexSql(schema, table, index, ++number));
    tx.commit();
    m_db.noteWrite();
}

namespace {

// What an existing table lacks of a structure: SQL that adds each missing field and each missing
// index, read without writing. An index of ours whose definition is no longer the structure's
// (made by an earlier version of it) is dropped and made again; one numbered beyond the
// structure's indexes is dropped.
struct Lacking {
    QStringList columns;
    QStringList indexes; // the drops first, then the creations
    QString key; // a missing AutoInc field, which cannot be added to a table that has rows
};

// The definition of an index as SQLite keeps it: the statement without the schema before its name.
QString storedDefinition(const QString& schema, const QString& createSql)
{
    // For example, with schema main, ' main."t__ix1"' becomes ' "t__ix1"'; the copy is needed
    // because replace changes the string it is called on.
    QString sql = createSql;
    return sql.replace(" " + schema + ".\"", " \"");
}

Lacking lackingOf(Database& db, const QString& schema, const TableRef& table, const TableStructure& structure)
{
    Lacking lacking;
    QSet<QString> present;
    {
        // Column 1 of table_info is the name; names are lowercased so fields are matched without
        // regard to case.
        Statement info = db.prepare(QString("PRAGMA %1.table_info(%2)").arg(schema, quoteIdentifier(table.name)));
        while (info.step())
            present.insert(info.text(1).toLower());
    }
    for (const FieldDef& f : structure.fields) {
        if (present.contains(f.name.toLower()))
            continue;
        if (f.type == FieldType::AutoInc) {
            // The field is recorded instead of added; when more than one key field is missing,
            // only the last is kept.
            lacking.key = f.name;
            continue;
        }
        lacking.columns << QString("ALTER TABLE %1.%2 ADD COLUMN %3 %4")
                               .arg(schema, quoteIdentifier(table.name), quoteIdentifier(f.name), declaredType(f));
    }
    QHash<QString, QString> ours; // name -> definition, of the indexes named as ours
    {
        Statement known = db.prepare("SELECT name, sql FROM " + schema +
                                     ".sqlite_master WHERE type='index' AND tbl_name=? COLLATE NOCASE");
        known.bindText(1, table.name);
        // Only indexes with the "<table>__ix" prefix are compared, so indexes made by constraints
        // or under other names are never dropped.
        const QString prefix = table.name.toLower() + "__ix";
        while (known.step())
            if (known.text(0).startsWith(prefix))
                ours.insert(known.text(0), known.text(1));
    }
    QStringList creations;
    int number = 0;
    for (const IndexDef& index : structure.indexes) {
        const QString name = indexName(table, ++number);
        const QString sql = createIndexSql(schema, table, index, number);
        const auto found = ours.constFind(name);
        // A matching definition is removed from ours and kept; a different one stays in ours, so
        // it is dropped and then made again under the same name.
        if (found != ours.constEnd() && found->compare(storedDefinition(schema, sql), Qt::CaseInsensitive) == 0) {
            ours.remove(name);
            continue;
        }
        creations << sql;
    }
    // What is left of ours is either made again above or no longer wanted.
    QStringList stale = ours.keys();
    // QHash order varies from run to run; sorting makes the drops run in a fixed order.
    stale.sort();
    for (const QString& name : std::as_const(stale))
        lacking.indexes << QString("DROP INDEX %1.%2").arg(schema, quoteIdentifier(name));
    // The drops must come first: an index being remade keeps its name, and creating it while the
    // old one is still there would fail.
    lacking.indexes << creations;
    return lacking;
}

bool runAll(Database& db, const QStringList& statements)
{
    // An empty list writes nothing and reports false.
    if (statements.isEmpty())
        return false;
    // All the statements succeed together or none of them is kept.
    Transaction tx(db);
    for (const QString& sql : statements)
        db.exec(sql);
    tx.commit();
    db.noteWrite();
    return true;
}

} // namespace

bool Tables::addMissingIndexes(const TableRef& table, const TableStructure& structure) const
{
    const QString schema = m_db.schemaFor(table.folder, false);
    if (schema.isEmpty() || !exists(table))
        return false;
    // Only the index part is run: an index naming a field the table lacks cannot be created, so
    // the fields must already be there.
    return runAll(m_db, lackingOf(m_db, schema, table, structure).indexes);
}

bool Tables::addMissingColumns(const TableRef& table, const TableStructure& structure) const
{
    const QString schema = m_db.schemaFor(table.folder, false);
    if (schema.isEmpty() || !exists(table))
        return false;
    const Lacking lacking = lackingOf(m_db, schema, table, structure);
    // The missing key is refused before any column is added.
    if (!lacking.key.isEmpty())
        throw StoreError(1, QString("Tabela %1: brak pola klucza %2").arg(table.name, lacking.key));
    return runAll(m_db, lacking.columns);
}

bool Tables::lacksAnyOf(const TableRef& table, const TableStructure& structure) const
{
    const QString schema = m_db.schemaFor(table.folder, false);
    // A missing table counts as lacking everything.
    if (schema.isEmpty() || !exists(table))
        return true;
    const Lacking lacking = lackingOf(m_db, schema, table, structure);
    return !lacking.columns.isEmpty() || !lacking.indexes.isEmpty() || !lacking.key.isEmpty();
}

void Tables::createLike(const TableRef& table, const TableRef& model) const
{
    // structure() throws when the model table does not exist.
    create(table, structure(model));
}

void Tables::drop(const TableRef& table) const
{
    // Dropping a missing table does nothing.
    if (!exists(table))
        return;
    m_db.exec("DROP TABLE " + qualified(table));
    m_db.noteWrite();
}

void Tables::copy(const TableRef& source, const TableRef& target, Indexes indexes) const
{
    TableStructure s = structure(source);
    if (indexes == Indexes::LeftOut)
        s.indexes.clear();
    qualified(target); // attach the target's database before the transaction begins
    // The drop, the create and the row copy share this transaction (create's own one becomes a
    // savepoint), so a failure leaves the old target as it was.
    Transaction tx(m_db);
    drop(target);
    create(target, s);
    // The target has the source's fields in the source's order and the same indexes or none, so
    // "SELECT *" lets SQLite move the rows and index entries over as they are instead of inserting
    // them one by one.
    m_db.exec(QString("INSERT INTO %1 SELECT * FROM %2").arg(qualified(target), qualified(source)));
    tx.commit();
}

TableStructure Tables::structure(const TableRef& table) const
{
    if (!exists(table))
        throw StoreError(1, QString("Brak zbioru : %1").arg(table.name));
    const QString schema = m_db.schemaFor(table.folder);
    TableStructure s;
    Statement info = m_db.prepare(QString("PRAGMA %1.table_info(%2)").arg(schema, quoteIdentifier(table.name)));
    while (info.step())
        s.fields << parseField(info.text(1), info.text(2), info.int64(5) > 0);

    Statement list = m_db.prepare(QString("PRAGMA %1.index_list(%2)").arg(schema, quoteIdentifier(table.name)));
    struct Found { QString name; bool unique; bool partial; };
    QList<Found> found;
    while (list.step()) {
        if (list.text(3) == "c") // created by CREATE INDEX, not by a constraint
            found.append({list.text(1), list.int64(2) != 0, list.int64(4) != 0});
    }
    // Sorting by the number after "__ix" gives back the creation order, so the structure read back
    // numbers its indexes as they were made; a name without "__ix" counts as 0 and sorts first.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        const auto number = [](const QString& n) { return n.section("__ix", 1).toInt(); };
        return number(a.name) < number(b.name);
    });
    for (const Found& f : found) {
        IndexDef index;
        index.unique = f.unique;
        Statement cols = m_db.prepare(QString("PRAGMA %1.index_info(%2)").arg(schema, quoteIdentifier(f.name)));
        while (cols.step())
            index.fields << cols.text(2);
        if (f.partial) {
            Statement sql = m_db.prepare("SELECT sql FROM " + schema + ".sqlite_master WHERE type='index' AND name=?");
            sql.bindText(1, f.name);
            if (sql.step())
                index.where = sql.text(0).section(" WHERE ", 1);
        }
        s.indexes << index;
    }
    return s;
}

QStringList Tables::names(const QString& folder) const
{
    QStringList result;
    const QString schema = m_db.schemaFor(folder, false);
    if (schema.isEmpty())
        return result;
    Statement q = m_db.prepare("SELECT name FROM " + schema +
                               ".sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    while (q.step())
        result << q.text(0);
    return result;
}

qint64 Tables::rowCount(const TableRef& table) const
{
    Statement q = m_db.prepare("SELECT count(*) FROM " + qualified(table));
    // count(*) always returns one row, so the result of step is not needed.
    q.step();
    return q.int64(0);
}

} // namespace store
