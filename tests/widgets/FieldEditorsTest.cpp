/*
 * Exercises the field-bound editors against the people cursor from CursorFixture. Each test binds
 * editors to fields with bind(), drives them with real key and mouse events in a window, and then
 * checks three things: the cursor state, the field values and the texts recorded by the fixture's
 * dialogs object. SetUp installs a Kwota rule that refuses negative amounts, fills five rows and
 * gives the window a vertical layout that add() fills. Typing moves the cursor into Edit. Leaving
 * an editor with Tab writes its text to the field. A refused text brings up a dialog while the
 * editor keeps the focus. The window must be shown and active before key events are sent, which
 * typeAndLeave and showWindow see to.
 */
#include "CursorFixture.h"

#include "store/StoreError.h"
#include "support/PolishTyping.h"
#include "widgets/CursorNavigator.h"
#include "widgets/FieldCheckBox.h"
#include "widgets/FieldDateEdit.h"
#include "widgets/FieldLineEdit.h"
#include "widgets/FieldLookupCombo.h"
#include "widgets/FieldMemo.h"

#include <QApplication>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

namespace widgets::test {
namespace {

// The fixture holds the people cursor and dialogs recorder from CursorFixture, plus one top-level
// window that every editor is added to. The window is shown only when a helper first needs it, so
// tests that never call showWindow run with it hidden.
class FieldEditorsTest : public CursorFixture {
protected:
    void SetUp() override
    {
        CursorFixture::SetUp();
        // The Kwota rule throws RuleError for any amount below zero, and the editors turn that
        // into the refusal the tests expect. For example, typing -5 leaves Kwota at its old value.
        people->hooks("Kwota").onValidate = [](store::Field& f) {
            if (f.asFloat() < 0)
                throw store::RuleError("Kwota nie może być ujemna !!!");
        };
        // The line-edit cases rely on row 2 holding Kwota 2.0 and DataWpisu 2003-05-31 after this
        // fill.
        fillPeople(5);
        window.resize(400, 300);
        // The layout is parented to the window, so it becomes window.layout(), which add() relies
        // on. The window owns it.
        new QVBoxLayout(&window);
    }

    // Appends the editor to the window's layout and shows it, returning the same pointer so
    // construction, adding and binding can be chained.
    template <class Editor>
    Editor* add(Editor* editor)
    {
        window.layout()->addWidget(editor);
        editor->show();
        return editor;
    }

    // Shows the window and types into the editor as a user would, then leaves it with Tab.
    void typeAndLeave(QWidget* editor, const QString& text, bool clearFirst = true)
    {
        // Key clicks only reach the editor, and Tab only moves the focus, once the window is
        // active.
        showWindow();
        editor->setFocus();
        if (clearFirst) {
            // Ctrl+A then Delete empties the editor, so the typed text replaces what the field
            // showed rather than adding to it.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Delete);
        }
        kzp::test::typeText(editor, text);
        // Tab moves focus to the next editor, and losing focus is what makes the editor write its
        // text to the field. Each test therefore needs a second focusable widget in the window.
        QTest::keyClick(editor, Qt::Key_Tab);
    }

    void showWindow()
    {
        // Showing twice is skipped so several helpers can call this. ASSERT_TRUE here ends only
        // this function, so the calling test carries on after a failed wait.
        if (!window.isVisible()) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
    }

    QWidget window;
};

TEST_F(FieldEditorsTest, LineEditsWriteTypedTextOrKeepItWhenRefused)
{
    struct Case {
        const char* field;
        QString typed;
        QString shownAfter;  // the editor's text afterwards
        QVariant value;      // the field's value afterwards
        QString message;     // the refusal shown, if any
    };
    // Each case types into row 2. shownAfter differs from typed where the editor rewrites an
    // accepted text: 12,5 becomes 12,50 and 2004-1-5 becomes 2004-01-05. value keeps the row's old
    // value where the text is refused.
    const QList<Case> cases = {
        {"Nazwisko", "Łęcka-Źdźbło", "Łęcka-Źdźbło", "Łęcka-Źdźbło", {}},
        {"Kwota", "12,5", "12,50", 12.5, {}},
        {"Kwota", "-5", "-5", 2.0, "Kwota nie może być ujemna !!!"},
        {"Kwota", "dwa", "dwa", 2.0, "„dwa” nie jest poprawną liczbą."},
        {"DataWpisu", "2003-02-30", "2003-02-30", QDate(2003, 5, 31), "„2003-02-30” nie jest poprawną datą."},
        {"DataWpisu", "2004-01-15", "2004-01-15", QDate(2004, 1, 15), {}},
        {"DataWpisu", "2004-1-5", "2004-01-05", QDate(2004, 1, 5), {}},
        {"DataWpisu", "", "", QVariant(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed.toStdString());
        // Cancel drops the previous case's pending edit, so every case starts from the stored row
        // 2 and from Browse.
        people->cancel();
        people->setRecNo(2);
        // Clearing the recorder means only this case's refusals are compared.
        dialogs.clear();
        // FieldDateEdit is held through a FieldLineEdit pointer, so date and plain cases share the
        // same checks.
        FieldLineEdit* edit = QString(c.field) == "DataWpisu" ? add(new FieldDateEdit(dialogs, &window))
                                                              : add(new FieldLineEdit(dialogs, &window));
        // other exists only as a Tab target; without it focus would not leave edit and nothing
        // would be written.
        auto* other = add(new FieldLineEdit(dialogs, &window));
        edit->bind(*people, c.field);
        other->bind(*people, "Nazwisko");
        typeAndLeave(edit, c.typed);

        // Even a refused or empty text leaves the cursor in Edit, since typing started the edit
        // before the text was checked.
        EXPECT_EQ(people->state(), store::Cursor::State::Edit);
        EXPECT_EQ(people->field(c.field).value(), c.value);
        EXPECT_EQ(edit->text(), c.shownAfter);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.shown().isEmpty());
        } else {
            ASSERT_EQ(dialogs.texts(), QStringList{c.message});
            EXPECT_EQ(dialogs.last().icon, kzp::Dialogs::Icon::Error);
            EXPECT_TRUE(edit->hasFocus()) << "a refused text keeps the focus";
        }
        // Deleting both editors removes them from the layout, so each case works with just its own
        // pair.
        delete edit;
        delete other;
    }
}

TEST_F(FieldEditorsTest, ADateTheRulesEmptyAndRefuseIsShownEmpty)
{
    // As the contributions' date: a text that is no date empties the field, then is refused.
    people->hooks("DataWpisu").onSetText = [](store::Field& f, const QString& text) {
        // The hook parses the text as a date. On a RuleError it empties the field before throwing
        // its own message, so the field has already changed when the refusal reaches the editor.
        try {
            f.setValue(store::Field::parseText(store::FieldType::Date, text));
        } catch (const store::RuleError&) {
            f.clear();
            throw store::RuleError("Data musi być dobrze określona !!!");
        }
    };
    people->close(); // hooks are taken when the cursor opens
    people->open();
    people->setRecNo(2);
    auto* edit = add(new FieldDateEdit(dialogs, &window));
    edit->bind(*people, "DataWpisu");
    add(new FieldLineEdit(dialogs, &window))->bind(*people, "Nazwisko"); // where Tab goes
    // This is checked first so that the null afterwards shows the hook cleared the field, rather
    // than the row having been empty.
    ASSERT_FALSE(people->field("DataWpisu").isNull());
    // 2026-02-30 is no real day, so parsing fails and only the hook's message is shown.
    typeAndLeave(edit, "2026-02-30");

    EXPECT_EQ(dialogs.texts(), QStringList{"Data musi być dobrze określona !!!"});
    EXPECT_TRUE(people->field("DataWpisu").isNull());
    EXPECT_EQ(edit->text(), "") << "the editor shows what the field holds, not the refused text";
}

TEST_F(FieldEditorsTest, EditorsFollowTheCursorAndAreReadOnlyWhenItIsClosed)
{
    auto* name = add(new FieldLineEdit(dialogs, &window));
    auto* active = add(new FieldCheckBox(dialogs, &window));
    auto* notes = add(new FieldMemo(dialogs, &window));
    name->bind(*people, "Nazwisko");
    active->bind(*people, "Aktywny");
    notes->bind(*people, "Uwagi");
    // Binding alone fills the editors from the current row, row 0, without the window being shown.
    EXPECT_EQ(name->text(), personName(0));
    EXPECT_TRUE(active->isChecked());

    people->setRecNo(3);
    EXPECT_EQ(name->text(), personName(3));
    people->edit();
    // Values set in code rather than typed still reach the bound editors, including the checkbox
    // and the multi-line memo.
    people->field("Nazwisko").setValue("Zmiana w kodzie");
    people->field("Aktywny").setValue(false);
    people->field("Uwagi").setValue("dwie\nlinie");
    EXPECT_EQ(name->text(), "Zmiana w kodzie");
    EXPECT_FALSE(active->isChecked());
    EXPECT_EQ(notes->toPlainText(), "dwie\nlinie");
    // Cancel restores row 3 as stored, and its Uwagi is empty.
    people->cancel();
    EXPECT_EQ(name->text(), personName(3));
    EXPECT_TRUE(notes->toPlainText().isEmpty());

    EXPECT_FALSE(name->isReadOnly());
    // Closing the cursor empties and locks every bound editor. The checkbox has no read-only
    // state, so it is disabled instead.
    people->close();
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_FALSE(active->isEnabled());
    EXPECT_TRUE(notes->isReadOnly());
    // Reopening puts the cursor back on row 0, and the editors become editable again.
    people->open();
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_EQ(name->text(), personName(0));
}

TEST_F(FieldEditorsTest, TypingIntoARowTheRulesDoNotLetChangeShowsTheRefusalAndTheRow)
{
    // beforeEdit runs when the cursor is asked to enter Edit, and throwing from it refuses the
    // edit.
    people->beforeEdit = [](store::Cursor&) { throw store::RuleError("Miesiąc zamknięty !!!"); };
    auto* name = add(new FieldLineEdit(dialogs, &window));
    name->bind(*people, "Nazwisko");
    showWindow();
    name->setFocus();
    // The first keystroke tries to start the edit. After the refusal the editor goes back to the
    // row's text, so the typed x does not remain.
    kzp::test::typeText(name, "x");
    EXPECT_EQ(dialogs.texts(), QStringList{"Miesiąc zamknięty !!!"});
    EXPECT_EQ(people->state(), store::Cursor::State::Browse);
    EXPECT_EQ(name->text(), personName(0));
}

TEST_F(FieldEditorsTest, CheckBoxAndMemoWriteTheirFields)
{
    // This constructor also takes the box's label.
    auto* active = add(new FieldCheckBox("Pracownik własny", dialogs, &window));
    auto* notes = add(new FieldMemo(dialogs, &window));
    active->bind(*people, "Aktywny");
    notes->bind(*people, "Uwagi");
    showWindow();

    ASSERT_TRUE(active->isEnabled());
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(6, active->height() / 2)); // on the box itself
    EXPECT_EQ(people->state(), store::Cursor::State::Edit);
    // Row 0 starts checked, so one click stores false and starts the edit.
    EXPECT_FALSE(people->field("Aktywny").asBool());

    // The memo's text is written to Uwagi when Tab leaves it, before post stores the row.
    typeAndLeave(notes, "Uwaga o żyrancie", false);
    EXPECT_EQ(people->field("Uwagi").asString(), "Uwaga o żyrancie");
    // After post the editors still show the stored values: the memo text and the unchecked box.
    people->post();
    EXPECT_EQ(notes->toPlainText(), "Uwaga o żyrancie");
    EXPECT_FALSE(active->isChecked());

    // A click the rules refuse is undone on the box.
    people->hooks("Aktywny").onValidate = [](store::Field&) { throw store::RuleError("Nie wolno !!!"); };
    // This click would check the box again, but the onValidate hook refuses it.
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(6, active->height() / 2)); // on the box itself
    EXPECT_EQ(dialogs.texts(), QStringList{"Nie wolno !!!"});
    // The box is reset to what the field holds, so box and field still agree after a refusal.
    EXPECT_FALSE(active->isChecked());
    EXPECT_FALSE(people->field("Aktywny").asBool());
}

TEST_F(FieldEditorsTest, StoringFromTheNavigatorTakesTheTextStillInTheFocusedEditor)
{
    auto* amount = add(new FieldLineEdit(dialogs, &window));
    auto* navigator = add(new CursorNavigator(dialogs, &window));
    amount->bind(*people, "Kwota");
    navigator->bindCursor(*people);
    showWindow();
    people->setRecNo(1);
    amount->setFocus();
    // Ctrl+A without Delete selects the old amount, so typing 77 replaces it. No Tab follows, so
    // 77 is only pending in the focused editor.
    QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
    kzp::test::typeText(amount, "77");
    ASSERT_EQ(people->state(), store::Cursor::State::Edit);

    // Post has to take the pending text from the editor before storing; the field check below
    // shows that 77 was stored.
    QTest::mouseClick(navigator->button(CursorNavigator::Post), Qt::LeftButton);

    EXPECT_EQ(people->state(), store::Cursor::State::Browse);
    EXPECT_EQ(people->field("Kwota").asFloat(), 77.0);

    // A refused pending text stops the store: the row stays in edit with the text typed.
    QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
    kzp::test::typeText(amount, "-1");
    // trigger() runs the same action as the button and returns false when the store did not
    // happen.
    EXPECT_FALSE(navigator->trigger(CursorNavigator::Post));
    EXPECT_EQ(dialogs.texts(), QStringList{"Kwota nie może być ujemna !!!"});
    EXPECT_EQ(people->state(), store::Cursor::State::Edit);
    // The refused text stays in the editor for the user to correct.
    EXPECT_EQ(amount->text(), "-1");
}

TEST_F(FieldEditorsTest, LookupComboShowsTheListAndStoresTheKey)
{
    auto* department = add(new FieldLookupCombo(dialogs, &window));
    // Dzial is matched against the departments' Id, and the brace list picks the departments
    // columns Nazwa and Symbol for the list.
    department->bind(*people, "Dzial", *departments, "Id", {{"Nazwa", "", 20}, {"Symbol", "", 5}});
    showWindow();
    // Person 0 is in department 1, person 1 in department 2.
    EXPECT_EQ(department->currentText(), "Księgowość");
    people->setRecNo(1);
    EXPECT_EQ(department->currentText(), "Produkcja");
    // Three departments give three entries, whatever row the people cursor is on.
    EXPECT_EQ(department->count(), 3);

    const int lodz = department->findText("Łódź");
    ASSERT_GE(lodz, 0);
    department->setFocus();
    department->setCurrentIndex(lodz);
    // setCurrentIndex alone does not emit activated, so the test emits it as a user's choice
    // would; the combo writes the key on that signal.
    Q_EMIT department->activated(lodz); // what choosing from the open list does
    EXPECT_EQ(people->state(), store::Cursor::State::Edit);
    // The key stored for Łódź is 3.
    EXPECT_EQ(people->field("Dzial").asInt(), 3);
    people->post();
    EXPECT_EQ(department->currentText(), "Łódź");

    // Delete on the focused combo empties the field and leaves no entry selected.
    QTest::keyClick(department, Qt::Key_Delete);
    EXPECT_TRUE(people->field("Dzial").isNull());
    EXPECT_EQ(department->currentIndex(), -1);

    // A key with no row in the list shows nothing rather than a wrong row.
    people->field("Dzial").setValue(99);
    EXPECT_EQ(department->currentIndex(), -1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Cancel throws away the 99, so the later steps see the stored key.
    people->cancel();

    // A window may bind a combo again or let it go: neither touches a model the combo dropped.
    department->unbind();
    // Rebinding after unbind builds a fresh list with one column, and the departments rows are
    // listed again.
    department->bind(*people, "Dzial", *departments, "Id", {{"Symbol", "", 5}});
    people->setRecNo(0);
    EXPECT_EQ(department->count(), 3);
    department->unbind();
    // After unbind the combo holds no entries.
    EXPECT_EQ(department->count(), 0);
}

} // namespace
} // namespace widgets::test
