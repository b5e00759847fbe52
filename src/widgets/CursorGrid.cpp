/*
 * Shows a store::Cursor as a single-row-select grid whose keys drive the cursor, through a
 * CursorTableModel and a CursorSelectionSync created together on binding and deleted together on
 * unbinding. Cursor actions from keys run through the window's CursorNavigator for the same cursor
 * when one shows the matching button, and otherwise run directly on the cursor inside the command
 * boundary. The page size of the model's cache follows the viewport height on binding and on each
 * resize.
 */
#include "widgets/CursorGrid.h"

#include "store/Cursor.h"
#include "widgets/CursorNavigator.h"
#include "widgets/CursorSelectionSync.h"
#include "widgets/CursorTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>

namespace widgets {

CursorGrid::CursorGrid(kzp::Dialogs& dialogs, QWidget* parent) : QTableView(parent), m_boundary(dialogs)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    // Fixed row heights: the view never asks thousands of rows for their size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed height of a text line plus 6 pixels, so each row costs the same and the row count
    // alone sets the scroll range.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Wide enough for the ▶ current-row marker the model puts in the vertical header, plus a
    // margin.
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("▶")) + 10);
    horizontalHeader()->setHighlightSections(false);
}

CursorGrid::~CursorGrid() = default;

store::Cursor* CursorGrid::boundCursor() const
{
    return m_model ? &m_model->cursor() : nullptr;
}

void CursorGrid::bindCursor(store::Cursor& cursor, const QList<GridColumn>& columns)
{
    // Any earlier model and its sync go first, so at most one pair exists per grid.
    unbind();
    m_model = new CursorTableModel(cursor, this);
    m_model->setColumns(columns);
    m_model->setEditable(m_editable, m_boundary);
    setModel(m_model);
    // Created after setModel, because the view makes a new selection model for the new model and
    // the sync must watch that one.
    m_sync = new CursorSelectionSync(*selectionModel(), *m_model, m_boundary, this);
    applyWidths();
    fitPagesToView();
}

void CursorGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitPagesToView();
}

void CursorGrid::fitPagesToView()
{
    if (!m_model)
        return;
    const int rowHeight = qMax(1, verticalHeader()->defaultSectionSize());
    // The +1 counts a partly visible row at the bottom.
    const int shown = viewport()->height() / rowHeight + 1;
    // Twice what shows, in tens, at least 20 and at most the default.
    m_model->suggestPageSize(qBound(20, (2 * shown + 9) / 10 * 10, CursorTableModel::DefaultPageSize));
}

void CursorGrid::unbind()
{
    if (!m_model)
        return;
    // Taken before detaching the model: the view does not delete its old selection model when the
    // model changes, so it is deleted here.
    QItemSelectionModel* selection = selectionModel();
    // The sync goes before the selection model and model it refers to.
    delete m_sync;
    m_sync = nullptr;
    setModel(nullptr);
    delete selection;
    delete m_model;
    m_model = nullptr;
}

void CursorGrid::setEditable(bool editable)
{
    m_editable = editable;
    // AnyKeyPressed lets typing over a cell open its editor directly.
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    if (m_model)
        m_model->setEditable(editable, m_boundary);
}

void CursorGrid::applyWidths()
{
    // Column widths are in characters: a width of 10 with a 7-pixel digit gives 10 * 7 + 12 = 82
    // pixels. A width of 0 or less leaves the column as the view sizes it.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const QList<GridColumn>& columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width * digit + 12);
}

CursorNavigator* CursorGrid::navigator() const
{
    if (m_navigator || !m_model)
        return m_navigator;
    const store::Cursor* cursor = &m_model->cursor();
    // The first navigator under the same top-level window that is bound to this cursor wins;
    // nothing is cached, so each key press searches again.
    for (CursorNavigator* n : window()->findChildren<CursorNavigator*>())
        if (n->boundCursor() == cursor)
            return n;
    return nullptr;
}

bool CursorGrid::runNavigator(int button, bool* succeeded)
{
    CursorNavigator* nav = navigator();
    const auto b = CursorNavigator::Button(button);
    // A hidden button counts as no action, so the caller falls back to its own handling (Esc
    // cancels directly) or lets the key go on.
    if (!nav || nav->button(b)->isHidden())
        return false;
    const bool ok = nav->trigger(b);
    if (succeeded)
        *succeeded = ok;
    return true;
}

void CursorGrid::keyPressEvent(QKeyEvent* event)
{
    // While a cell editor is open, every key goes to the view and its editor untouched.
    if (m_model && state() != QAbstractItemView::EditingState) {
        store::Cursor& cursor = m_model->cursor();
        // Dropping the keypad flag lets keypad Insert and Delete count as the plain keys.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        switch (event->key()) {
        case Qt::Key_Insert:
            if (modifiers == Qt::NoModifier && runNavigator(CursorNavigator::Insert)) {
                event->accept();
                return;
            }
            break;
        case Qt::Key_Delete:
            if (modifiers == Qt::ControlModifier && runNavigator(CursorNavigator::Delete)) {
                event->accept();
                return;
            }
            break;
        case Qt::Key_Escape:
            // Esc drops the row being typed; only with nothing typed does it reach the window.
            if (cursor.isEditing()) {
                if (!runNavigator(CursorNavigator::Cancel))
                    m_boundary.run([&] { cursor.cancel(); });
                event->accept();
                return;
            }
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Leaving a typed row stores it through the rules first; a refusal keeps the row.
            if (cursor.isEditing() && !cursor.isModified()) {
                m_boundary.run([&] { cursor.cancel(); });
            } else if (cursor.isEditing()) {
                bool stored = false;
                if (!runNavigator(CursorNavigator::Post, &stored))
                    stored = m_boundary.run([&] { cursor.post(); });
                // A refused post swallows the key, so the grid stays on the typed row; a stored
                // row lets the view move on.
                if (!stored) {
                    event->accept();
                    return;
                }
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_model->currentRow() >= 0)
                Q_EMIT rowActivated();
            // Enter is always consumed, even with no current row to report.
            event->accept();
            return;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier) {
                const bool toFirst = event->key() == Qt::Key_Home;
                m_boundary.run([&] { toFirst ? cursor.first() : cursor.last(); });
                event->accept();
                return;
            }
            break;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void CursorGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // The base handler runs first; a double click that opened a cell editor is not an activation.
    if (m_model && indexAt(event->position().toPoint()).isValid() && state() != QAbstractItemView::EditingState)
        Q_EMIT rowActivated();
}

} // namespace widgets
