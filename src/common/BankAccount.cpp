/*
 * Cleans a typed account number, checks its length and its mod-97 check digits as in an IBAN, and
 * formats the number for display. refusal ties normalized and isValid together into the message
 * shown to the user, while grouped and sortCode expect the stored 26 digits.
 */
#include "common/BankAccount.h"

namespace kzp::bankAccount {

QString normalized(const QString& typed)
{
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed)
        if (!c.isSpace() && c != QLatin1Char('-'))
            out += c;
    // The prefix is only dropped at the start and only after blanks and dashes are gone, so "PL 61
    // 1090..." and "pl61-1090..." both lose it, while a PL elsewhere stays and spoils the number.
    if (out.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
        out.remove(0, 2);
    return out;
}

bool isValid(const QString& digits)
{
    if (digits.size() != Digits)
        return false;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // The number read as BBAN + "PL" + check digits, i.e. digits 3..26, then 2521, then digits 1..2;
    // the remainder is carried digit by digit so nothing overflows.
    const QString rearranged = digits.mid(2) + QStringLiteral("2521") + digits.left(2);
    int remainder = 0;
    // Reducing after every digit keeps the remainder below 97, so the running value never passes
    // 96 * 10 + 9 and an int is enough for all 30 characters.
    for (const QChar c : rearranged)
        remainder = (remainder * 10 + (c.unicode() - '0')) % 97;
    return remainder == 1;
}

QString refusal(const QString& typed)
{
    const QString digits = normalized(typed);
    if (digits.isEmpty())
        return QString();
    if (digits.size() != Digits)
        return WrongLength;
    // A letter or other non-digit gets the length message too, since the text is then not 26
    // digits.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return WrongLength;
    return isValid(digits) ? QString() : WrongCheck;
}

QString grouped(const QString& digits)
{
    if (digits.size() != Digits)
        return digits;
    QString out = digits.left(2);
    // After the two check digits, i takes 2, 6, 10, 14, 18 and 22, giving six groups of four.
    for (int i = 2; i < Digits; i += 4)
        out += QLatin1Char(' ') + digits.mid(i, 4);
    return out;
}

QString sortCode(const QString& digits)
{
    // There is no length check, so a short text gives a shorter or empty code.
    return digits.mid(2, 8);
}

} // namespace kzp::bankAccount
