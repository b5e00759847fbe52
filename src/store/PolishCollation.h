#pragma once

#include <QString>

namespace store {

// Polish alphabetical order without regard to letter case: Ą after A, Ł after L, Ś after S ...
// The database uses it under the name PL; cursors compare keys with the same function.
int comparePolish(const QString& a, const QString& b);
// The same order on UTF-8 text as the database hands it over, without making strings of it.
int comparePolishUtf8(const char* a, int lengthA, const char* b, int lengthB);

} // namespace store
