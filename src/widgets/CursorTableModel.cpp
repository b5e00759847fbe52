/*
 * Presents a store::Cursor as a table model: the row count is the cursor's record count, plus one
 * row at the cursor's position while it inserts. The current and inserted rows read the cursor's
 * buffer, while other rows come from a least-recently-used cache of record pages whose display
 * texts are worked out per row on first paint. Cursor signals drive the model: a changed open
 * state or record count resets it, an insert start or end adds or removes the one row, and moves
 * or field changes repaint single rows. m_rowCount and m_baseCount hold what the views were last
 * told, so a change in the cursor's count shows up as a difference and forces a reset. Cell edits
 * go to the cursor inside the command boundary.
 */
#include "widgets/CursorTableModel.h"

#include "store/StoreError.h"

#include <QFont>

namespace widgets {

using store::Cursor;
using store::Record;

CursorTableModel::CursorTableModel(Cursor& cursor, QObject* parent)
    : QAbstractTableModel(parent), m_cursor(&cursor)
{
    connect(&cursor, &Cursor::dataSetChanged, this, &CursorTableModel::reset);
    connect(&cursor, &Cursor::stateChanged, this, &CursorTableModel::onStateChanged);
    connect(&cursor, &Cursor::recordChanged, this, &CursorTableModel::onRecordChanged);
    connect(&cursor, &Cursor::fieldChanged, this, &CursorTableModel::onFieldChanged);
    // m_cursor is a QPointer, so after destruction it reads null and this reset leaves an empty,
    // zero-row model.
    connect(&cursor, &QObject::destroyed, this, &CursorTableModel::reset);
    reset();
}

void CursorTableModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    resolveColumns();
    endResetModel();
    // Emitted after the reset so listeners can select the current row again.
    Q_EMIT currentRowChanged(currentRow());
}

int CursorTableModel::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void CursorTableModel::setEditable(bool editable, std::optional<CommandBoundary> boundary)
{
    m_editable = editable;
    // Without a boundary given, the one set earlier stays; isEditable needs both the flag and a
    // boundary.
    if (boundary)
        m_boundary = boundary;
}

void CursorTableModel::suggestPageSize(int pageSize)
{
    pageSize = qMax(1, pageSize);
    if (m_pagingSet || pageSize == m_pageSize)
        return;
    m_pageSize = pageSize;
    // Keeps the cached row total near 100 * 4 = 400: a page size of 50 allows 8 pages, one of 300
    // allows 1. The cache is cleared because page numbers mean other rows under a new size.
    m_maxPages = qMax(1, DefaultPageSize * DefaultMaxPages / pageSize);
    m_pages.clear();
    m_pageOrder.clear();
}

void CursorTableModel::setPaging(int pageSize, int maxPages)
{
    m_pagingSet = true;
    m_pageSize = qMax(1, pageSize);
    m_maxPages = qMax(1, maxPages);
    m_pages.clear();
    m_pageOrder.clear();
}

int CursorTableModel::cachedRowCount() const
{
    int rows = 0;
    for (const Page& p : std::as_const(m_pages))
        rows += int(p.records.size());
    return rows;
}

// --- rows -------------------------------------------------------------------------------------

int CursorTableModel::baseCount() const
{
    return m_cursor && m_cursor->isOpen() ? m_cursor->recordCount() : 0;
}

int CursorTableModel::currentRow() const
{
    if (!m_cursor || !m_cursor->isOpen())
        return -1;
    if (m_insertRow >= 0)
        return m_insertRow;
    const int pos = m_cursor->recNo();
    // A position outside the known rows (such as none on an empty cursor) gives -1.
    return pos >= 0 && pos < m_baseCount ? pos : -1;
}

CursorTableModel::RowKind CursorTableModel::rowKind(int row, int* position) const
{
    if (row < 0 || row >= m_rowCount || !m_cursor || !m_cursor->isOpen())
        return RowKind::None;
    int pos = row;
    if (m_insertRow >= 0) {
        if (row == m_insertRow)
            return RowKind::Inserted;
        if (row > m_insertRow)
            --pos;
    }
    if (pos >= m_cursor->recordCount())
        return RowKind::None;
    if (position)
        *position = pos;
    // While inserting, recNo names the insert position, so no stored row counts as current.
    if (pos == m_cursor->recNo() && m_cursor->state() != Cursor::State::Insert)
        return RowKind::Current;
    return RowKind::Stored;
}

CursorTableModel::Page* CursorTableModel::page(int number) const
{
    auto it = m_pages.find(number);
    if (it != m_pages.end()) {
        // A hit moves the page to the back of the order, the most recently used end.
        m_pageOrder.removeOne(number);
        m_pageOrder.append(number);
        return &it.value();
    }
    Page loaded;
    try {
        loaded.records = m_cursor->recordsAt(number * m_pageSize, m_pageSize);
    } catch (const std::exception&) {
        // A failed read is not cached, so the next paint tries again.
        return nullptr; // a grid shows empty cells rather than failing in the middle of painting
    }
    loaded.texts.resize(loaded.records.size());
    ++m_pageLoads;
    // Evicts from the front, the least recently used, until there is room: with 4 pages allowed
    // and 4 held, loading a fifth drops one.
    while (m_pageOrder.size() >= m_maxPages)
        m_pages.remove(m_pageOrder.takeFirst());
    m_pageOrder.append(number);
    return &m_pages.insert(number, loaded).value();
}

void CursorTableModel::dropPageOf(int position)
{
    if (position < 0)
        return;
    // With 100-row pages, position 250 drops page 2.
    const int number = position / m_pageSize;
    m_pages.remove(number);
    m_pageOrder.removeOne(number);
}

const Record* CursorTableModel::storedRecord(int position) const
{
    // While inserting, the cursor answers its buffer for its own position: the stored row there
    // is the one remembered before the insert began.
    if (hidesStored(position))
        return &m_stored;
    Page* p = page(position / m_pageSize);
    const int offset = position % m_pageSize;
    // The last page may be short: an offset past its records has no row.
    if (!p || offset >= p->records.size())
        return nullptr;
    return &p->records[offset];
}

bool CursorTableModel::hidesStored(int position) const
{
    // A rowid of 0 means no record was remembered before the insert, so the page is read instead.
    return m_cursor->state() == Cursor::State::Insert && position == m_storedPos && m_stored.rowid != 0;
}

QStringList CursorTableModel::rowTexts(const Record& record) const
{
    QStringList texts;
    try {
        // The fields are evaluated against the given record, so calculated fields show that row's
        // values.
        m_cursor->withRecord(record, [&](Cursor& c) {
            for (int index : m_fieldIndexes)
                texts << (index >= 0 ? c.field(index).displayText() : QString());
        });
    } catch (const std::exception&) {
        // Any failure blanks the whole row rather than showing part of it.
        texts.clear();
    }
    // Padding gives one text per column; columns with no field (index -1) stay empty.
    while (texts.size() < m_fieldIndexes.size())
        texts << QString();
    return texts;
}

QString CursorTableModel::storedText(int position, int column) const
{
    // The remembered record's texts are worked out on each call, not kept in a page.
    if (hidesStored(position))
        return rowTexts(m_stored).value(column);
    Page* p = page(position / m_pageSize);
    const int offset = position % m_pageSize;
    if (!p || offset >= p->records.size())
        return QString();
    QStringList& texts = p->texts[offset];
    // An empty list marks a row not yet worked out; this is where texts are filled on first use.
    if (texts.isEmpty())
        texts = rowTexts(p->records[offset]);
    return texts.value(column);
}

QString CursorTableModel::currentText(int column) const
{
    const int index = m_fieldIndexes.value(column, -1);
    if (index < 0)
        return QString();
    try {
        return m_cursor->field(index).displayText();
    } catch (const std::exception&) {
        return QString();
    }
}

void CursorTableModel::resolveColumns()
{
    m_fieldIndexes.clear();
    const bool open = m_cursor && m_cursor->isOpen();
    for (const GridColumn& column : std::as_const(m_columns))
        m_fieldIndexes << (open ? m_cursor->fieldIndex(column.field) : -1);
}

QVariant CursorTableModel::fieldValue(int row, const QString& field)
{
    int pos = -1;
    const RowKind kind = rowKind(row, &pos);
    const int index = kind == RowKind::None ? -1 : m_cursor->fieldIndex(field);
    if (index < 0)
        return QVariant();
    if (kind == RowKind::Current || kind == RowKind::Inserted)
        return m_cursor->field(index).value();
    const Record* record = storedRecord(pos);
    return record ? record->values.value(index) : QVariant();
}

void CursorTableModel::moveToRow(int row)
{
    int pos = -1;
    const RowKind kind = rowKind(row, &pos);
    // The current and inserted rows are already where the cursor is, so only stored rows move it.
    if (kind != RowKind::Stored)
        return;
    Cursor& c = *m_cursor;
    if (!c.isEditing()) {
        c.setRecNo(pos);
        return;
    }
    // Posting may move rows around (a new or changed key): find the target again by its bookmark.
    const Record* record = storedRecord(pos);
    // The bookmark is read before posting, because a post may reorder rows and make pos point at
    // another record.
    const qint64 target = record ? record->rowid : 0;
    c.checkBrowseMode();
    if (!target || !c.gotoBookmark(target))
        c.setRecNo(qMin(pos, c.recordCount() - 1));
}

// --- the model's interface --------------------------------------------------------------------

int CursorTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int CursorTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CursorTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index))
        return QVariant();
    const int column = index.column();
    const int field = m_fieldIndexes.value(column, -1);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case FieldValueRole: {
        int pos = -1;
        const RowKind kind = rowKind(index.row(), &pos);
        if (kind == RowKind::None || field < 0)
            return role == FieldValueRole ? QVariant() : QVariant(QString());
        if (kind == RowKind::Current || kind == RowKind::Inserted) {
            if (role == FieldValueRole)
                return m_cursor->field(field).value();
            if (role == Qt::EditRole) {
                try {
                    // The edit role gives the field's edit text rather than its display text, so
                    // an editor opens on what it may take back.
                    return m_cursor->field(field).text();
                } catch (const std::exception&) {
                    return QString();
                }
            }
            return currentText(column);
        }
        if (role == FieldValueRole) {
            const Record* record = storedRecord(pos);
            return record ? record->values.value(field) : QVariant();
        }
        return storedText(pos, column);
    }
    case Qt::TextAlignmentRole:
        if (field >= 0 && store::isNumericType(m_cursor->fieldInfo(field).type))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        if (m_columns[column].bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::ForegroundRole:
        return m_columns[column].color.isValid() ? QVariant(m_columns[column].color) : QVariant();
    default:
        return QVariant();
    }
}

bool CursorTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // flags() limits writes to editable data fields of the current row, so field is never -1 here.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int field = m_fieldIndexes.value(index.column(), -1);
    Cursor& c = *m_cursor;
    const bool ok = m_boundary->run([&] {
        if (!c.isEditing())
            c.edit();
        c.field(field).setText(value.toString());
    });
    const int row = currentRow();
    // Repainted even on a refusal, as the field may have changed before it was refused.
    if (row >= 0)
        Q_EMIT dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    return ok;
}

QVariant CursorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return QVariant();
        const GridColumn& column = m_columns[section];
        return column.title.isEmpty() ? column.field : column.title;
    }
    if (section < 0 || section >= m_rowCount || section != currentRow())
        return QString();
    switch (m_cursor->state()) {
    case Cursor::State::Insert:
        return QStringLiteral("*");
    case Cursor::State::Edit:
        return QStringLiteral("I");
    default:
        return QStringLiteral("▶");
    }
}

Qt::ItemFlags CursorTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int field = m_fieldIndexes.value(index.column(), -1);
    if (isEditable() && field >= 0 && index.row() == currentRow()
        && m_cursor->fieldInfo(field).kind == store::FieldKind::Data
        && m_cursor->fieldInfo(field).type != store::FieldType::AutoInc)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// --- following the cursor ---------------------------------------------------------------------

void CursorTableModel::rememberCurrent()
{
    // Only a browsing cursor's record is kept, so during an insert m_stored still holds the row
    // the insert buffer hides.
    if (m_cursor && m_cursor->state() == Cursor::State::Browse) {
        m_stored = m_cursor->currentRecord();
        m_storedPos = m_cursor->recNo();
    }
}

void CursorTableModel::reset()
{
    beginResetModel();
    m_pages.clear();
    m_pageOrder.clear();
    resolveColumns();
    m_open = m_cursor && m_cursor->isOpen();
    m_baseCount = baseCount();
    m_insertRow = -1;
    if (m_cursor && m_cursor->state() == Cursor::State::Insert)
        m_insertRow = qBound(0, m_cursor->recNo(), m_baseCount);
    m_rowCount = m_baseCount + (m_insertRow >= 0 ? 1 : 0);
    rememberCurrent();
    endResetModel();
    emitRowChanged(currentRow());
}

void CursorTableModel::onStateChanged()
{
    const bool open = m_cursor && m_cursor->isOpen();
    // Open state or record count differing from what views were told makes row-by-row updates
    // unsafe, so everything is rebuilt.
    if (!open || open != m_open || baseCount() != m_baseCount) {
        reset();
        return;
    }
    int wanted = -1;
    if (m_cursor->state() == Cursor::State::Insert)
        wanted = qBound(0, m_cursor->recNo(), m_baseCount);
    if (wanted != m_insertRow) {
        // The old insert row is removed before the new one is added, so each step leaves the views
        // with a count they can check: m_rowCount is set between each begin and end call.
        if (m_insertRow >= 0) {
            beginRemoveRows(QModelIndex(), m_insertRow, m_insertRow);
            m_insertRow = -1;
            m_rowCount = m_baseCount;
            endRemoveRows();
        }
        if (wanted >= 0) {
            beginInsertRows(QModelIndex(), wanted, wanted);
            m_insertRow = wanted;
            m_rowCount = m_baseCount + 1;
            endInsertRows();
        }
    }
    // A page read during an edit holds the edit buffer at the cursor's position.
    if (m_insertRow < 0)
        dropPageOf(m_cursor->recNo());
    rememberCurrent();
    const int row = currentRow();
    if (row >= 0 && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    emitRowChanged(row);
}

void CursorTableModel::onRecordChanged()
{
    if (!m_cursor || !m_cursor->isOpen() || !m_open || baseCount() != m_baseCount) {
        reset();
        return;
    }
    rememberCurrent();
    const int old = m_currentRow;
    const int row = currentRow();
    // Both the row the cursor left and the row it reached are repainted, so the buffer shown at
    // each is up to date.
    for (int r : {old, row})
        if (r >= 0 && r < m_rowCount && !m_columns.isEmpty())
            Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
    emitRowChanged(row);
}

void CursorTableModel::onFieldChanged(int)
{
    const int row = currentRow();
    // A field change only touches the cursor's buffer, which shows in the current row alone.
    if (row >= 0 && row < m_rowCount && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void CursorTableModel::emitRowChanged(int row)
{
    const int old = m_currentRow;
    m_currentRow = row;
    if (old != row) {
        // The old row is repainted only if it still exists, since a removed insert row may lie
        // past the new count.
        if (old >= 0 && old < m_rowCount)
            Q_EMIT headerDataChanged(Qt::Vertical, old, old);
    }
    if (row >= 0)
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
    // Emitted on every call, even when the row did not change.
    Q_EMIT currentRowChanged(row);
}

} // namespace widgets
