/*
 * Writes each message to the output stream as caption and text, picks the answer a clerk would
 * give without a screen, and records every message in a JSON list. A message counts as a question
 * when it offers Yes. Its answer then depends only on the --tak flag.
 */
#include "cli/CliDialogs.h"

#include <QJsonObject>

namespace kzp::cli {

namespace {

// A question is "pytanie" whatever its icon. Any icon other than Error or Warning is recorded as
// information.
QString kindOf(Dialogs::Icon icon, bool question)
{
    if (question)
        return QStringLiteral("pytanie");
    switch (icon) {
    case Dialogs::Icon::Error:
        return QStringLiteral("błąd");
    case Dialogs::Icon::Warning:
        return QStringLiteral("ostrzeżenie");
    default:
        return QStringLiteral("informacja");
    }
}

} // namespace

void CliDialogs::write(const QString& text)
{
    std::fputs(text.toUtf8().constData(), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}

Dialogs::Button CliDialogs::show(const Message& message)
{
    const bool question = (message.buttons & Yes) != 0;
    const QString caption = message.caption.trimmed();
    if (caption.isEmpty())
        write(message.text);
    else
        write(caption + (caption.endsWith(':') ? QStringLiteral(" ") : QStringLiteral(": ")) + message.text);

    Button answer = Ok;
    if (question) {
        if (m_answerYes) {
            answer = Yes;
            write(QStringLiteral("Odpowiedź: Tak (--tak)"));
        } else {
            m_refused = true;
            // A refused question answers No when No is offered, otherwise Cancel. It also leaves
            // questionRefused set for the rest of the run.
            answer = (message.buttons & No) ? No : Cancel;
            write(RefusedQuestion);
        }
    } else if (!(message.buttons & Ok)) {
        // A box without OK: the first button it has.
        for (Button b : {Cancel, Abort, Retry, Ignore})
            if (message.buttons & b) {
                answer = b;
                break;
            }
    }
    QJsonObject shown{{QStringLiteral("rodzaj"), kindOf(message.icon, question)},
                      {QStringLiteral("tytul"), caption},
                      {QStringLiteral("tekst"), message.text}};
    if (question)
        shown.insert(QStringLiteral("odpowiedz"), answer == Yes ? QStringLiteral("tak") : QStringLiteral("nie"));
    m_shown.append(shown);
    return answer;
}

} // namespace kzp::cli
