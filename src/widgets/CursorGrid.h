#pragma once

#include "widgets/CommandBoundary.h"
#include "widgets/GridColumn.h"

#include <QTableView>

namespace store {
class Cursor;
}

namespace widgets {

class CursorNavigator;
class CursorTableModel;
class CursorSelectionSync;

// A grid over a cursor. Its current row is the cursor's current record: moving in the grid by
// mouse or keyboard moves the cursor, moving the cursor moves the grid. Read-only unless made
// editable, in which case a typed cell goes to the field's setText inside the command boundary.
// The keys a clerk expects of a data grid run the actions of the window's navigator over the same
// cursor, with its rules and questions: Insert adds a row, Ctrl+Delete deletes one, Esc cancels the
// row being typed (and only closes the window when nothing is typed), and leaving a typed row with
// the arrow keys stores it first.
class CursorGrid : public QTableView {
    Q_OBJECT
public:
    explicit CursorGrid(kzp::Dialogs& dialogs, QWidget* parent = nullptr);
    ~CursorGrid() override;

    void bindCursor(store::Cursor& cursor, const QList<GridColumn>& columns);
    void unbind();
    bool isBound() const { return m_model != nullptr; }
    CursorTableModel* cursorModel() const { return m_model; }
    store::Cursor* boundCursor() const;

    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    const CommandBoundary& boundary() const { return m_boundary; }

    // The navigator whose actions the grid's keys run; without one set, the navigator of the same
    // window bound to the same cursor.
    void setNavigator(CursorNavigator* navigator) { m_navigator = navigator; }
    CursorNavigator* navigator() const;

Q_SIGNALS:
    // Enter or a double click on a row; the cursor is on that row.
    void rowActivated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidths();
    // Pages of the model's cache are about what the grid shows: a jump (a search, the last row)
    // reads, and calculates the fields of, little more than what comes into view.
    void fitPagesToView();
    // Runs a navigator action the window shows; answers false when there is none to run.
    bool runNavigator(int button, bool* succeeded = nullptr);

    CommandBoundary m_boundary;
    CursorTableModel* m_model = nullptr;
    CursorSelectionSync* m_sync = nullptr;
    bool m_editable = false;
    CursorNavigator* m_navigator = nullptr;
};

} // namespace widgets
