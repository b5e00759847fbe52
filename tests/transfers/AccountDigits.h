#pragma once

#include <QString>

namespace kzp::test {

// Account numbers worked out here, apart from the program's check: the check digits of a Polish
// account are 98 - (BBAN, "PL" as 2521, "00") mod 97, computed on the whole 30-digit number at
// once in 128 bits.
inline unsigned remainder97(const QString& digits)
{
    unsigned __int128 n = 0;
    for (const QChar c : digits)
        n = n * 10 + unsigned(c.unicode() - '0');
    return unsigned(n % 97);
}

// The 26 digits of the account with this sort code (8 digits) and account part (16 digits).
inline QString accountFor(const QString& sortCode, const QString& rest)
{
    const QString bban = sortCode + rest;
    const unsigned check = 98 - remainder97(bban + QStringLiteral("252100"));
    return QStringLiteral("%1").arg(check, 2, 10, QLatin1Char('0')) + bban;
}

// Whether 26 digits form a valid account, computed the same independent way.
inline bool accountIsValid(const QString& digits)
{
    return remainder97(digits.mid(2) + QStringLiteral("2521") + digits.left(2)) == 1;
}

} // namespace kzp::test
