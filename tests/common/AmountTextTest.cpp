#include "common/AmountText.h"

#include <gtest/gtest.h>

namespace kzp {
namespace {

TEST(AmountText, ZeroIsDotsAndTwoBlanks)
{
    EXPECT_EQ(amountText(0.0), QStringLiteral("...  "));
    EXPECT_EQ(amountText(-0.0), QStringLiteral("...  "));
}

TEST(AmountText, GroupsOfThreeAndTwoDecimals)
{
    struct Case { double amount; const char* expected; };
    const Case cases[] = {
        {1234.5, "1 234,50"},
        {-1234.5, "-1 234,50"},
        {0.5, "0,50"},
        {-0.07, "-0,07"},
        {123.0, "123,00"},
        {1000.0, "1 000,00"},
        {999999.0, "999 999,00"},
        {1234567.0, "1 234 567,00"},
        {-100000.25, "-100 000,25"},
        {0.125, "0,13"},                 // a half grosz goes away from zero
        {-0.001, "0,00"},                // never "-0,00"
        {123456789.0, "123 456 789,00"},
        {200000.01, "200 000,01"}, // beyond 131 072 a float loses the grosze
        {1234567.89, "1 234 567,89"},
        {-999999999.99, "-999 999 999,99"},
        {1e10, "10 000 000 000,00"}, // wider than the pattern: grouping goes on
    };
    for (const Case& c : cases)
        EXPECT_EQ(amountText(c.amount), QString::fromUtf8(c.expected)) << c.expected;
}

} // namespace
} // namespace kzp
