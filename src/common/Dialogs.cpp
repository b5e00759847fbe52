/*
 * Default implementations of the Dialogs shorthands. Each one builds a Message with fixed buttons
 * and a default button, then passes it to the abstract show().
 */
#include "common/Dialogs.h"

namespace kzp {

void Dialogs::showList(const QString& caption, const QList<Message>& messages)
{
    // Each message keeps its own caption, so the list caption goes unused when the messages are
    // shown one box after another.
    Q_UNUSED(caption);
    for (const Message& m : messages)
        show(m);
}

void Dialogs::error(const QString& text, const QString& caption)
{
    show({text, caption, Icon::Error, Ok, Ok});
}

void Dialogs::warning(const QString& text, const QString& caption)
{
    show({text, caption, Icon::Warning, Ok, Ok});
}

void Dialogs::information(const QString& text, const QString& caption)
{
    show({text, caption, Icon::Information, Ok, Ok});
}

bool Dialogs::askYesNo(const QString& text, const QString& caption, Button defaultButton, Icon icon)
{
    // A box closed by Esc answers No, so closing counts as "no".
    return show({text, caption, icon, Yes | No, defaultButton}) == Yes;
}

Dialogs::Button Dialogs::askYesNoCancel(const QString& text, const QString& caption, Icon icon)
{
    // Yes is the default button, so Enter answers Yes.
    return show({text, caption, icon, Yes | No | Cancel, Yes});
}

} // namespace kzp
