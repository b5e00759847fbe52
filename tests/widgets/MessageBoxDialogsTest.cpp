/*
 * Tests MessageBoxDialogs by showing real modal message boxes and answering them from a zero-delay
 * timer queued before the blocking call. whenBoxShown polls until a QMessageBox is the active
 * modal widget. It then copies the box's caption, text, icon, default button, sorted button labels
 * and parent into a SeenBox. Finally it hands the box to press or pressEscape, which closes it and
 * lets the dialog call return its answer. Each test must queue whenBoxShown before calling the
 * dialog, because that call does not return until the box is closed.
 */
#include "widgets/MessageBoxDialogs.h"
#include "support/PolishTyping.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace kzp {
namespace {

// What the test saw of the box while it was on screen.
struct SeenBox {
    // Stays false unless the box was found. Each test asserts it first, so a box that never
    // appeared is reported rather than compared.
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
    QStringList buttons;
    QWidget* parent = nullptr;
};

// Once the modal box is up, records it and hands it to `act`, which must close it.
void whenBoxShown(SeenBox& seen, std::function<void(QMessageBox*)> act, int triesLeft = 200)
{
    // This runs inside the box's modal event loop. seen is captured by reference, so it must
    // outlive the call that shows the box; act and the remaining tries are copied.
    QTimer::singleShot(0, [&seen, act, triesLeft] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // The box may not be active yet on the first pass. Each retry is another zero-delay
            // timer, up to 200, after which the helper gives up and seen.shown stays false.
            if (triesLeft > 0)
                whenBoxShown(seen, act, triesLeft - 1);
            return;
        }
        seen.shown = true;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        // A box without a default button records an empty label.
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        for (QAbstractButton* button : box->buttons())
            seen.buttons.append(button->text());
        // Sorting makes the comparisons independent of the order the style lays the buttons out.
        seen.buttons.sort();
        seen.parent = box->parentWidget();
        act(box);
    });
}

std::function<void(QMessageBox*)> press(const QString& label)
{
    // Clicks the first button with the given label, which closes the box with that button's
    // answer.
    return [label](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == label) {
                button->click();
                return;
            }
        }
        // A missing label is recorded as a failure and the box is closed anyway, so the modal call
        // returns instead of hanging the run.
        ADD_FAILURE() << "no button " << label.toStdString();
        box->done(0);
    };
}

void pressEscape(QMessageBox* box)
{
    // Escape yields the box's escape answer, which the Escape test checks against each button set.
    QTest::keyClick(box, Qt::Key_Escape);
}

TEST(MessageBoxDialogs, YesNoQuestionAnsweredNo)
{
    QWidget owner;
    MessageBoxDialogs dialogs(&owner);
    SeenBox seen;
    whenBoxShown(seen, press("Nie"));

    // askYesNo blocks until the timer's press closes the box; answering Nie gives false.
    const bool yes = dialogs.askYesNo(QStringLiteral("Czy usunąć pożyczkę ?"), QStringLiteral("Kontrola"));

    ASSERT_TRUE(seen.shown);
    EXPECT_FALSE(yes);
    EXPECT_EQ(seen.caption, QStringLiteral("Kontrola"));
    EXPECT_EQ(seen.text, QStringLiteral("Czy usunąć pożyczkę ?"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    // The default is Tak even though the test answers Nie.
    EXPECT_EQ(seen.defaultButton, QStringLiteral("Tak"));
    EXPECT_EQ(seen.buttons, (QStringList{"Nie", "Tak"}));
    // The box is parented to the widget given to MessageBoxDialogs.
    EXPECT_EQ(seen.parent, &owner);
}

// A message the program gives no caption is titled with the program's title, never with the
// executable's name.
TEST(MessageBoxDialogs, EmptyCaptionShowsTheProgramTitle)
{
    QWidget owner;
    MessageBoxDialogs dialogs(&owner);
    SeenBox seen;
    whenBoxShown(seen, press("OK"));
    // An empty QString caption is passed, which is the case the program title covers.
    dialogs.information(QStringLiteral("Zapisano."), QString());
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, QStringLiteral("KASA ZAPOMOGOWO POŻYCZKOWA"));
}

TEST(MessageBoxDialogs, AnswersTheButtonPressed)
{
    struct Case { int buttons; Dialogs::Button defaultButton; const char* label; Dialogs::Button answer; };
    // Each case gives a button mask, a default and the label to press. The answer must follow the
    // pressed button, not the default: in the first case No is the default but Tak is pressed,
    // giving Yes.
    const Case cases[] = {
        {Dialogs::Yes | Dialogs::No, Dialogs::No, "Tak", Dialogs::Yes},
        {Dialogs::Yes | Dialogs::No | Dialogs::Cancel, Dialogs::Yes, "Anuluj", Dialogs::Cancel},
        {Dialogs::Yes | Dialogs::No | Dialogs::Cancel, Dialogs::Yes, "Nie", Dialogs::No},
        {Dialogs::Ok, Dialogs::Ok, "OK", Dialogs::Ok},
    };
    // No owner widget is given here, since these cases only check answers and icons.
    MessageBoxDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SeenBox seen;
        whenBoxShown(seen, press(QString::fromUtf8(c.label)));
        // The brace list fills the request with two texts, an icon, the button mask and the
        // default button.
        const Dialogs::Button answer =
            dialogs.show({QStringLiteral("Pytanie"), QStringLiteral("Kontrola !!!"), Dialogs::Icon::Warning,
                          c.buttons, c.defaultButton});
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
    }
}

TEST(MessageBoxDialogs, EscapeAnswersCancelOrNo)
{
    struct Case { int buttons; Dialogs::Button answer; QStringList labels; };
    // With Cancel among the buttons, Escape answers Cancel. With only Yes and No it answers No.
    // With OK alone it answers Ok.
    const Case cases[] = {
        {Dialogs::Yes | Dialogs::No, Dialogs::No, {"Nie", "Tak"}},
        {Dialogs::Yes | Dialogs::No | Dialogs::Cancel, Dialogs::Cancel, {"Anuluj", "Nie", "Tak"}},
        {Dialogs::Ok | Dialogs::Cancel, Dialogs::Cancel, {"Anuluj", "OK"}},
        {Dialogs::Ok, Dialogs::Ok, {"OK"}},
    };
    MessageBoxDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.join(' ').toStdString());
        SeenBox seen;
        whenBoxShown(seen, pressEscape);
        const Dialogs::Button answer =
            dialogs.show({QStringLiteral("Pytanie"), QString(), Dialogs::Icon::Question, c.buttons, Dialogs::Yes});
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen.buttons, c.labels);
    }
}

TEST(MessageBoxDialogs, ErrorBoxHasTheErrorIconAndOk)
{
    MessageBoxDialogs dialogs;
    SeenBox seen;
    whenBoxShown(seen, press("OK"));
    dialogs.error(QStringLiteral("Brak folderu danej kasy !!!"), QStringLiteral("Kontrola"));
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    // error() offers only OK.
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    EXPECT_EQ(seen.text, QStringLiteral("Brak folderu danej kasy !!!"));
}

TEST(PolishTyping, TypesPolishLettersIntoALineEdit)
{
    QLineEdit edit;
    edit.show();
    // The helper must get non-ASCII letters such as Ł and ż into the widget, and the editor tests
    // rely on it for Polish input.
    test::typeText(&edit, QStringLiteral("Łódź żółć"));
    EXPECT_EQ(edit.text(), QStringLiteral("Łódź żółć"));
}

} // namespace
} // namespace kzp
