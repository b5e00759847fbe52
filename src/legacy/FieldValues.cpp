/*
 * Converts single Paradox field values between their record bytes and Value variants. decodeValue
 * chooses a helper by the pxlib type code, and each helper undoes one of the file's sortable
 * encodings: big-endian integers with the sign bit flipped, doubles with the sign bit set or every
 * bit inverted, BCD digits, and day counts from year 1. encodeValue writes the same encodings back
 * for the types it handles. All-zero bytes mean blank in both directions, and memo bodies go
 * through decodeMemo.
 */
#include "legacy/FieldValues.h"

#include "hr/Paradox.h"

#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace legacy {

namespace {

// Paradox counts days from 1 January of the year 1 (day 1); the Julian day of day 0.
constexpr qint64 kJulianDayOfDayZero = 1721425;
constexpr qint64 kMillisecondsPerDay = 86400000;

quint64 bigEndian(const char* p, int n)
{
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | quint8(p[i]);
    return v;
}

void putBigEndian(char* at, quint64 v, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        at[i] = char(v & 0xFF);
        v >>= 8;
    }
}

// Integers are kept big-endian with the sign bit inverted, so that their bytes sort as numbers.
qint64 signedNumber(const char* p, int n)
{
    // With n = 2, the bytes 80 05 give 0x8005 ^ 0x8000 = 5. The bytes 7F FF give 0xFFFF, which the
    // shift left and the arithmetic shift right sign-extend to -1.
    const quint64 raw = bigEndian(p, n) ^ (quint64(1) << (8 * n - 1));
    const int shift = 64 - 8 * n;
    return qint64(raw << shift) >> shift;
}

// Floating values: a positive one has its sign bit set, a negative one has every bit inverted.
double floating(const char* p)
{
    quint64 bits = bigEndian(p, 8);
    // Example: 1.0 is stored as 0xBFF0000000000000 and decodes by clearing the top bit. -1.0 is
    // stored as the inverse of that pattern, whose top bit is clear, so it decodes by inverting
    // again.
    bits = (bits & (quint64(1) << 63)) ? bits & ~(quint64(1) << 63) : ~bits;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void putFloating(char* at, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
    putBigEndian(at, bits, 8);
}

QDate dateOfDay(qint64 day)
{
    // Day 1 becomes Julian day 1721426, which is 1 January of year 1.
    if (day <= 0 || day > 3652059) // 9999-12-31
        return QDate();
    return QDate::fromJulianDay(day + kJulianDayOfDayZero);
}

// Binary coded decimal: the first byte holds the sign (bit 7 set for a positive number) and the
// number of decimals; then 32 digits, four bits each, with the point that many digits from the end.
// A negative number has every bit inverted.
Value bcd(const char* p, int decimals)
{
    // The sign is read before the decimals are checked. For a negative number each digit byte is
    // inverted before its nibbles are taken, high nibble first. Example: with 2 decimals, digits
    // ending in 12345 give 123.45, and any nibble above 9 makes the value blank.
    const bool positive = quint8(p[0]) & 0x80;
    if (decimals < 0 || decimals > 32)
        return std::monostate{};
    double value = 0;
    for (int digit = 0; digit < 32; ++digit) {
        quint8 b = quint8(p[1 + digit / 2]);
        if (!positive)
            b = quint8(~b);
        const int d = digit % 2 == 0 ? b >> 4 : b & 0x0F;
        if (d > 9)
            return std::monostate{};
        value = value * 10 + d;
    }
    value /= std::pow(10.0, decimals);
    return positive ? value : -value;
}

} // namespace

FieldType fieldType(int pxType)
{
    switch (pxType) {
    case pxfAutoInc: return FieldType::AutoInc;
    case pxfLong: return FieldType::Integer;
    case pxfShort: return FieldType::Smallint;
    case pxfAlpha: return FieldType::String;
    case pxfCurrency: return FieldType::Money;
    case pxfNumber: case pxfBCD: return FieldType::Float;
    case pxfDate: return FieldType::Date;
    case pxfLogical: return FieldType::Boolean;
    case pxfMemoBLOb: case pxfFmtMemoBLOb: return FieldType::Memo;
    default: return FieldType::Other;
    }
}

Field describe(const hr::ParadoxLayout::Field& f)
{
    Field d;
    d.name = QString::fromLatin1(f.name);
    d.type = fieldType(f.type);
    d.width = f.type == pxfAlpha ? f.length : 0;
    return d;
}

Value decodeValue(const char* p, const hr::ParadoxLayout::Field& f, const hr::CodePage& codePage)
{
    // This check comes before the type switch, so an all-zero slot is blank whatever the field's
    // type.
    if (std::all_of(p, p + f.length, [](char c) { return c == 0; }))
        return std::monostate{};
    switch (f.type) {
    case pxfAlpha: {
        const char* end = static_cast<const char*>(std::memchr(p, 0, size_t(f.length)));
        return codePage.decode(p, end ? end - p : f.length);
    }
    case pxfShort:
        return signedNumber(p, 2);
    case pxfLong:
    case pxfAutoInc:
        return signedNumber(p, 4);
    case pxfCurrency:
    case pxfNumber:
        return floating(p);
    case pxfBCD:
        return bcd(p, f.decimals);
    case pxfDate:
        return dateOfDay(signedNumber(p, 4));
    case pxfLogical:
        // Only the low seven bits count, so 0x80 reads as false while 0x00 has already become
        // blank.
        return (quint8(p[0]) & 0x7F) != 0;
    case pxfTime: {
        const qint64 ms = signedNumber(p, 4);
        // Example: 3723000 ms gives 01:02:03.
        if (ms < 0 || ms >= kMillisecondsPerDay)
            return std::monostate{};
        return QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral("HH:mm:ss"));
    }
    case pxfTimestamp: {
        const double ms = floating(p);
        // The value is milliseconds from the same day zero, and the negated test also rejects NaN.
        // The quotient by kMillisecondsPerDay gives the day and the remainder gives the time.
        if (!(ms >= 0 && ms < 3652060.0 * kMillisecondsPerDay))
            return std::monostate{};
        const qint64 whole = qint64(ms);
        const QDate day = dateOfDay(whole / kMillisecondsPerDay);
        if (!day.isValid())
            return std::monostate{};
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(whole % kMillisecondsPerDay));
        return day.toString(Qt::ISODate) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    }
    default:
        return std::monostate{};
    }
}

Value decodeMemo(const QByteArray& body, const hr::CodePage& codePage)
{
    qsizetype size = body.size();
    // A memo's body may end with the terminating zero of the program that wrote it.
    while (size > 0 && body[size - 1] == '\0')
        --size;
    if (size == 0)
        return std::monostate{};
    return codePage.decode(body.constData(), size);
}

bool encodeValue(const Value& value, int pxType, int length, const QByteArray& text, char* at)
{
    if (std::holds_alternative<std::monostate>(value))
        return true;
    // Each range stops one short of the lowest value, because that value with its sign bit flipped
    // is all zeros, which decodeValue reads as blank. For example, -32768 would become 00 00.
    auto whole = [&](qint64 low, qint64 high, int bytes) {
        const qint64* n = std::get_if<qint64>(&value);
        if (!n || *n < low || *n > high)
            return false;
        putBigEndian(at, quint64(*n) ^ (quint64(1) << (8 * bytes - 1)), bytes);
        return true;
    };
    switch (pxType) {
    case pxfAlpha:
        // The length check and the copy use the encoded bytes in text; the zeros already in at pad
        // a shorter value.
        if (!std::holds_alternative<QString>(value) || text.size() > length)
            return false;
        std::memcpy(at, text.constData(), size_t(text.size()));
        return true;
    case pxfShort:
        return whole(-32767, 32767, 2);
    case pxfLong:
    case pxfAutoInc:
        return whole(-2147483647, 2147483647, 4);
    case pxfCurrency:
    case pxfNumber: {
        const double* d = std::get_if<double>(&value);
        if (!d || !std::isfinite(*d))
            return false;
        putFloating(at, *d);
        return true;
    }
    case pxfDate: {
        if (std::holds_alternative<qint64>(value))
            return whole(-2147483647, 2147483647, 4);
        const QDate* d = std::get_if<QDate>(&value);
        if (!d || !d->isValid() || d->year() < 1 || d->year() > 9999)
            return false;
        // Example: 0001-01-01 is day 1 and is written as 80 00 00 01.
        putBigEndian(at, quint64(d->toJulianDay() - kJulianDayOfDayZero) ^ 0x80000000u, 4);
        return true;
    }
    case pxfLogical: {
        const bool* b = std::get_if<bool>(&value);
        if (!b)
            return false;
        // Bit 7 is set so that false, written as 0x80, is never the all-zero blank.
        at[0] = char(*b ? 0x81 : 0x80);
        return true;
    }
    default:
        return false;
    }
}

} // namespace legacy
