#pragma once

#include "support/PolishTyping.h"
#include "widgets/CursorTableModel.h"
#include "widgets/FieldLineEdit.h"
#include "widgets/FieldLookupCombo.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace kzp::test {

inline void showAndWait(QWidget& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
}

// Types into a field editor as a user does and confirms it.
inline void type(widgets::FieldLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    typeText(edit, text);
    ASSERT_TRUE(edit->commit());
}

// Picks the list row whose field holds `value`, as a click in the open list does.
inline void pick(widgets::FieldLookupCombo* combo, const QString& field, const QVariant& value)
{
    widgets::CursorTableModel* list = combo->listModel();
    ASSERT_NE(list, nullptr);
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->fieldValue(r, field) == value) {
            ASSERT_TRUE(combo->choose(r));
            return;
        }
    FAIL() << "no list row with " << value.toString().toStdString();
}

inline QAction* menuAction(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
}

} // namespace kzp::test
