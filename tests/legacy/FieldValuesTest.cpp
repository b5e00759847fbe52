// Our decoding of field bytes against pxlib's own routines, an independent reading of the format.
#include "hr/Paradox.h"
#include "legacy/FieldValues.h"

#include <gtest/gtest.h>

#include <cstring>

using legacy::Value;

namespace {

// Owns one pxlib document for the length of a test; pxlib's put routines take a document, so each
// test makes one and the destructor frees it with PX_delete.
struct PxDoc
{
    pxdoc_t* doc = PX_new();
    ~PxDoc() { PX_delete(doc); }
};

// Builds a layout field with only type, length and decimals set, which is all decodeValue is given
// here to choose how the bytes are read.
hr::ParadoxLayout::Field field(int type, int length, int decimals = 0)
{
    hr::ParadoxLayout::Field f;
    f.type = type;
    f.length = length;
    f.decimals = decimals;
    return f;
}

} // namespace

TEST(FieldValues, NumbersDatesAndFlagsAgreeWithPxlib)
{
    PxDoc px;
    const hr::CodePage cp(1250);
    // Each 32-bit value is encoded by pxlib and decoded by our code, then encoded by ours and
    // compared byte for byte with pxlib's, so both directions must agree.
    for (int v : {1, -1, 0, 42, -2147483647, 2147483647}) {
        char b[4] = {};
        PX_put_data_long(px.doc, b, 4, v);
        EXPECT_TRUE(legacy::decodeValue(b, field(pxfLong, 4), cp) == Value(qint64(v))) << v;
        char ours[4] = {};
        ASSERT_TRUE(legacy::encodeValue(qint64(v), pxfLong, 4, {}, ours));
        EXPECT_EQ(std::memcmp(b, ours, 4), 0) << v;
    }
    // Short values are checked one way only: pxlib writes them and our decoder must read back the
    // same number.
    for (short v : {short(1), short(-1), short(32767), short(-32767)}) {
        char b[2] = {};
        PX_put_data_short(px.doc, b, 2, v);
        EXPECT_TRUE(legacy::decodeValue(b, field(pxfShort, 2), cp) == Value(qint64(v))) << v;
    }
    // The values cover cents, a large amount, 1e300 and zero, each encoded by pxlib and by our
    // encoder and required to match byte for byte.
    for (double v : {0.01, -0.01, 1234567.89, -98765.4321, 1e300, 0.0}) {
        char b[8] = {};
        PX_put_data_double(px.doc, b, 8, v);
        EXPECT_TRUE(legacy::decodeValue(b, field(pxfCurrency, 8), cp) == Value(v)) << v;
        char ours[8] = {};
        ASSERT_TRUE(legacy::encodeValue(v, pxfCurrency, 8, {}, ours));
        EXPECT_EQ(std::memcmp(b, ours, 8), 0) << v;
    }
    // Paradox's day numbers are pxlib's serial day numbers less that of 1 January of the year 1, less one.
    const int dayZero = PX_GregorianToSdn(1, 1, 1) - 1;
    // The dates run from year 1 to year 9999 and include a leap day, so the offset from dayZero is
    // checked at both ends and across February.
    for (const QDate d : {QDate(2003, 5, 31), QDate(1, 1, 1), QDate(2004, 2, 29), QDate(9999, 12, 31)}) {
        char b[4] = {};
        PX_put_data_long(px.doc, b, 4, PX_GregorianToSdn(d.year(), d.month(), d.day()) - dayZero);
        EXPECT_TRUE(legacy::decodeValue(b, field(pxfDate, 4), cp) == Value(d)) << d.toString().toStdString();
    }
    {
        // A negative day number must still decode to a QDate, but an invalid one, rather than a
        // blank value or a failure.
        char b[4] = {};
        PX_put_data_long(px.doc, b, 4, -5);
        const Value v = legacy::decodeValue(b, field(pxfDate, 4), cp);
        ASSERT_TRUE(std::holds_alternative<QDate>(v));
        EXPECT_FALSE(std::get<QDate>(v).isValid()); // a date that is not a date shows as such
    }
    // Each flag is written through pxlib and then given Paradox's set-bit mark by hand before our
    // decoder reads it.
    for (bool flag : {true, false}) {
        char b[1] = {};
        PX_put_data_byte(px.doc, b, 1, flag ? 1 : 0);
        // pxlib keeps a flag's byte as it is given; Paradox marks a set byte with its top bit.
        b[0] = char(quint8(b[0]) | 0x80);
        EXPECT_TRUE(legacy::decodeValue(b, field(pxfLogical, 1), cp) == Value(flag));
    }
    // Eight zero bytes must decode to a blank value for each checked type; text is read as 8
    // bytes, the others as 4.
    char blank[8] = {};
    for (int type : {int(pxfLong), int(pxfCurrency), int(pxfDate), int(pxfAlpha)})
        EXPECT_TRUE(std::holds_alternative<std::monostate>(legacy::decodeValue(blank, field(type, type == pxfAlpha ? 8 : 4), cp)));
}

TEST(FieldValues, DecimalNumbersAgreeWithPxlib)
{
    PxDoc px;
    const hr::CodePage cp(1250);
    struct Case
    {
        const char* text;
        int decimals;
        double expected;
    };
    for (const Case& c : {Case{"1234.56", 2, 1234.56}, Case{"-0.5", 2, -0.5}, Case{"98765.4", 1, 98765.4}}) {
        unsigned char b[17] = {};
        // pxlib takes the decimal text as a non-const char*, hence the cast; it packs the text
        // into the 17-byte buffer with the given number of decimals.
        PX_put_data_bcd(px.doc, reinterpret_cast<char*>(b), c.decimals, const_cast<char*>(c.text));
        const Value v = legacy::decodeValue(reinterpret_cast<char*>(b), field(pxfBCD, 17, c.decimals), cp);
        ASSERT_TRUE(std::holds_alternative<double>(v)) << c.text;
        EXPECT_NEAR(std::get<double>(v), c.expected, 1e-9) << c.text;
    }
}
