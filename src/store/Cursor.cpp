/*
 * Implements a navigable cursor over one database table, selecting row ids in index order under a
 * range, a condition and a filter, and reading a row's values only when it becomes current or is
 * asked for. Opening builds the field list (data fields first, then calculated and lookup fields),
 * prepares single-row fetch statements and reads only the first matching id; the full id list is
 * read on demand by ensureRows once navigation needs positions. A master pushes its current key
 * values into each detail's range through masterChanged, and details are returned to browse mode
 * before the master moves. m_active names the record that field reads go to, and it is swapped for
 * a while during calculation, row-by-row filtering and withRecord. Notifications are held while
 * controls are disabled and sent once when enableControls brings the count back to zero.
 */
#include "store/Cursor.h"
#include "store/ReadTransaction.h"

#include "store/Database.h"
#include "store/Tables.h"

namespace store {

Cursor::Cursor(Database& db, const QString& name, QObject* parent) : QObject(parent), m_db(db), m_name(name)
{
    setObjectName(name);
}

// Unlinks both sides of the master/detail link, so neither the master nor any detail keeps a
// pointer to this cursor.
Cursor::~Cursor()
{
    if (m_master)
        m_master->m_details.removeAll(this);
    for (Cursor* detail : std::as_const(m_details))
        detail->m_master = nullptr;
}

// --- configuration ------------------------------------------------------------------------

void Cursor::setTable(const TableRef& table)
{
    // An open cursor's field list, m_qualified and prepared fetch statements all refer to the
    // current table, so the table cannot change until close.
    if (isOpen())
        throw StoreError(21, QString("%1: nie można zmienić tabeli otwartego kursora").arg(m_name));
    m_table = table;
}

// Names are checked against the table only when buildFields runs, so an unknown name fails at
// open; an empty list means every field of the table in table order.
void Cursor::setFieldNames(const QStringList& names)
{
    m_fieldNames = names;
}

// Calculated fields are placed after the data fields by buildFields; calculate clears them on
// every record, and only onCalcFields gives them a value.
void Cursor::addCalculatedField(const QString& name, FieldType type, int size)
{
    FieldInfo info;
    info.name = name;
    info.type = type;
    info.size = size;
    info.kind = FieldKind::Calculated;
    m_extraFields.append(info);
}

// Only lookup's table reference is used, not its rows or position: the value is resultField of the
// first row whose lookupKey equals this cursor's keyField value.
void Cursor::addLookupField(const QString& name, FieldType type, int size, const QString& keyField, Cursor* lookup,
                            const QString& lookupKey, const QString& resultField)
{
    FieldInfo info;
    info.name = name;
    info.type = type;
    info.size = size;
    info.kind = FieldKind::Lookup;
    info.keyField = keyField;
    info.lookup = lookup;
    info.lookupKey = lookupKey;
    info.resultField = resultField;
    m_extraFields.append(info);
}

FieldHooks& Cursor::hooks(const QString& field)
{
    // Hooks are keyed by lower-cased name, so they outlive buildFields, which rebuilds
    // m_fieldHooks from m_hooks; the shared_ptr keeps the returned reference valid as the hash
    // grows.
    std::shared_ptr<FieldHooks>& hooks = m_hooks[field.toLower()];
    if (!hooks)
        hooks = std::make_shared<FieldHooks>();
    // If the field already exists, its slot in the index-aligned hook table is set at once instead
    // of waiting for the next buildFields.
    if (const int index = fieldIndex(field); index >= 0)
        m_fieldHooks[index] = hooks.get();
    return *hooks;
}

void Cursor::setIndexFieldNames(const QString& fields)
{
    const QStringList list = splitFieldList(fields);
    // The same list changes nothing; on an open cursor buildFields resolves the new order
    // positions and refresh rereads the rows in the new order.
    if (list == m_indexFields)
        return;
    m_indexFields = list;
    if (isOpen()) {
        buildFields();
        refresh();
    }
}

// Replaces any earlier master; the detail fields become range fields whose values come from the
// master's fields in the same order, taken at open and in masterChanged.
void Cursor::setMasterSource(Cursor* master, const QString& detailFields, const QString& masterFields)
{
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = master;
    m_rangeFields = splitFieldList(detailFields);
    m_masterFields = splitFieldList(masterFields);
    if (m_master)
        m_master->m_details.append(this);
}

void Cursor::setRange(const QStringList& fields, const QVariantList& values)
{
    // Values pair with fields by position; a missing or null value becomes IS NULL in whereSql and
    // binds nothing in bindWhere.
    m_rangeFields = fields;
    m_rangeValues = values;
    m_rangeEmpty = false;
    if (isOpen())
        refresh();
}

void Cursor::cancelRange()
{
    m_rangeFields.clear();
    m_rangeValues.clear();
    m_rangeEmpty = false;
    if (isOpen())
        refresh();
}

void Cursor::setFilter(std::function<bool(Cursor&)> filter, const QString& sqlEquivalent)
{
    m_filter = std::move(filter);
    // With SQL text the filter goes into the WHERE clause; with none, filteringRowByRow makes
    // scans read every row's values and call the function per row. Clearing the filter also clears
    // its text.
    m_filterSql = m_filter ? sqlEquivalent : QString();
    if (isOpen() && m_filtered)
        refresh();
}

void Cursor::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (isOpen()) {
        // Any pending edit is ended before the row set changes.
        checkBrowseMode();
        refresh();
    }
}

void Cursor::setCondition(const QString& where, const QVariantList& params)
{
    // where is wrapped in parentheses and ANDed with the range and filter; its params are bound
    // after the non-null range values, in order.
    m_condition = where;
    m_conditionParams = params;
    if (isOpen())
        refresh();
}

// --- fields -------------------------------------------------------------------------------

int Cursor::fieldIndex(const QString& name) const
{
    // Most callers spell a field as its table does: found without building a lower-case copy.
    const auto asNamed = m_fieldIndexAsNamed.constFind(name);
    if (asNamed != m_fieldIndexAsNamed.cend())
        return asNamed.value();
    // The case-insensitive map catches other spellings, so "KWOTA" finds a field named "Kwota"; -1
    // when nothing matches.
    return m_fieldIndex.value(name.toLower(), -1);
}

Field Cursor::field(const QString& name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw StoreError(1, QString("%1: brak pola %2").arg(m_name, name));
    return Field(this, index);
}

QStringList Cursor::fieldNames() const
{
    QStringList names;
    for (const FieldInfo& f : m_fields)
        names << f.name;
    return names;
}

const QVariant& Cursor::rawValue(int index) const
{
    // An index outside the active record, including -1 from fieldIndex, gives a shared null value,
    // so a key field that does not resolve reads as null.
    static const QVariant null;
    if (index < 0 || index >= m_active->values.size())
        return null;
    return m_active->values[index];
}

void Cursor::setRawValue(int index, const QVariant& value, bool byUser)
{
    const FieldInfo& info = m_fields[index];
    // Only data fields need edit mode; calculated and lookup fields are written by calculate and
    // onCalcFields at any time.
    if (info.kind == FieldKind::Data) {
        // Data fields are refused while calculate runs, so onCalcFields can set only calculated
        // and lookup fields.
        if (m_calculating)
            throw StoreError(1, QString("%1: pole %2 nie może być zmienione w trakcie obliczeń").arg(m_name, info.name));
        if (!isEditing())
            throw StoreError(1, QString("Tabela %1 nie jest w trybie edycji").arg(m_name));
    }
    QVariant& slot = m_active->values[index];
    const QVariant old = slot;
    slot = value;
    if (info.kind != FieldKind::Data)
        return;
    // Validation runs only for user edits with an onValidate hook; the new value is already in
    // place so the hook reads it through the field, and any exception restores the old value and
    // propagates.
    if (FieldHooks* hooks = m_fieldHooks.value(index); hooks && hooks->onValidate && byUser) {
        try {
            Field f(this, index);
            hooks->onValidate(f);
        } catch (...) {
            m_active->values[index] = old;
            throw;
        }
    }
    m_modified = true;
    m_changedFields.insert(index);
    // Calculated fields follow the typed values at once, so a form shows its totals while typing.
    const QList<QVariant> before = m_current.values.mid(m_dataFieldCount);
    calculate(m_current);
    // With controls disabled fieldChanged is dropped, not marked pending like the other
    // notifications.
    if (controlsDisabled())
        return;
    Q_EMIT fieldChanged(index);
    // Only extra fields whose value differs from before are signalled, e.g. a total going from 10
    // to 12 after a quantity is typed.
    for (int i = m_dataFieldCount; i < m_fields.size(); ++i)
        if (m_current.values[i] != before.value(i - m_dataFieldCount))
            Q_EMIT fieldChanged(i);
}

void Cursor::buildFields()
{
    const TableStructure structure = Tables(m_db).structure(m_table);
    m_fields.clear();
    m_autoIncField = -1;
    const auto addData = [this](const FieldDef& def) {
        FieldInfo info;
        info.name = def.name;
        info.type = def.type;
        info.size = def.size;
        // If several AutoInc fields are listed, the last one is kept.
        if (def.type == FieldType::AutoInc)
            m_autoIncField = int(m_fields.size());
        m_fields.append(info);
    };
    // Without chosen names every table field is used in table order; otherwise the chosen order,
    // and a name the table lacks throws.
    if (m_fieldNames.isEmpty()) {
        for (const FieldDef& def : structure.fields)
            addData(def);
    } else {
        for (const QString& name : m_fieldNames) {
            const int i = structure.indexOf(name);
            if (i < 0)
                throw StoreError(1, QString("%1: tabela %2 nie ma pola %3").arg(m_name, m_table.name, name));
            addData(structure.fields[i]);
        }
    }
    // Data fields occupy indexes 0..m_dataFieldCount-1, which the SQL column positions rely on;
    // extra fields follow.
    m_dataFieldCount = int(m_fields.size());
    m_fields.append(m_extraFields);
    m_fieldIndex.clear();
    m_fieldIndexAsNamed.clear();
    m_fieldHooks.clear();
    // Both name maps and the hook table are rebuilt in one pass so index i means the same field in
    // each; hooks registered before their field existed are attached here.
    for (int i = 0; i < m_fields.size(); ++i) {
        m_fieldIndex.insert(m_fields[i].name.toLower(), i);
        m_fieldIndexAsNamed.insert(m_fields[i].name, i);
        const auto hook = m_hooks.find(m_fields[i].name.toLower());
        m_fieldHooks.append(hook == m_hooks.end() ? nullptr : hook.value().get());
    }
    m_indexFieldPos.clear();
    for (const QString& name : std::as_const(m_indexFields)) {
        const int i = fieldIndex(name);
        // Order fields must be data fields, since calculated and lookup fields have no column to
        // sort on.
        if (i < 0 || i >= m_dataFieldCount)
            throw StoreError(1, QString("%1: brak pola %2 do porządkowania").arg(m_name, name));
        m_indexFieldPos.append(i);
    }
}

// --- SQL ----------------------------------------------------------------------------------

QString Cursor::selectSql(bool allColumns, Direction direction) const
{
    // Backward reverses every ORDER BY term, rowid included, so LIMIT 1 yields the last row in
    // index order.
    const QString descending = direction == Direction::Backward ? QStringLiteral(" DESC") : QString();
    // rowid always comes first, so scanRows reads the id from column 0 and data field i from
    // column i+1.
    QStringList cols{"rowid"};
    if (allColumns)
        for (int i = 0; i < m_dataFieldCount; ++i)
            cols << quoteIdentifier(m_fields[i].name);
    QString sql = QString("SELECT %1 FROM %2").arg(cols.join(", "), m_qualified);
    const QString where = whereSql();
    if (!where.isEmpty())
        sql += " WHERE " + where;
    QStringList order;
    for (int pos : m_indexFieldPos)
        order << quoteIdentifier(m_fields[pos].name) + (isTextType(m_fields[pos].type) ? " COLLATE PL" : "") +
                     descending;
    // rowid as the final key makes the order total, so rows with equal keys keep the same order
    // between reads.
    order << "rowid" + descending;
    return sql + " ORDER BY " + order.join(", ");
}

bool Cursor::filteringRowByRow() const
{
    // True only when the filter has no SQL text and must therefore be called in C++ on each row's
    // values.
    return m_filtered && m_filter && m_filterSql.isEmpty();
}

QString Cursor::whereSql() const
{
    QStringList parts;
    for (int i = 0; i < m_rangeFields.size(); ++i) {
        const QVariant v = m_rangeValues.value(i);
        // A null range value is written as IS NULL with no placeholder; bindWhere skips it the
        // same way, so placeholders and values stay aligned.
        parts << quoteIdentifier(m_rangeFields[i]) + (v.isNull() ? " IS NULL" : " = ?");
    }
    if (!m_condition.isEmpty())
        parts << '(' + m_condition + ')';
    // The filter's SQL counts only while filtering is switched on.
    if (m_filtered && !m_filterSql.isEmpty())
        parts << '(' + m_filterSql + ')';
    return parts.join(" AND ");
}

void Cursor::bindWhere(Statement& statement, int parameter) const
{
    // parameter is the number of the first placeholder; every caller here passes 1.
    for (int i = 0; i < m_rangeFields.size(); ++i) {
        const QVariant v = m_rangeValues.value(i);
        if (!v.isNull())
            statement.bind(parameter++, v);
    }
    for (const QVariant& v : m_conditionParams)
        statement.bind(parameter++, v);
}

void Cursor::ensureRows() const
{
    if (m_rowsLoaded)
        return;
    // Reading the list fills a cache, which const lookups such as positionOf need as well.
    auto* self = const_cast<Cursor*>(this);
    self->loadRows();
    // Rows stored since the first one was read may come before it.
    if (m_pos >= 0 && m_current.rowid != 0 && m_state != State::Insert) {
        const int pos = positionOf(m_current.rowid);
        if (pos >= 0)
            self->m_pos = pos;
    }
}

namespace {

// Steps through the rows of q handing each id to take until it answers false. With a filter, each
// row's values are read into `row` (the cursor's active record meanwhile) and only the rows the
// filter lets through are handed on.
template <typename Take, typename Filter>
void scanRows(Statement& q, Record* row, const QList<Cursor::FieldInfo>& fields, int dataFields,
              Record*& active, const Filter& passes, const Take& take)
{
    // Without a row buffer only ids are read, matching the queries that select rowid alone.
    if (!row) {
        while (q.step())
            if (!take(q.int64(0)))
                return;
        return;
    }
    // Every field gets a slot, but only data fields are filled, so calculated and lookup fields
    // read as null inside the filter.
    row->values.resize(fields.size());
    Record* saved = active;
    // m_active is swapped so the filter's field reads see the scanned row; it is restored on both
    // the normal and the throwing exit.
    active = row;
    try {
        while (q.step()) {
            row->rowid = q.int64(0);
            for (int i = 0; i < dataFields; ++i)
                row->values[i] = Field::normalize(fields[i].type, 0, q.value(i + 1));
            // A row the filter rejects is skipped without calling take.
            if (passes() && !take(row->rowid))
                break;
        }
    } catch (...) {
        active = saved;
        throw;
    }
    active = saved;
}

} // namespace

// Lends a cursor's kept statement for one run, prepared anew when its text changed. A nested run of
// the same query (a filter that reloads its own cursor) gets a statement of its own.
class Cursor::ListQueryUse {
public:
    ListQueryUse(const Database& db, ListQuery& kept, const QString& sql) : m_kept(kept)
    {
        // A busy kept statement means a filter re-entered the same query; a fresh statement avoids
        // resetting the outer one in the middle of its steps.
        if (kept.inUse) {
            m_own = std::make_unique<Statement>(db.prepare(sql));
            m_statement = m_own.get();
            return;
        }
        // Prepared again only when the SQL text changed, e.g. when a range value turns null and "=
        // ?" becomes "IS NULL".
        if (!kept.statement || kept.statement->sql() != sql)
            kept.statement = std::make_unique<Statement>(db.prepare(sql));
        // Reset and cleared so no earlier run's position or bindings carry over.
        kept.statement->reset();
        kept.statement->clearBindings();
        kept.inUse = true;
        m_statement = kept.statement.get();
    }
    ~ListQueryUse()
    {
        // An own statement dies with m_own; the kept one is reset so it holds no position between
        // runs.
        if (m_own)
            return;
        m_statement->reset();
        m_kept.inUse = false;
    }
    ListQueryUse(const ListQueryUse&) = delete;
    ListQueryUse& operator=(const ListQueryUse&) = delete;
    Statement& operator*() const { return *m_statement; }

private:
    ListQuery& m_kept;
    std::unique_ptr<Statement> m_own;
    Statement* m_statement = nullptr;
};

void Cursor::forgetListQueries()
{
    // Statements in use by a running scan are kept, since destroying them would pull them out from
    // under that scan.
    for (ListQuery* kept : {&m_listQuery, &m_firstQuery, &m_lastQuery})
        if (!kept->inUse)
            kept->statement.reset();
}

qint64 Cursor::lastRowId()
{
    // Returns 0 when the range is empty or nothing matches; only rowid is selected, so a
    // row-by-row filter cannot apply, which is why last calls this only without one.
    if (m_rangeEmpty)
        return 0;
    const ListQueryUse use(m_db, m_lastQuery, selectSql(false, Direction::Backward) + QStringLiteral(" LIMIT 1"));
    Statement& q = *use;
    bindWhere(q, 1);
    return q.step() ? q.int64(0) : 0;
}

void Cursor::loadFirstRow()
{
    // Back to the unread-list state: m_lazyFirst stands for the list until ensureRows reads it.
    m_positionUnknown = false;
    m_rows.clear();
    m_positionsValid = false;
    m_lazyFirst = 0;
    m_rowsLoaded = false;
    // An empty range (a master without a row, or a null key) matches nothing, so no query runs.
    if (m_rangeEmpty)
        return;
    const bool filtering = filteringRowByRow();
    // Without a row-by-row filter LIMIT 1 suffices; with one the query has no limit and the scan
    // stops at the first passing row.
    const ListQueryUse use(m_db, m_firstQuery, selectSql(filtering) + (filtering ? QString() : QStringLiteral(" LIMIT 1")));
    Statement& q = *use;
    bindWhere(q, 1);
    // With a filter: the rows up to the first one it lets through.
    Record row;
    scanRows(q, filtering ? &row : nullptr, m_fields, m_dataFieldCount, m_active, [this] { return m_filter(*this); },
             [this](qint64 rowid) {
                 // Taking the first id ends the scan; m_lazyFirst stays 0 when no row passes.
                 m_lazyFirst = rowid;
                 return false;
             });
}

void Cursor::loadRows()
{
    m_positionUnknown = false;
    m_rows.clear();
    // Marked loaded before the query, so an ensureRows reached from the filter during the scan
    // does not start a second load.
    m_rowsLoaded = true;
    m_lazyFirst = 0;
    m_positionsValid = false;
    if (m_rangeEmpty)
        return;
    const bool filtering = filteringRowByRow();
    const ListQueryUse use(m_db, m_listQuery, selectSql(filtering));
    Statement& q = *use;
    bindWhere(q, 1);
    Record row;
    scanRows(q, filtering ? &row : nullptr, m_fields, m_dataFieldCount, m_active, [this] { return m_filter(*this); },
             [this](qint64 rowid) {
                 m_rows.append(rowid);
                 return true;
             });
}

bool Cursor::rowStored(qint64 rowid)
{
    // Reuses the single-row fetch, reset before and after so it is left free for the next caller.
    m_fetch->reset();
    m_fetch->bindInt(1, rowid);
    const bool found = m_fetch->step();
    m_fetch->reset();
    return found;
}

Record Cursor::readRow(qint64 rowid)
{
    Record row;
    row.rowid = rowid;
    row.values.resize(m_fields.size());
    m_fetch->reset();
    m_fetch->bindInt(1, rowid);
    if (m_fetch->step()) {
        for (int i = 0; i < m_dataFieldCount; ++i)
            row.values[i] = Field::normalize(m_fields[i].type, 0, m_fetch->value(i));
    } else {
        row.rowid = 0; // the row is gone
    }
    m_fetch->reset();
    // Extra fields are computed for the new record too, even for a gone row, whose data fields
    // stay null.
    calculate(row);
    return row;
}

void Cursor::calculate(Record& record)
{
    // Nothing to do without extra fields; m_calculating stops re-entry when onCalcFields or a
    // field write leads back here.
    if (m_dataFieldCount == m_fields.size() || m_calculating)
        return;
    Record* saved = m_active;
    // m_active points at this record, so field reads inside onCalcFields see it even when it is
    // not the current record, as with rows read by recordsAt.
    m_active = &record;
    m_calculating = true;
    try {
        for (int i = m_dataFieldCount; i < m_fields.size(); ++i) {
            const FieldInfo& info = m_fields[i];
            // Every extra field starts null each time, so a value onCalcFields does not set never
            // lingers from an earlier row.
            record.values[i] = QVariant();
            if (info.kind != FieldKind::Lookup || !info.lookup)
                continue;
            // A null key, or a key field name that does not resolve, gives a null lookup value
            // without a query.
            const QVariant key = rawValue(fieldIndex(info.keyField));
            if (!key.isNull())
                record.values[i] = lookupValue(i, key);
        }
        if (onCalcFields)
            onCalcFields(*this);
    } catch (...) {
        m_calculating = false;
        m_active = saved;
        throw;
    }
    m_calculating = false;
    m_active = saved;
}

QVariant Cursor::lookupValue(int field, const QVariant& key)
{
    const FieldInfo& info = m_fields[field];
    const TableRef& source = info.lookup->table();
    if (source.isNull())
        return QVariant();
    // A folder without its database has nothing to look up; do not create one.
    const QString schema = m_db.schemaFor(source.folder, false);
    if (schema.isEmpty())
        return QVariant();
    const QString table = schema + '.' + quoteIdentifier(source.name);
    // One statement per lookup field, prepared again when the qualified table name changes.
    LookupQuery& query = m_lookups[field];
    if (query.table != table || !query.statement) {
        query.table = table;
        query.statement.reset();
        // A missing table gives null and leaves the statement empty, so the table is checked again
        // on the next call.
        if (!Tables(m_db).exists(source))
            return QVariant();
        query.statement = std::make_shared<Statement>(m_db.prepare(
            QString("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                .arg(quoteIdentifier(info.resultField), table, quoteIdentifier(info.lookupKey))));
    }
    QVariant result;
    try {
        Statement& q = *query.statement;
        q.reset();
        q.bind(1, key);
        if (q.step())
            result = Field::normalize(info.type, info.size, q.value(0));
        q.reset();
    } catch (const StoreError&) {
        query.statement.reset(); // the table went away; look again next time
    }
    return result;
}

// --- life ---------------------------------------------------------------------------------

void Cursor::open()
{
    const ReadTransaction reading(m_db);
    if (isOpen())
        return;
    // beforeOpen runs before the table is checked, so it may still set the table.
    if (beforeOpen)
        beforeOpen(*this);
    Tables tables(m_db);
    if (m_table.isNull() || !tables.exists(m_table))
        throw StoreError(1, QString("Brak zbioru : %1").arg(m_table.name));
    // m_qualified is the table name every generated statement of this cursor uses until close.
    m_qualified = tables.qualified(m_table);
    buildFields();
    QStringList cols;
    for (int i = 0; i < m_dataFieldCount; ++i)
        cols << quoteIdentifier(m_fields[i].name);
    m_fetch = std::make_unique<Statement>(
        m_db.prepare(QString("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(", "), m_qualified)));
    // m_fetchKey reads a row's id with its order field values, in m_indexFieldPos order.
    QStringList keyCols{"rowid"};
    for (int pos : std::as_const(m_indexFieldPos))
        keyCols << quoteIdentifier(m_fields[pos].name);
    m_fetchKey = std::make_unique<Statement>(
        m_db.prepare(QString("SELECT %1 FROM %2 WHERE rowid = ?").arg(keyCols.join(", "), m_qualified)));
    // Kept statements from an earlier open may name other columns, so they are dropped.
    forgetListQueries();
    m_state = State::Browse;
    m_modified = false;
    // A detail opens on its master's current key values; a closed or empty master, or any null key
    // value, leaves the range empty so no row shows.
    if (m_master) {
        m_rangeValues.clear();
        m_rangeEmpty = true;
        if (m_master->isOpen() && !m_master->isEmpty()) {
            m_rangeEmpty = false;
            for (const QString& f : std::as_const(m_masterFields)) {
                const QVariant v = m_master->value(f);
                m_rangeEmpty = m_rangeEmpty || v.isNull();
                m_rangeValues << v;
            }
        }
    }
    try {
        loadFirstRow();
        setCurrent(isEmpty() ? -1 : 0);
    } catch (...) {
        // On failure the cursor returns to Inactive without its fetch statements before the error
        // propagates.
        m_state = State::Inactive;
        m_fetch.reset();
        m_fetchKey.reset();
        throw;
    }
    // Open lands on the first row with BOF set; EOF is set only when nothing matches.
    m_bof = true;
    m_eof = isEmpty();
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
    notifyState();
    notifyDataSet();
}

void Cursor::close()
{
    if (!isOpen())
        return;
    if (beforeClose)
        beforeClose(*this);
    m_state = State::Inactive;
    m_fetch.reset();
    m_fetchKey.reset();
    forgetListQueries();
    m_lookups.clear();
    m_rows.clear();
    // A loaded but empty list makes a closed cursor look empty without any query.
    m_rowsLoaded = true;
    m_lazyFirst = 0;
    m_positionsValid = false;
    m_pos = -1;
    m_current = Record();
    // m_current keeps one null slot per field, so field reads on a closed cursor give null.
    m_current.values.resize(m_fields.size());
    m_modified = false;
    m_eof = m_bof = true;
    if (afterClose)
        afterClose(*this);
    notifyState();
    notifyDataSet();
}

void Cursor::refresh()
{
    const ReadTransaction reading(m_db);
    if (!isOpen())
        return;
    // Any edit is ended before rereading.
    checkBrowseMode();
    placeCurrentRow();
    const qint64 current = m_current.rowid;
    const int oldPos = m_pos;
    // When the list was never read or the cursor is at or before the first row, only the first row
    // is read again.
    if (!m_rowsLoaded || m_pos <= 0) {
        // On the first row (or none): the list stays unread while the first row is the same one.
        loadFirstRow();
        // A cursor on its first row whose row is gone lands on the new first row: known without
        // reading where every row lies, which on a large table costs far more than the refresh.
        if (current == 0 || m_lazyFirst == current || m_lazyFirst == 0 || (oldPos <= 0 && !rowStored(current))) {
            setCurrent(m_lazyFirst == 0 ? -1 : 0);
            m_eof = m_bof = m_lazyFirst == 0;
            notifyDataSet();
            return;
        }
    }
    loadRows();
    // The current row keeps its place by id; if it vanished the cursor stays near its old
    // position, e.g. old position 7 with 5 rows left gives position 4.
    int pos = current ? positionOf(current) : -1;
    if (pos < 0 && !m_rows.isEmpty())
        pos = qBound(0, oldPos, int(m_rows.size()) - 1);
    setCurrent(pos);
    // Both flags are set only when the list is empty.
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
    notifyDataSet();
}

void Cursor::refreshRecord()
{
    const ReadTransaction reading(m_db);
    // Skipped while editing, so unsaved values are not overwritten.
    if (!isOpen() || isEditing() || m_pos < 0)
        return;
    const Record row = readRow(m_current.rowid);
    if (row.rowid == 0) {
        refresh(); // the row is gone
        return;
    }
    m_current = row;
    notifyRecord();
}

// --- moving -------------------------------------------------------------------------------

void Cursor::setCurrent(int position)
{
    m_positionUnknown = false;
    // Positions beyond 0 need the list, so it is read first.
    if (!m_rowsLoaded && position > 0)
        ensureRows();
    m_pos = position;
    // With the list unread only position 0, the lazily known first row, can be shown; anything
    // else becomes no row.
    if (!m_rowsLoaded) {
        if (position == 0 && m_lazyFirst != 0) {
            m_current = readRow(m_lazyFirst);
        } else {
            m_pos = -1;
            m_current = Record();
            m_current.values.resize(m_fields.size());
            calculate(m_current);
        }
    } else if (position < 0 || position >= m_rows.size()) {
        m_pos = -1;
        m_current = Record();
        m_current.values.resize(m_fields.size());
        calculate(m_current);
    } else {
        m_current = readRow(m_rows[position]);
    }
    // Each detail follows the new row unless controls are disabled; enableControls catches the
    // details up later.
    for (Cursor* detail : std::as_const(m_details))
        if (!controlsDisabled())
            detail->masterChanged();
}

void Cursor::settleDetails()
{
    // While controls are disabled the details do not follow the master; they catch up (and end
    // their edits) when the controls are enabled again.
    if (controlsDisabled())
        return;
    for (Cursor* detail : std::as_const(m_details)) {
        if (!detail->isOpen())
            continue;
        // Depth first: a detail's own details end their edits before the detail does.
        detail->settleDetails();
        detail->checkBrowseMode();
    }
}

void Cursor::moveTo(int position)
{
    const ReadTransaction reading(m_db);
    settleDetails();
    checkBrowseMode();
    setCurrent(position);
    // Both flags are cleared even for a position outside the list, where setCurrent leaves no row.
    m_bof = m_eof = false;
    if (afterScroll)
        afterScroll(*this);
    notifyRecord();
}

void Cursor::first()
{
    const ReadTransaction reading(m_db);
    settleDetails();
    checkBrowseMode();
    setCurrent(isEmpty() ? -1 : 0);
    m_bof = true;
    m_eof = isEmpty();
    if (afterScroll)
        afterScroll(*this);
    notifyRecord();
}

void Cursor::last()
{
    const ReadTransaction reading(m_db);
    settleDetails();
    checkBrowseMode();
    // The last row alone: a detail that follows its master to the newest row reads no list. When
    // the ends read now disagree with the first row read before (another cursor stored or removed
    // rows meanwhile), the list is read after all.
    const qint64 lastRow = !m_rowsLoaded && !filteringRowByRow() ? lastRowId() : -1;
    // The lazy path holds only when the last and first ids agree on emptiness; e.g. a first id of
    // 0 but a last id of 42 means rows appeared, so the list is read.
    if (lastRow >= 0 && (lastRow == 0) == (m_lazyFirst == 0)) {
        if (lastRow == 0 || lastRow == m_lazyFirst) {
            setCurrent(lastRow == 0 ? -1 : 0);
        } else {
            // The last row differs from the first, so it is shown without reading the list; its
            // real position is unknown and m_pos 0 holds until ensureRows finds it.
            m_current = readRow(lastRow);
            m_pos = 0;
            m_positionUnknown = true;
            for (Cursor* detail : std::as_const(m_details))
                if (!controlsDisabled())
                    detail->masterChanged();
        }
        m_eof = true;
        // BOF is set only when there are no rows.
        m_bof = lastRow == 0;
    } else {
        ensureRows();
        setCurrent(int(m_rows.size()) - 1);
        m_eof = true;
        m_bof = m_rows.isEmpty();
    }
    if (afterScroll)
        afterScroll(*this);
    notifyRecord();
}

void Cursor::next()
{
    const ReadTransaction reading(m_db);
    // The list is read first, so a lazily shown last row gets its real position before stepping.
    ensureRows();
    settleDetails();
    checkBrowseMode();
    if (m_pos + 1 < m_rows.size()) {
        setCurrent(m_pos + 1);
        m_bof = m_eof = false;
        if (afterScroll)
            afterScroll(*this);
        notifyRecord();
    } else {
        // At the end only EOF is set; the current row stays and nothing is signalled.
        m_eof = true;
    }
}

void Cursor::prior()
{
    const ReadTransaction reading(m_db);
    ensureRows();
    settleDetails();
    checkBrowseMode();
    if (m_pos > 0) {
        setCurrent(m_pos - 1);
        m_bof = m_eof = false;
        if (afterScroll)
            afterScroll(*this);
        notifyRecord();
    } else {
        m_bof = true;
    }
}

int Cursor::moveBy(int distance)
{
    const ReadTransaction reading(m_db);
    ensureRows();
    settleDetails();
    checkBrowseMode();
    if (m_rows.isEmpty())
        return 0;
    // The target is clamped to the list; e.g. at position 3 of 5 rows, moveBy(10) goes to 4,
    // returns 1 and sets EOF because 1 < 10.
    const int target = qBound(0, m_pos + distance, int(m_rows.size()) - 1);
    const int moved = target - m_pos;
    m_eof = distance > 0 && moved < distance;
    m_bof = distance < 0 && moved > distance;
    if (moved != 0) {
        setCurrent(target);
        if (afterScroll)
            afterScroll(*this);
        notifyRecord();
    }
    return moved;
}

void Cursor::setRecNo(int position)
{
    const ReadTransaction reading(m_db);
    ensureRows();
    settleDetails();
    checkBrowseMode();
    if (position == m_pos || m_rows.isEmpty())
        return;
    // An out-of-range position clamps to the nearest end; moveBy then makes the move and sets the
    // flags.
    moveBy(qBound(0, position, int(m_rows.size()) - 1) - m_pos);
}

int Cursor::positionOf(qint64 rowid) const
{
    ensureRows();
    // The id-to-position map is built once per list read; loadRows and loadFirstRow mark it stale.
    if (!m_positionsValid) {
        m_positions.clear();
        m_positions.reserve(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i)
            m_positions.insert(m_rows[i], i);
        m_positionsValid = true;
    }
    return m_positions.value(rowid, -1);
}

bool Cursor::bookmarkValid(Bookmark bookmark) const
{
    // 0 means no row throughout this cursor, so it is never a valid bookmark.
    return bookmark != 0 && positionOf(bookmark) >= 0;
}

bool Cursor::gotoBookmark(Bookmark bookmark)
{
    const int pos = bookmark ? positionOf(bookmark) : -1;
    if (pos < 0)
        return false;
    moveTo(pos);
    return true;
}

QVector<Record> Cursor::recordsAt(int first, int count)
{
    const ReadTransaction reading(m_db);
    ensureRows();
    QVector<Record> result;
    const int end = qMin(int(m_rows.size()), first + count);
    for (int i = qMax(0, first); i < end; ++i)
        result.append(i == m_pos && m_state != State::Insert ? m_current : readRow(m_rows[i]));
    return result;
}

void Cursor::withRecord(const Record& record, const std::function<void(Cursor&)>& f)
{
    // A copy, so f cannot change the caller's record; field reads inside f see it until f returns
    // or throws.
    Record copy = record;
    Record* saved = m_active;
    m_active = &copy;
    try {
        f(*this);
    } catch (...) {
        m_active = saved;
        throw;
    }
    m_active = saved;
}

// --- master and detail, notifications -----------------------------------------------------

void Cursor::masterChanged()
{
    if (!isOpen() || !m_master)
        return;
    QVariantList values;
    // A master without a row counts as empty, except while inserting, when its new record's values
    // are used.
    bool empty = m_master->m_state == State::Inactive || (m_master->m_pos < 0 && m_master->m_state != State::Insert);
    for (const QString& f : std::as_const(m_masterFields)) {
        const QVariant v = empty ? QVariant() : m_master->value(f);
        empty = empty || v.isNull();
        values << v;
    }
    // Unchanged keys leave the detail untouched, keeping its position and any edit in progress.
    if (values == m_rangeValues && empty == m_rangeEmpty)
        return;
    checkBrowseMode();
    m_rangeValues = values;
    m_rangeEmpty = empty;
    // The first row alone: a walk over the master reads no detail's list of rows unless
    // something moves through it.
    loadFirstRow();
    setCurrent(isEmpty() ? -1 : 0);
    m_bof = true;
    m_eof = isEmpty();
    if (afterScroll)
        afterScroll(*this);
    notifyDataSet();
}

void Cursor::enableControls()
{
    // Calls nest: only the one that brings the counter to zero acts, and calls at zero do nothing.
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0) {
        // Details catch up first, then a single stateChanged and dataSetChanged stand for
        // everything held back, recordChanged included.
        for (Cursor* detail : std::as_const(m_details))
            detail->masterChanged();
        if (m_pendingNotify) {
            m_pendingNotify = false;
            Q_EMIT stateChanged();
            Q_EMIT dataSetChanged();
        }
    }
}

void Cursor::notifyRecord()
{
    // Held while controls are disabled; the pending flag makes enableControls send one refresh for
    // all of them.
    if (controlsDisabled()) {
        m_pendingNotify = true;
        return;
    }
    Q_EMIT recordChanged();
}

void Cursor::notifyDataSet()
{
    if (controlsDisabled()) {
        m_pendingNotify = true;
        return;
    }
    Q_EMIT dataSetChanged();
}

void Cursor::notifyState()
{
    if (controlsDisabled()) {
        m_pendingNotify = true;
        return;
    }
    Q_EMIT stateChanged();
}

} // namespace store
