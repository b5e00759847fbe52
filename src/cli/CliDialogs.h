#pragma once

#include "common/Dialogs.h"

#include <QJsonArray>
#include <QList>

#include <cstdio>

namespace kzp::cli {

// The program's messages and questions without a screen. A message is written to stderr as its
// caption and text. A question is answered Yes when the command line says so (--tak); otherwise it
// is refused: its text is written with a note how to answer it, and it is answered No (or Cancel),
// which every operation takes as the clerk giving up.
class CliDialogs : public Dialogs {
public:
    CliDialogs(bool answerYes, std::FILE* out = stderr) : m_answerYes(answerYes), m_out(out) {}

    Button show(const Message& message) override;

    // Whether a question was refused for want of --tak.
    bool questionRefused() const { return m_refused; }
    // Every message and question shown, for the machine-readable result.
    QJsonArray shown() const { return m_shown; }

    static inline const QString RefusedQuestion =
        QStringLiteral("Pytanie pozostało bez odpowiedzi: operacja przerwana. Aby odpowiedzieć \"Tak\", dodaj --tak.");

private:
    void write(const QString& text);

    bool m_answerYes;
    std::FILE* m_out;
    bool m_refused = false;
    QJsonArray m_shown;
};

} // namespace kzp::cli
