/*
 * Parses and formats the fixed-width text of dBase number fields. Both parsers first turn NUL
 * padding into blanks and trim, so a field of blanks or zero bytes reads as Blank and not as an
 * error. parseInteger runs parseNumber to check the text, then parses it again as a whole number,
 * and falls back to the double for forms like "12.00". The formatters right-align with snprintf
 * and return nullopt for any result wider than the field, so it never spills into the next one.
 */
#include "xbase/Values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace xbase {

namespace {

// Fields padded with zero bytes trim to empty just like blank ones.
QByteArray trimmed(const QByteArray& text)
{
    QByteArray t = text;
    t.replace('\0', ' ');
    return t.trimmed();
}

} // namespace

Parsed parseNumber(const QByteArray& text, double* value)
{
    QByteArray t = trimmed(text);
    if (t.isEmpty())
        return Parsed::Blank;
    // Only one '+' is removed: "++5" keeps "+5" and is Invalid, and a lone "+" becomes empty and
    // is Invalid, not Blank.
    if (t.startsWith('+'))
        t.remove(0, 1);
    if (t.isEmpty() || t.startsWith('+') || (t.startsWith('-') && t.size() == 1))
        return Parsed::Invalid;
    double v = 0;
    const char* end = t.constData() + t.size();
    // The fixed format takes no exponent: in "1e5" parsing stops at 'e', so ptr != end and the
    // text is Invalid. The isfinite check rejects "inf" and "nan".
    const auto [ptr, ec] = std::from_chars(t.constData(), end, v, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return Parsed::Invalid;
    *value = v;
    return Parsed::Number;
}

Parsed parseInteger(const QByteArray& text, qint64* value)
{
    double v = 0;
    const Parsed p = parseNumber(text, &v);
    if (p != Parsed::Number)
        return p;
    QByteArray t = trimmed(text);
    if (t.startsWith('+'))
        t.remove(0, 1);
    qint64 whole = 0;
    const char* end = t.constData() + t.size();
    // Succeeds only for plain digits, with an optional '-', that fit in 64 bits.
    const auto [ptr, ec] = std::from_chars(t.constData(), end, whole);
    if (ec == std::errc() && ptr == end) {
        *value = whole;
        return Parsed::Number;
    }
    // Digits only but too large for 64 bits are Invalid, not rounded through the double. Text with
    // a fraction part is accepted only when the double is whole and no larger than 9.0e15, below
    // 2^53, where a double still holds every whole number exactly: "12.00" gives 12, "12.50"
    // fails.
    if (ec == std::errc::result_out_of_range)
        return Parsed::Invalid;
    // "12.00": a whole number written with decimals.
    if (v != std::trunc(v) || std::fabs(v) > 9.0e15)
        return Parsed::Invalid;
    *value = qint64(v);
    return Parsed::Number;
}

std::optional<QByteArray> formatNumber(double value, int width, int decimals)
{
    if (!std::isfinite(value) || width <= 0 || decimals < 0 || decimals > 15)
        return std::nullopt;
    // With 2 decimals the scale is 100, so 1.005 becomes about 100.4999999999999. The nudge lifts
    // it to 100.5, which rounds to 101 and prints as 1.01.
    const double scale = std::pow(10.0, decimals);
    // Halves away from zero, with a nudge for amounts such as 1.005 stored a hair below the half.
    double rounded = std::round(value * scale * (1.0 + 4 * std::numeric_limits<double>::epsilon())) / scale;
    // -0.004 at 2 decimals rounds to -0.0, which compares equal to 0.0 and is replaced by a
    // positive zero.
    if (rounded == 0.0)
        rounded = 0.0; // no "-0.00"
    char buffer[64];
    // %*.*f only pads up to the width and never cuts, so a result that is too wide shows up as n >
    // width: 12345.67 in width 7 with 2 decimals needs 8 characters and gives nullopt.
    const int n = std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, rounded);
    if (n < 0 || n > width)
        return std::nullopt;
    return QByteArray(buffer, n);
}

std::optional<QByteArray> formatInteger(qint64 value, int width, int decimals)
{
    char buffer[64];
    int n;
    // The whole part gets width - decimals - 1 columns, leaving one for the point: width 5 with 2
    // decimals prints 7 as " 7.00". With no column left for it, the result is nullopt.
    if (decimals > 0 && width - decimals - 1 < 1)
        return std::nullopt;
    if (decimals > 0)
        n = std::snprintf(buffer, sizeof buffer, "%*lld.%0*d", width - decimals - 1, static_cast<long long>(value),
                          decimals, 0);
    else
        n = std::snprintf(buffer, sizeof buffer, "%*lld", width, static_cast<long long>(value));
    if (n < 0 || n > width)
        return std::nullopt;
    return QByteArray(buffer, n);
}

} // namespace xbase
