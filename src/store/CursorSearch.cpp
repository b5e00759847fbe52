// Ordering keys, key search and locate.
#include "store/Cursor.h"
#include "store/ReadTransaction.h"

#include "store/Database.h"
#include "store/PolishCollation.h"

namespace store {

namespace {

// Null or invalid values sort before any value, and two nulls are equal. Strings use the Polish
// collation. Dates are compared as QDate values, or as ISO text parsed into dates. Every other
// type is compared as a double.
int compareValues(const QVariant& a, const QVariant& b, FieldType type)
{
    const bool nullA = a.isNull() || !a.isValid();
    const bool nullB = b.isNull() || !b.isValid();
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return comparePolish(a.toString(), b.toString());
    case FieldType::Date: {
        const QDate da = a.typeId() == QMetaType::QDate ? a.toDate() : QDate::fromString(a.toString(), Qt::ISODate);
        const QDate db = b.typeId() == QMetaType::QDate ? b.toDate() : QDate::fromString(b.toString(), Qt::ISODate);
        return da < db ? -1 : (db < da ? 1 : 0);
    }
    default: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
}

} // namespace

// Reads the order fields of the stored row through the prepared m_fetchKey statement. The row id
// is appended as the last element, so keys are unique and rows with equal fields keep their row-id
// order. A missing row yields a key of the row id alone.
QVariantList Cursor::keyOf(qint64 rowid)
{
    QVariantList key;
    m_fetchKey->reset();
    m_fetchKey->bindInt(1, rowid);
    if (m_fetchKey->step()) {
        for (int i = 0; i < m_indexFieldPos.size(); ++i)
            key << Field::normalize(m_fields[m_indexFieldPos[i]].type, 0, m_fetchKey->value(i + 1));
    }
    // The statement is reset after the read too, so it is not left in the middle of a step.
    m_fetchKey->reset();
    key << rowid;
    return key;
}

// Builds the same key from values held in memory; a missing slot gives a null.
QVariantList Cursor::keyOf(const Record& record) const
{
    QVariantList key;
    for (int pos : m_indexFieldPos)
        key << record.values.value(pos);
    key << record.rowid;
    return key;
}

int Cursor::compareKeys(const QVariantList& a, const QVariantList& b, int count) const
{
    for (int i = 0; i < count; ++i) {
        // The element past the order fields is the row id, compared as an integer.
        const FieldType type = i < m_indexFieldPos.size() ? m_fields[m_indexFieldPos[i]].type : FieldType::Integer;
        if (const int c = compareValues(a.value(i), b.value(i), type))
            return c;
    }
    return 0;
}

// A binary search that returns the first position whose key is not below the given one. Each probe
// reads that row's key from storage, so 1000 rows cost about 10 reads.
int Cursor::lowerBound(const QVariantList& key, int count)
{
    int lo = 0, hi = int(m_rows.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compareKeys(keyOf(m_rows[mid]), key, count) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int Cursor::insertPosition(const Record& record)
{
    const QVariantList key = keyOf(record);
    // Comparing the whole key, row id included, places a row after equal keys with smaller row
    // ids.
    return lowerBound(key, int(key.size()));
}

// The SQL conditions (range, condition, SQL form of the filter) are checked by a one-row query. A
// filter without an SQL form is then asked with the record standing in as current.
bool Cursor::isVisible(const Record& record)
{
    if (m_rangeEmpty)
        return false;
    const QString where = whereSql();
    if (!where.isEmpty()) {
        Statement q = m_db.prepare(QString("SELECT 1 FROM %1 WHERE rowid = ? AND %2").arg(m_qualified, where));
        q.bindInt(1, record.rowid);
        bindWhere(q, 2);
        if (!q.step())
            return false;
    }
    if (filteringRowByRow()) {
        bool pass = false;
        withRecord(record, [&](Cursor& c) { pass = m_filter(c); });
        return pass;
    }
    return true;
}

bool Cursor::findKey(const QVariantList& values)
{
    const ReadTransaction reading(m_db);
    if (!isOpen() || values.isEmpty())
        return false;
    ensureRows();
    // Values beyond the order fields are ignored. With order "A;B" and one value x, lowerBound
    // finds the first row whose A is not below x, and it is a match only if A equals x.
    const int count = int(qMin(values.size(), m_indexFieldPos.size()));
    const QVariantList key = values.mid(0, count);
    const int pos = lowerBound(key, count);
    if (pos >= m_rows.size() || compareKeys(keyOf(m_rows[pos]), key, count) != 0)
        return false;
    moveTo(pos);
    return true;
}

void Cursor::findNearest(const QVariantList& values)
{
    const ReadTransaction reading(m_db);
    ensureRows();
    if (!isOpen() || m_rows.isEmpty())
        return;
    const int count = int(qMin(values.size(), m_indexFieldPos.size()));
    // When every key is below the values, the search lands on the last row.
    const int pos = qMin(lowerBound(values.mid(0, count), count), int(m_rows.size()) - 1);
    moveTo(pos);
}

bool Cursor::locate(const QString& fields, const QVariantList& values, LocateOptions options)
{
    const ReadTransaction reading(m_db);
    ensureRows();
    if (!isOpen() || m_rows.isEmpty())
        return false;
    const QStringList names = splitFieldList(fields);
    QList<int> indexes;
    for (const QString& name : names) {
        const int i = fieldIndex(name);
        // Only stored fields can be located.
        if (i < 0 || i >= m_dataFieldCount)
            throw StoreError(1, QString("%1: brak pola %2").arg(m_name, name));
        indexes << i;
    }
    const auto matches = [&](int field, const QVariant& stored, const QVariant& wanted) {
        const FieldType type = m_fields[field].type;
        const QVariant w = Field::normalize(type, 0, wanted);
        if (isTextType(type) && !stored.isNull() && !w.isNull()) {
            QString s = stored.toString(), t = w.toString();
            // A partial key compares the stored text cut to the wanted length: "Kowalski" sought
            // as "Kow" becomes "Kow" and matches.
            if (options.partialKey)
                s.truncate(t.size());
            return options.caseInsensitive ? s.compare(t, Qt::CaseInsensitive) == 0 : s == t;
        }
        return compareValues(stored, w, type) == 0;
    };
    // Read the candidates in one pass, then take the first in the cursor's order. Whole numbers and
    // texts compared exactly are also narrowed down in SQL, so that finding one row of a long list
    // (a member by his identifier) reads that row only.
    QStringList cols{"rowid"};
    QStringList conditions;
    QVariantList parameters;
    for (int k = 0; k < indexes.size(); ++k) {
        const int i = indexes[k];
        const FieldType type = m_fields[i].type;
        cols << quoteIdentifier(m_fields[i].name);
        const bool wholeNumber = type == FieldType::AutoInc || type == FieldType::Integer || type == FieldType::Smallint;
        const bool exactText = isTextType(type) && !options.partialKey && !options.caseInsensitive;
        // Other types and inexact texts are not narrowed in SQL; every row is checked with matches
        // below.
        if (!wholeNumber && !exactText)
            continue;
        const QVariant wanted = Field::normalize(type, 0, values.value(k));
        if (wanted.isNull()) {
            conditions << quoteIdentifier(m_fields[i].name) + " IS NULL";
        } else {
            conditions << quoteIdentifier(m_fields[i].name) + " = ?";
            parameters << wanted;
        }
    }
    const QString where = whereSql();
    // The cursor's own condition keeps out rows it does not show. Its parameters are bound after
    // the locate parameters.
    if (!where.isEmpty())
        conditions << '(' + where + ')';
    QString sql = QString("SELECT %1 FROM %2").arg(cols.join(", "), m_qualified);
    if (!conditions.isEmpty())
        sql += " WHERE " + conditions.join(" AND ");
    Statement q = m_db.prepare(sql);
    for (int p = 0; p < parameters.size(); ++p)
        q.bind(p + 1, parameters[p]);
    bindWhere(q, int(parameters.size()) + 1);
    int best = -1;
    // Each candidate is checked in full, then its position in the list is found. A row missing
    // from the list is skipped, and the smallest position wins, which is the first row in the
    // cursor's order.
    while (q.step()) {
        bool all = true;
        for (int k = 0; k < indexes.size() && all; ++k)
            all = matches(indexes[k], Field::normalize(m_fields[indexes[k]].type, 0, q.value(k + 1)), values.value(k));
        if (!all)
            continue;
        const int pos = positionOf(q.int64(0));
        if (pos >= 0 && (best < 0 || pos < best))
            best = pos;
    }
    if (best < 0)
        return false;
    moveTo(best);
    return true;
}

} // namespace store
