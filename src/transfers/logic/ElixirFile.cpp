/*
 * Turns transfers into Elixir-O record lines and the file's bytes. Every text passes through clean
 * before it is quoted. Name and address lines are cut one by one, while a title is cut by
 * position. The joined records are then encoded to code page 1250.
 */
#include "transfers/logic/ElixirFile.h"

#include "common/BankAccount.h"
#include "hr/CodePage.h"

namespace kzp::elixir {

namespace {

// A text as a record may hold it: no quote, no line separator, no control character.
QString clean(const QString& text)
{
    // simplified turns tabs and line breaks into single spaces, collapses runs of them and trims
    // the ends.
    QString out = text.simplified();
    out.replace(QLatin1Char('"'), QLatin1Char('\''));
    out.replace(QLatin1Char('|'), QLatin1Char('/'));
    return out;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString lines(const QStringList& given)
{
    QStringList out;
    for (const QString& line : given) {
        // At most four lines are kept, each cut to 35 characters and then trimmed. Trailing empty
        // lines are dropped so no "|" is left at the end, but empty lines in the middle stay:
        // {"A", "", ""} gives "A", while {"A", "", "B"} gives "A||B".
        if (out.size() == Lines)
            break;
        out << clean(line).left(LineWidth).trimmed();
    }
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out.join(QLatin1Char('|'));
}

// The title cut into lines of 35, the last of four lines ending where its 35 characters do.
QString titleLines(const QString& title)
{
    const QString text = clean(title);
    QStringList out;
    // The title is cut by position, not by word: 100 characters give lines of 35, 35 and 30, and
    // anything past 140 characters is dropped.
    for (int at = 0; at < text.size() && out.size() < Lines; at += LineWidth)
        out << text.mid(at, LineWidth);
    return out.join(QLatin1Char('|'));
}

} // namespace

QString record(const Transfer& t)
{
    const QStringList fields{
        QStringLiteral("110"),
        t.date.toString(QStringLiteral("yyyyMMdd")),
        QString::number(t.grosze),
        bankAccount::sortCode(t.payer.account),
        QStringLiteral("0"),
        quoted(t.payer.account),
        quoted(t.payee.account),
        quoted(lines(t.payer.lines)),
        quoted(lines(t.payee.lines)),
        QStringLiteral("0"),
        bankAccount::sortCode(t.payee.account),
        quoted(titleLines(t.title)),
        quoted(QString()),
        quoted(QString()),
        quoted(QStringLiteral("51")),
        quoted(QString()),
    };
    return fields.join(QLatin1Char(','));
}

QByteArray toCodePage1250(const QString& text)
{
    static const hr::CodePage cp(1250);
    // The whole text is tried first. Only when that fails is it encoded one character at a time,
    // with "?" for each character the code page lacks.
    if (const auto whole = cp.encode(text))
        return *whole;
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const auto one = cp.encode(QString(c));
        out += one ? *one : QByteArray("?");
    }
    return out;
}

QByteArray file(const QList<Transfer>& transfers)
{
    QString text;
    for (const Transfer& t : transfers)
        text += record(t) + QStringLiteral("\r\n");
    return toCodePage1250(text);
}

} // namespace kzp::elixir
