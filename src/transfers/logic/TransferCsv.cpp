/*
 * Builds CSV bytes from payouts: a fixed heading line, then one semicolon-joined line per payout,
 * with quoted texts and a comma-decimal amount. Each line ends in CR LF, and the whole text goes
 * through the Elixir helper into code page 1250.
 */
#include "transfers/logic/TransferCsv.h"

#include "transfers/logic/ElixirFile.h"

#include <QStringList>

namespace kzp {

namespace {

QString quoted(QString text)
{
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QByteArray transferCsv(const QList<Payout>& payouts)
{
    QString text = QStringLiteral("\"Odbiorca\";\"Rachunek\";\"Kwota\";\"Tytuł\";\"Data\"\r\n");
    // The amount is left unquoted: 1234.5 becomes "1234.50", then "1234,50".
    for (const Payout& p : payouts)
        text += QStringList{quoted(p.fullName()), quoted(p.account),
                            QString::number(p.amount, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
                            quoted(p.title), quoted(p.date.toString(QStringLiteral("yyyy-MM-dd")))}
                    .join(QLatin1Char(';'))
                + QStringLiteral("\r\n");
    return elixir::toCodePage1250(text);
}

} // namespace kzp
