/*
 * Answers messages from the queued answers first. An unscripted question fails the test, and an
 * unscripted plain message gets Ok.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace kzp::test {

Dialogs::Button ScriptedDialogs::show(const Message& message)
{
    m_shown.append(message);
    // Any button besides Ok makes a question; Yes|No is one, Ok alone is not.
    const bool question = (message.buttons & ~Ok) != 0;
    // A queued answer is taken even for a plain Ok message.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (question) {
        ADD_FAILURE() << "unexpected question: " << message.text.toStdString() << " ["
                      << message.caption.toStdString() << "]";
        // An unscripted question gets Cancel if it offers one, otherwise No.
        return (message.buttons & Cancel) ? Cancel : No;
    }
    return Ok;
}

void ScriptedDialogs::showList(const QString& caption, const QList<Message>& messages)
{
    Q_UNUSED(caption);
    m_lists.append(messages);
    m_shown.append(messages);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Message& m : m_shown)
        result << m.text;
    return result;
}

} // namespace kzp::test
