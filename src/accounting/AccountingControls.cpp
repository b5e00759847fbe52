/*
 * Builds the widgets the accounting panes share: a navigator, context menus for grids, a bold fund
 * title, and a label showing the cursor's state. The menu actions keep references to the dialogs,
 * the session and the cursor, so these must outlive the menu. editingMenu attaches its menu to the
 * grid itself, while a journal menu must be passed to attachMenu by the caller. showEditState is
 * meant to be called on each state change of the cursor.
 */
#include "accounting/AccountingControls.h"

#include "data/UpdateRight.h"
#include "ledger/CardControls.h"
#include "store/Cursor.h"
#include "widgets/CursorGrid.h"

#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace kzp::accounting {

widgets::CursorNavigator* navigator(Dialogs& dialogs, const QList<widgets::CursorNavigator::Button>& buttons,
                                    const QStringList& hints, QWidget* parent, bool rulesAsk)
{
    auto* nav = new widgets::CursorNavigator(dialogs, parent);
    nav->setObjectName(QStringLiteral("DBNavigator1"));
    nav->setVisibleButtons(buttons);
    nav->setHints(hints);
    // With rulesAsk the navigator's confirmation always answers true, so it asks nothing before a
    // delete.
    if (rulesAsk)
        nav->setDeleteConfirmation([] { return true; });
    return nav;
}

void attachMenu(QMenu* menu, widgets::CursorGrid* grid)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so the connection ends when the menu is destroyed. The
    // point is mapped to global coordinates through the grid's viewport.
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [menu, grid](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
}

void showBrowseButtonsOnly(widgets::CursorNavigator* navigator, bool browseOnly)
{
    using B = widgets::CursorNavigator;
    // Browsing keeps the four moves and Refresh, and editing shows allButtons().
    navigator->setVisibleButtons(browseOnly ? QList<B::Button>{B::First, B::Prior, B::Next, B::Last, B::Refresh}
                                            : B::allButtons());
}

namespace {

// "Zapisz " and "Anuluj", enabled only while the cursor's row is being changed or added.
void addSaveAndCancel(QMenu* menu, Dialogs& dialogs, store::Cursor& cursor, QWidget* parent)
{
    QAction* post = menu->addAction(QStringLiteral("Zapisz "), parent, [&dialogs, &cursor] { card::postIfEditing(dialogs, cursor); });
    QAction* cancel =
        menu->addAction(QStringLiteral("Anuluj"), parent, [&dialogs, &cursor] { card::cancelIfEditing(dialogs, cursor); });
    // The enabled state is worked out again each time the menu is about to open, because the
    // cursor's state may have changed since the last opening.
    QObject::connect(menu, &QMenu::aboutToShow, parent, [&cursor, post, cancel] {
        post->setEnabled(cursor.isEditing());
        cancel->setEnabled(cursor.isEditing());
    });
}

} // namespace

QMenu* editingMenu(Dialogs& dialogs, store::Cursor& cursor, const QString& insertText, widgets::CursorGrid* grid,
                   QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    menu->addAction(insertText, parent, [&dialogs, &cursor] { card::startInsert(dialogs, cursor); });
    addSaveAndCancel(menu, dialogs, cursor, parent);
    attachMenu(menu, grid);
    return menu;
}

QMenu* journalMenu(Dialogs& dialogs, const Session& session, store::Cursor& cursor, const QString& insertText,
                   const QString& deleteText, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The right is checked at each click rather than when the menu is built, and a refusal leaves
    // the cursor as it is.
    menu->addAction(insertText, parent, [&dialogs, &session, &cursor] {
        if (updateRight::checkUpdateRight(session, dialogs))
            card::startInsert(dialogs, cursor);
    });
    menu->addAction(deleteText, parent, [&dialogs, &session, &cursor] {
        if (updateRight::checkUpdateRight(session, dialogs))
            card::startDelete(dialogs, cursor);
    });
    addSaveAndCancel(menu, dialogs, cursor, parent);
    return menu;
}

QLabel* fundTitle(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("NazwaKasy"));
    l->setTextFormat(Qt::PlainText);
    l->setText(name);
    QFont f = l->font();
    f.setBold(true);
    // The font is enlarged by a fifth, so a 10-point font becomes 12 points.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    return l;
}

void showEditState(store::Cursor& cursor, QLabel* label, QWidget* firstField, widgets::CursorGrid* grid)
{
    switch (cursor.state()) {
    case store::Cursor::State::Insert:
        label->setText(QStringLiteral("Dopis"));
        // The focus is set after the current event has been handled. The call is tied to
        // firstField, so it is dropped if that widget is destroyed first.
        QTimer::singleShot(0, firstField, [firstField] { firstField->setFocus(); });
        break;
    case store::Cursor::State::Edit:
        label->setText(QStringLiteral("Zmiana"));
        break;
    default:
        label->clear();
        // The focus returns to the grid only when it is visible, so a hidden pane does not take
        // it.
        if (grid->isVisible())
            grid->setFocus();
        break;
    }
}

} // namespace kzp::accounting
