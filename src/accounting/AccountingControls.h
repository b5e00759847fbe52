#pragma once

#include "widgets/CursorNavigator.h"

#include <QString>
#include <QStringList>

class QLabel;
class QMenu;
class QWidget;

namespace store {
class Cursor;
}

namespace widgets {
class CursorGrid;
}

namespace kzp {

class Dialogs;
class Session;

// Pieces the accounting windows share.
namespace accounting {

// A navigator showing the given buttons with the hints in button order (all ten hints). With
// rulesAsk the navigator asks nothing before deleting, the record rules ask; otherwise it asks
// its own question.
widgets::CursorNavigator* navigator(Dialogs& dialogs, const QList<widgets::CursorNavigator::Button>& buttons,
                                    const QStringList& hints, QWidget* parent, bool rulesAsk = false);

// With browseOnly the navigator shows only its moves and "Odśwież", otherwise every button.
void showBrowseButtonsOnly(widgets::CursorNavigator* navigator, bool browseOnly);

// The grid's context menu with "<insertText>", "Zapisz " and "Anuluj" (the last two only while the
// cursor's row is being changed or added), opened by the grid's right button.
QMenu* editingMenu(Dialogs& dialogs, store::Cursor& cursor, const QString& insertText, widgets::CursorGrid* grid,
                   QWidget* parent);

// The context menu of a journal grid: "<insertText>" and "<deleteText>", refused with the
// update-right message to a user who may only browse, then "Zapisz " and "Anuluj" (the last two only
// while the cursor's row is being changed or added). Attach it to its grid with attachMenu.
QMenu* journalMenu(Dialogs& dialogs, const Session& session, store::Cursor& cursor, const QString& insertText,
                   const QString& deleteText, QWidget* parent);

// Opens the menu on a right click in the grid.
void attachMenu(QMenu* menu, widgets::CursorGrid* grid);

// Shows the cursor's state in the pane's function label ("Dopis", "Zmiana", nothing): a new row
// puts the focus in its first field, browsing puts it back in the grid of a visible pane.
void showEditState(store::Cursor& cursor, QLabel* label, QWidget* firstField, widgets::CursorGrid* grid);

// The fund's name as a bold title.
QLabel* fundTitle(const QString& name, QWidget* parent);

} // namespace accounting
} // namespace kzp
