/*
 * Shows the program's messages as modal QMessageBox windows. One table maps each Dialogs button
 * flag to a Qt standard button and a Polish label. show builds the box, chooses its default and
 * escape buttons, runs it, and maps the pressed Qt button back to a Dialogs flag. showList sends a
 * single message through show and several messages to a MessageListWindow. Both pick the owner the
 * same way: the guarded owner widget, or else the application's active window.
 */
#include "widgets/MessageBoxDialogs.h"

#include "widgets/MessageListWindow.h"

#include <QPushButton>
#include <QApplication>
#include <QMessageBox>

namespace kzp {

namespace {

// One row of the translation table. The table's order is also the order in which the buttons are
// added to a box.
struct ButtonMapping {
    Dialogs::Button ours;
    QMessageBox::StandardButton qt;
    const char* label;
};

// Our buttons, their QMessageBox counterparts and their labels.
const ButtonMapping kButtons[] = {
    {Dialogs::Yes, QMessageBox::Yes, "Tak"},
    {Dialogs::No, QMessageBox::No, "Nie"},
    {Dialogs::Ok, QMessageBox::Ok, "OK"},
    {Dialogs::Abort, QMessageBox::Abort, "Przerwij"},
    {Dialogs::Retry, QMessageBox::Retry, "Ponów"},
    {Dialogs::Ignore, QMessageBox::Ignore, "Ignoruj"},
    {Dialogs::Cancel, QMessageBox::Cancel, "Anuluj"},
};

QMessageBox::Icon qtIcon(Dialogs::Icon icon)
{
    // Icon::None gives no icon, and so does any value not listed here.
    switch (icon) {
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    case Dialogs::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The answer of a box closed without pressing a button (Esc or the window's close button).
Dialogs::Button escapeAnswer(int buttons)
{
    // Cancel is checked before No, so a Yes/No/Cancel box closed with Esc answers Cancel. A box
    // with only OK answers Ok. A set such as Ok|Retry matches no rule and gets NoButton.
    if (buttons & Dialogs::Cancel)
        return Dialogs::Cancel;
    if (buttons & Dialogs::No)
        return Dialogs::No;
    if (buttons == Dialogs::Ok)
        return Dialogs::Ok;
    return Dialogs::NoButton;
}

} // namespace

QString MessageBoxDialogs::programTitle()
{
    return QStringLiteral("KASA ZAPOMOGOWO POŻYCZKOWA");
}

MessageBoxDialogs::MessageBoxDialogs(QWidget* owner)
    : m_owner(owner)
{
}

Dialogs::Button MessageBoxDialogs::show(const Message& message)
{
    // QPointer becomes null when the owner is destroyed, so a deleted owner falls back to the
    // active window. The active window can itself be null, which leaves the box without a parent.
    QWidget* owner = m_owner ? m_owner.data() : QApplication::activeWindow();
    const QString caption = message.caption.isEmpty() ? programTitle() : message.caption;
    QMessageBox box(qtIcon(message.icon), caption, message.text, QMessageBox::NoButton, owner);
    // Plain text shows characters such as < in the message literally instead of reading them as
    // rich-text markup.
    box.setTextFormat(Qt::PlainText);

    // A message without buttons still gets an OK button, so there is always something to click.
    const int buttons = message.buttons == NoButton ? int(Ok) : message.buttons;
    for (const ButtonMapping& b : kButtons) {
        if (!(buttons & b.ours))
            continue;
        QAbstractButton* button = box.addButton(b.qt);
        button->setText(QString::fromUtf8(b.label));
        // If defaultButton names a flag that is not among the buttons, no default button is set.
        if (message.defaultButton == b.ours)
            box.setDefaultButton(b.qt);
    }

    const Button onEscape = escapeAnswer(buttons);
    for (const ButtonMapping& b : kButtons) {
        if (b.ours == onEscape)
            box.setEscapeButton(b.qt);
    }

    box.exec();

    // When no button was clicked, clickedButton is null and standardButton gives NoButton. That
    // matches no table row, so the escape answer is returned.
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const ButtonMapping& b : kButtons) {
        if (b.qt == pressed)
            return b.ours;
    }
    return onEscape;
}

void MessageBoxDialogs::showList(const QString& caption, const QList<Message>& messages)
{
    // One message skips the list window entirely. An empty list shows nothing at all.
    if (messages.size() == 1) {
        show(messages.first());
        return;
    }
    if (messages.isEmpty())
        return;
    QWidget* owner = m_owner ? m_owner.data() : QApplication::activeWindow();
    widgets::MessageListWindow window(caption.isEmpty() ? programTitle() : caption, messages, owner);
    window.exec();
}

} // namespace kzp
