#pragma once

#include "common/Dialogs.h"

#include <QList>
#include <QStringList>

namespace kzp::test {

// Dialogs for tests: answers questions from a queue the test fills beforehand and records every
// message shown. A question (more than one button) the test did not script is a test failure.
// A plain message with only Ok needs no scripting.
class ScriptedDialogs : public Dialogs {
public:
    // Queues the answer to the next question.
    void answer(Button button) { m_answers.append(button); }

    Button show(const Message& message) override;
    // Records each message of the list as shown (so texts() has them all) and the list itself.
    void showList(const QString& caption, const QList<Message>& messages) override;

    const QList<Message>& shown() const { return m_shown; }
    // The list windows shown, each with its messages.
    const QList<QList<Message>>& lists() const { return m_lists; }
    QStringList texts() const;
    Message last() const { return m_shown.isEmpty() ? Message{} : m_shown.last(); }
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear()
    {
        m_shown.clear();
        m_answers.clear();
        m_lists.clear();
    }

private:
    QList<Button> m_answers;
    QList<Message> m_shown;
    QList<QList<Message>> m_lists;
};

} // namespace kzp::test
