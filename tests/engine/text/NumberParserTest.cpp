/*
 * Checks the parsers that turn text into floats, doubles, integers and bools. Each gives an
 * optional, so refused text yields an empty result instead of zero or an exception. Accepted rows
 * are compared exactly, and the general form written by ToString must read back to the same value.
 * White space around the text is allowed, but leftovers after the value are not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"

using namespace engine::text;

TEST(TextParse, FloatStyle) {
    const struct {
        const char* Text;
        float Expected;
    } accepted[] = {
        {"1.5", 1.5f}, {" -2.25 ", -2.25f}, {"+3", 3.0f}, {".5", 0.5f}, {"5.", 5.0f}, {"1e3", 1000.0f},
        {"1.5E-2", 0.015f}, {"0.1", 0.1f}, {"\t12\r\n", 12.0f}, {"007", 7.0f}, {"1e-50", 0.0f},
        {"16777217", 16777216.0f},
        // Read straight to float: through a double this would round twice and give 1.0000001.
        {"1.000000059604644775390625000001", 1.00000012f},
    };
    for (const auto& row : accepted) {
        SCOPED_TRACE(row.Text);
        auto value = ParseFloat(row.Text);
        // Stops the test here on an empty result, because the next line dereferences it.
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, row.Expected);
    }
    // Negative zero compares equal to zero, so only the sign bit shows that the minus survived,
    // including when a tiny value underflows.
    EXPECT_TRUE(std::signbit(*ParseFloat("-0")));
    EXPECT_TRUE(std::signbit(*ParseFloat("-1e-60")));

    // Overflow is refused, while underflow is accepted as zero: 3.5e38 lies above the largest
    // float, about 3.4028235e38, but 1e-50 above reads as 0.
    const char* rejected[] = {
        "", "  ", "abc", "1.5x", "1,5", "1,000", "NaN", "Infinity", "-Infinity", "inf", "1e", "1e+", "3.5e38",
        "-3.5e38", "--1", "+-1", ".", "e5", "0x10", "1 000", "1.2.3", "\xE2\x88\x9E",
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseFloat(text));
    }
    // Group commas need the wider style; the default one refuses "1,000" above. Even then a comma
    // may not come before the first digit.
    EXPECT_EQ(ParseFloat("1,234.5", NumberStyle::FloatWithThousands), 1234.5f);
    EXPECT_FALSE(ParseFloat(",5", NumberStyle::FloatWithThousands));
}

TEST(TextParse, DoublesRoundTripTheirGeneralForm) {
    for (double v : {0.1, 1.0 / 3.0, 1e-300, 5e-324, 1.7976931348623157e308, -123456.789, 0.30000000000000004}) {
        SCOPED_TRACE(ToString(v));
        EXPECT_EQ(ParseDouble(ToString(v)), v);
    }
    for (float v : {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1e-45f, -7.25f}) {
        SCOPED_TRACE(ToString(v));
        EXPECT_EQ(ParseFloat(ToString(v)), v);
    }
    EXPECT_FALSE(ParseDouble("1e309"));
    EXPECT_FALSE(ParseDouble("1e999999999999"));
    EXPECT_EQ(ParseDouble("1e-400"), 0.0);
    // With a zero mantissa the exponent has no effect, so a huge one is not an overflow.
    EXPECT_EQ(ParseDouble("0e999999"), 0.0);
}

TEST(TextParse, Integers) {
    EXPECT_EQ(ParseInt("42"), 42);
    EXPECT_EQ(ParseInt(" -7 "), -7);
    EXPECT_EQ(ParseInt("+5"), 5);
    EXPECT_EQ(ParseInt("-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    for (const char* bad : {"2147483648", "-2147483649", "1.0", "", "-", "+", "12a", "1e3", "0x1", "+-1", "1 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseInt(bad));
    }
    EXPECT_FALSE(ParseInt64("9223372036854775808"));
}

// Letter case and surrounding white space are ignored, but a blank inside the word is not, and
// numbers do not count as bools.
TEST(TextParse, Bools) {
    EXPECT_EQ(ParseBool("True"), true);
    EXPECT_EQ(ParseBool("false"), false);
    EXPECT_EQ(ParseBool(" TRUE "), true);
    EXPECT_EQ(ParseBool("fAlSe\n"), false);
    for (const char* bad : {"yes", "1", "", "Truee", "T rue"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseBool(bad));
    }
}
