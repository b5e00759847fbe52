#pragma once

#include <QByteArray>

#include <optional>

namespace xbase {

// The texts of dBase number fields, parsed and written by us: a field is fixed-width text, so a
// value is blank, a number, or damage (a stray character, a row of '*' where it overflowed).

enum class Parsed { Blank, Number, Invalid };

// Parses the trimmed text in the C locale with an end check: "12.50", "-3", "+7", " 0.00 ".
Parsed parseNumber(const QByteArray& text, double* value);
// A whole number that fits in 64 bits; "12.00" is 12, "12.5" is invalid.
Parsed parseInteger(const QByteArray& text, qint64* value);

// A number right-aligned in `width` characters with `decimals` places, halves rounded away from
// zero; nullopt when it does not fit (or is not finite).
std::optional<QByteArray> formatNumber(double value, int width, int decimals);
std::optional<QByteArray> formatInteger(qint64 value, int width, int decimals);

} // namespace xbase
