#pragma once

#include <QString>

namespace kzp {

// A Polish bank account number (NRB): 26 digits, the first two of them check digits, the next
// eight the bank's sort code. It is the IBAN without its "PL": moving "PL" and the check digits to
// the end and reading letters as numbers (P = 25, L = 21) must leave 1 modulo 97. Stored as the 26
// digits alone; shown in groups, "61 1090 1014 0000 0712 1981 2874".
namespace bankAccount {

inline constexpr int Digits = 26;

inline const QString WrongLength = QStringLiteral("Numer rachunku musi składać się z 26 cyfr !!!");
inline const QString WrongCheck =
    QStringLiteral("Błędny numer rachunku: cyfry kontrolne nie zgadzają się z numerem (pomyłka w cyfrach ?) !!!");

// The digits of a typed number: spaces and dashes dropped, a leading "PL" (any case) dropped.
// Anything else is kept, so that a letter makes the number wrong.
QString normalized(const QString& typed);
// Whether the text is 26 digits with right check digits.
bool isValid(const QString& digits);
// Why the typed number cannot be stored (WrongLength or WrongCheck), or the empty text when it can;
// an empty number can (a member paid in cash).
QString refusal(const QString& typed);
// "61 1090 1014 0000 0712 1981 2874"; a text that is not 26 characters comes back as it is.
QString grouped(const QString& digits);
// The bank's sort code: digits 3 to 10.
QString sortCode(const QString& digits);

} // namespace bankAccount
} // namespace kzp
