// Inserting, editing, posting, cancelling and deleting rows of a cursor.
#include "store/Cursor.h"

#include "store/Database.h"
#include "store/Transaction.h"

#include <optional>

namespace store {

// Calling field(name) first means an unknown name throws even when not editing. Only Edit returns
// a saved value: during Insert, m_saved holds the row that was current before, not an old version
// of the new row.
QVariant Cursor::oldValue(const QString& name)
{
    const int index = field(name).index();
    if (m_state != State::Edit || index >= m_saved.values.size())
        return QVariant();
    return m_saved.values[index];
}

void Cursor::insert()
{
    if (!isOpen())
        throw StoreError(1, QString("Tabela %1 nie jest otwarta").arg(m_name));
    // A pending edit is posted or cancelled first, so only one row is open at a time.
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    // The rules have had their say about open details; what is still open is stored now.
    settleDetails();
    // The true list position is needed here so that cancel() can return to the same place.
    placeCurrentRow();
    m_saved = m_current;
    m_savedPos = m_pos;
    // The blank record has a slot for every field, calculated and look-up ones included.
    m_current = Record();
    m_current.values.resize(m_fields.size());
    m_state = State::Insert;
    m_modified = false;
    m_changedFields.clear();
    // A detail's new row belongs to the master's current row.
    if (m_master && !m_rangeEmpty)
        for (int i = 0; i < m_rangeFields.size(); ++i)
            if (const int index = fieldIndex(m_rangeFields[i]); index >= 0)
                m_current.values[index] = Field::normalize(m_fields[index].type, m_fields[index].size, m_rangeValues[i]);
    // If onNewRecord or the calculation throws, the cursor goes back to browsing the saved row and
    // the error propagates.
    try {
        if (onNewRecord)
            onNewRecord(*this);
        calculate(m_current);
    } catch (...) {
        m_state = State::Browse;
        m_current = m_saved;
        throw;
    }
    // Values set by onNewRecord do not count as changes, so checkBrowseMode() cancels an insert
    // that the user never touched.
    m_modified = false;
    // The details are told that the master's current row changed.
    for (Cursor* detail : std::as_const(m_details))
        detail->masterChanged();
    if (afterInsert)
        afterInsert(*this);
    notifyState();
    notifyRecord();
}

void Cursor::append()
{
    insert();
}

void Cursor::edit()
{
    if (isEditing())
        return;
    if (!isOpen())
        throw StoreError(1, QString("Tabela %1 nie jest otwarta").arg(m_name));
    // With no current row to change, edit() turns into insert().
    if (isEmpty() || m_pos < 0) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // Work on the row as stored now, not as it was read.
    m_current = readRow(m_current.rowid);
    // A row id of 0 means the row is no longer stored: the list is read again before the error is
    // raised.
    if (m_current.rowid == 0) {
        refresh();
        throw StoreError(1, QString("Rekord tabeli %1 został usunięty").arg(m_name));
    }
    placeCurrentRow();
    // m_saved is the stored row, which oldValue() and cancel() return to.
    m_saved = m_current;
    m_savedPos = m_pos;
    m_state = State::Edit;
    m_modified = false;
    m_changedFields.clear();
    if (afterEdit)
        afterEdit(*this);
    notifyState();
}

void Cursor::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void Cursor::post()
{
    if (!isEditing())
        return;
    ensureRows(); // before the row is written, so the list does not hold it twice
    if (beforePost)
        beforePost(*this);
    // A transaction is opened only when afterWrite exists; otherwise the write stands on its own.
    std::optional<Transaction> together;
    if (afterWrite)
        together.emplace(m_db);
    const qint64 rowidBefore = m_current.rowid;
    // onPostError decides what happens. Retry loops only while the cursor is still editing, since
    // the handler may have cancelled. Abort throws Abort. Fail rethrows with the edit still open.
    for (;;) {
        try {
            write();
            break;
        } catch (const StoreError& error) {
            const PostErrorAction action = onPostError ? onPostError(*this, error) : PostErrorAction::Fail;
            if (action == PostErrorAction::Retry && isEditing())
                continue;
            if (action == PostErrorAction::Abort)
                throw Abort();
            throw;
        }
    }
    if (together) {
        try {
            afterWrite(*this);
            together->commit();
        } catch (...) {
            // The row id is put back, so a failed insert leaves the record as it was and a later
            // post writes it again.
            together.reset(); // rolls the row back with whatever was written beside it
            m_current.rowid = rowidBefore;
            throw;
        }
    }
    const bool inserted = m_state == State::Insert;
    const qint64 rowid = m_current.rowid;
    // An edited row leaves the list because its key may have changed; it goes back at its sorted
    // place below.
    if (!inserted) {
        const int old = positionOf(rowid);
        if (old >= 0)
            m_rows.remove(old);
    }
    m_positionsValid = false;
    m_state = State::Browse;
    m_modified = false;
    m_changedFields.clear();
    Record stored = readRow(rowid);
    int pos = -1;
    // The stored row is read again and placed only if the range, condition and filter still show
    // it. Otherwise the cursor stays near its old place: with m_savedPos 5 and 3 rows left, it
    // moves to position 2.
    if (stored.rowid != 0 && isVisible(stored)) {
        pos = insertPosition(stored);
        m_rows.insert(pos, rowid);
        m_positionsValid = false;
    } else if (!m_rows.isEmpty()) {
        pos = qBound(0, m_savedPos, int(m_rows.size()) - 1);
    }
    setCurrent(pos);
    // bof and eof are both true only for an empty list.
    m_bof = m_eof = m_rows.isEmpty();
    m_db.noteWrite();
    if (afterPost)
        afterPost(*this);
    notifyState();
    notifyDataSet();
}

void Cursor::write()
{
    const QString table = m_qualified;
    if (m_state == State::Insert) {
        QStringList cols, marks;
        QVariantList values;
        // Only stored fields are written. An auto-increment field left null is skipped, so the
        // engine assigns its value.
        for (int i = 0; i < m_dataFieldCount; ++i) {
            const QVariant& v = m_current.values[i];
            if (i == m_autoIncField && v.isNull())
                continue;
            cols << quoteIdentifier(m_fields[i].name);
            marks << "?";
            values << Field::normalize(m_fields[i].type, m_fields[i].size, v);
        }
        // A row with no columns to set is inserted with the defaults.
        const QString sql = cols.isEmpty() ? QString("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                           : QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(", "), marks.join(", "));
        Statement q = m_db.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bind(i + 1, values[i]);
        q.exec();
        m_current.rowid = m_db.lastInsertRowId();
        return;
    }
    // Edit writes only the fields that were changed. When none were changed, no statement runs.
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        if (!m_changedFields.contains(i))
            continue;
        sets << quoteIdentifier(m_fields[i].name) + " = ?";
        values << Field::normalize(m_fields[i].type, m_fields[i].size, m_current.values[i]);
    }
    if (sets.isEmpty())
        return;
    Statement q = m_db.prepare(QString("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(", ")));
    int n = 1;
    for (const QVariant& v : values)
        q.bind(n++, v);
    // The row id is bound as the last parameter, after the SET values.
    q.bindInt(n, m_current.rowid);
    q.exec();
}

void Cursor::cancel()
{
    if (!isEditing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const bool wasInsert = m_state == State::Insert;
    m_state = State::Browse;
    m_modified = false;
    m_changedFields.clear();
    // Cancelling an insert restores the previous row and position and tells the details.
    // Cancelling an edit restores the saved values and recomputes the calculated fields.
    if (wasInsert) {
        m_current = m_saved;
        m_pos = m_savedPos;
        for (Cursor* detail : std::as_const(m_details))
            detail->masterChanged();
    } else {
        m_current = m_saved;
        calculate(m_current);
    }
    if (afterCancel)
        afterCancel(*this);
    notifyState();
    notifyRecord();
}

void Cursor::remove()
{
    // Removing an unsaved new row just discards it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // The list is read first so that m_pos is a real position for the checks and the removal.
    ensureRows();
    if (!isOpen() || m_rows.isEmpty() || m_pos < 0)
        throw StoreError(1, QString("Tabela %1 jest pusta: nie ma czego usunąć").arg(m_name));
    // A pending edit is discarded, not posted, before the delete.
    if (m_state == State::Edit)
        cancel();
    if (beforeDelete)
        beforeDelete(*this);
    // The details settle through their rules before the row goes. A refusal propagates and nothing
    // is deleted.
    settleDetails();
    Statement q = m_db.prepare(QString("DELETE FROM %1 WHERE rowid = ?").arg(m_qualified));
    q.bindInt(1, m_current.rowid);
    q.exec();
    m_db.noteWrite();
    const int pos = m_pos;
    m_rows.remove(pos);
    m_positionsValid = false;
    // The next row takes the freed position. Removing position 3 of 4 rows makes position 2
    // current.
    setCurrent(m_rows.isEmpty() ? -1 : qMin(pos, int(m_rows.size()) - 1));
    m_bof = m_eof = m_rows.isEmpty();
    if (afterDelete)
        afterDelete(*this);
    // Another row became current, so afterScroll runs as it does after a move.
    if (afterScroll)
        afterScroll(*this);
    notifyDataSet();
}

} // namespace store
