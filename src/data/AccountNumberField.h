#pragma once

#include <QString>

namespace store {
class Cursor;
}

namespace kzp {

// A bank account field (NrRachunku of members and of the fund register): typed with or without
// spaces and "PL", stored as its 26 digits once the check digits agree, refused with a clear
// message otherwise (the typed value is not taken); an empty text empties it. Shown in groups of
// four.
void installAccountNumberField(store::Cursor& cursor, const QString& field);
void uninstallAccountNumberField(store::Cursor& cursor, const QString& field);

// What an account editor must let the clerk type: "PL" and the 26 digits in groups.
inline constexpr int AccountNumberTypedWidth = 34;

} // namespace kzp
