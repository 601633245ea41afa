/*
 * Pins down how the arbitrary-size whole-number amount is built, calculated with, compared and
 * converted. Whole-number arithmetic is exact, whereas each route through floating point has its
 * own rounding rule, so most cases are chosen where two rules would give different answers. Input
 * that cannot be used becomes a defined value, often zero, instead of an exception. Results are
 * mostly compared as decimal text, since many exceed the built-in types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_set>

#include "framework/numbers/BigInteger.h"
#include "framework/numbers/Currency.h"

using Utils::Currency;

namespace {
std::string Text(const Currency& value) { return value.ToString(); }
}  // namespace

TEST(Currency, BuildsFromIntegersAndText) {
    EXPECT_EQ(Text(Currency()), "0");
    EXPECT_EQ(Text(Currency(-5)), "-5");
    // The ends of the signed and unsigned 64-bit ranges must keep their sign and every digit; the
    // unsigned maximum must not turn into -1.
    EXPECT_EQ(Text(Currency(std::numeric_limits<int64_t>::min())), "-9223372036854775808");
    EXPECT_EQ(Text(Currency(std::numeric_limits<uint64_t>::max())), "18446744073709551615");
    EXPECT_EQ(Text(Currency(7LL)), "7");
    EXPECT_EQ(Text(Currency(7u)), "7");

    struct Case {
        const char* text;
        const char* expected;
    };
    // Surrounding blanks, a leading plus and leading zeros are accepted. Any other stray character
    // makes the whole text zero: "12a" gives 0, not 12.
    const Case cases[] = {
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {" -42 ", "-42"}, {"+7", "7"}, {"0010", "10"}, {"-0", "0"},
        {"", "0"}, {"12a", "0"}, {"1.5", "0"}, {"-", "0"}, {"0x10", "0"}, {"1 000", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(Currency(c.text)), c.expected) << '"' << c.text << '"';
    // The cast selects the C-string constructor, which must accept a null pointer.
    EXPECT_EQ(Text(Currency(static_cast<const char*>(nullptr))), "0");
}

TEST(Currency, FloatingPointRoundsToOneDecimalThenCuts) {
    struct Case {
        double value;
        const char* expected;
    };
    // 2.96 rounds to 3.0 and gives 3, while 2.94 rounds to 2.9 and is cut to 2. Cutting goes
    // toward zero, so -2.94 gives -2.
    const Case cases[] = {
        {2.94, "2"}, {2.96, "3"}, {-2.96, "-3"}, {-2.94, "-2"}, {9.96, "10"},
        {0.5, "0"}, {1e20, "100000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(Currency(c.value)), c.expected) << c.value;

    // Infinity becomes the largest finite double, a whole number of 309 digits.
    const std::string largestDouble = Text(Currency(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(largestDouble.size(), 309u);
    EXPECT_EQ(largestDouble.substr(0, 17), "17976931348623157");
    EXPECT_EQ(Text(Currency(-std::numeric_limits<double>::infinity())), "-" + largestDouble);

    EXPECT_EQ(Text(Currency(2.96f)), "3");
    // A float infinity stops at the largest float, not at the largest double.
    EXPECT_EQ(Text(Currency(std::numeric_limits<float>::infinity())), "340282346638528859811704183484516925440");
    EXPECT_EQ(Text(Currency(std::numeric_limits<float>::quiet_NaN())), "0");
}

TEST(Currency, ExactArithmeticBeyondSixtyFourBits) {
    const Currency big("99999999999999999999");
    EXPECT_EQ(Text(big + Currency(1)), "100000000000000000000");
    // With big = 10^20 - 1 the square is 10^40 - 2*10^20 + 1, so a single lost digit would show.
    EXPECT_EQ(Text(big * big), "9999999999999999999800000000000000000001");
    EXPECT_EQ(Text(big - big), "0");
    EXPECT_EQ(Text(big * 3), "299999999999999999997");
    EXPECT_EQ(Text(Currency(10) - 3), "7");
    EXPECT_EQ(Text(10 - Currency(3)), "7");
    EXPECT_EQ(Text(-big), "-99999999999999999999");
    EXPECT_EQ(Text((-big).Abs()), "99999999999999999999");
    EXPECT_EQ(Text(Currency(7) / 2), "3");
    // Division cuts toward zero: -3.5 becomes -3, not -4.
    EXPECT_EQ(Text(Currency(-7) / 2), "-3");
    EXPECT_EQ(Text(Currency(7) / 0), "0");  // the big-integer library would throw
    EXPECT_EQ(Text(Currency(2).Pow(100)), "1267650600228229401496703205376");
    // The true result is one half, which a whole amount cuts to 0.
    EXPECT_EQ(Text(Currency(2).Pow(-1)), "0");
}

TEST(Currency, ArithmeticWithFloatingPoint) {
    const Currency ten(10);
    struct Case {
        Currency result;
        const char* expected;
    };
    // Adding 2.5f first turns it into 2, the even neighbour, and 3.5f into 4. Products are rounded
    // after multiplying: 10 * 0.21 = 2.1 goes up to 3, and MultAndRound takes 2.5 to 2 but 3.5 to
    // 4. Div by a zero amount gives 1, unlike the / operator with an integer zero, which gives 0.
    const Case cases[] = {
        {ten + 2.5f, "12"},  // halves to even first
        {ten + 3.5f, "14"},
        {ten - 2.5f, "8"},
        {ten - 2.9, "8"},     // a double is cut first
        {ten + 2.96, "13"},   // in double, then one decimal
        {ten * 0.25f, "2"},
        {ten * 1.5, "15"},
        {ten / 4.0f, "2"},
        {ten.MultAndRoundUp(0.21), "3"},
        {ten.MultAndRoundUp(Currency(3)), "30"},
        {ten.MultAndRound(0.25), "2"},
        {Currency(14).MultAndRound(0.25), "4"},
        {ten.Div(Currency()), "1"},
        {ten.Div(Currency(3)), "3"},
        {ten.Div(4.0), "2"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.result), c.expected);
    // The quotient itself keeps its fraction; it is cut to 2 only when stored as an amount, as in
    // the cases above.
    EXPECT_EQ(ten / 4.0, 2.5f);
    // Dividing one amount by another gives a floating-point ratio, not a whole amount.
    EXPECT_DOUBLE_EQ(Currency(1) / Currency(4), 0.25);
}

TEST(Currency, PowersRootsAndLogarithms) {
    struct Case {
        Currency result;
        const char* expected;
    };
    // The root of 10 is about 3.16, which PowAndRoundUp lifts to 4 and PowFloor lowers to 3. The
    // cube root taken for -8 is 1 + 1.73i, hence 1. The natural logarithm of 100 is about 4.61 and
    // is cut to 4. The square root of a negative amount is 0.
    const Case cases[] = {
        {Currency(9).Pow(0.5), "3"},
        {Currency(-8).Pow(1.0 / 3.0), "1"},  // the real part of the complex root, not NaN
        {Currency(10).PowAndRoundUp(0.5), "4"},
        {Currency(10).PowFloor(0.5), "3"},
        {Currency::Pow(2.0, Currency(10)), "1024"},
        {Currency::Pow(2.0, 10), "1024"},
        {Currency(16).Sqrt(), "4"},
        {Currency(-16).Sqrt(), "0"},
        {Currency(1).Log(), "0"},
        {Currency(100).Log(), "4"},
        {Currency(10).Pow(400).Log(), "921"},  // far beyond the double range
        {Currency::Log(Currency(1000), 10), "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.result), c.expected);
    // PowDouble leaves its result in double, for callers that need the fraction.
    EXPECT_DOUBLE_EQ(Currency(4).PowDouble(0.5), 2.0);
}

TEST(Currency, ComparesClampsAndConverts) {
    EXPECT_TRUE(Currency(5) > 4.9f);  // the float is cut to 4
    EXPECT_TRUE(Currency(4) == 4.9f);
    EXPECT_FALSE(Currency(4) < 4.9f);
    EXPECT_TRUE(Currency(3) < 4);
    // The order is numeric. Compared as text, "1000..." would come before "999...".
    EXPECT_TRUE(Currency("100000000000000000000") > Currency("99999999999999999999"));
    EXPECT_TRUE(Currency(-2) < Currency(1));
    EXPECT_TRUE(Currency(5).Equals(Currency(5)));
    EXPECT_TRUE(Currency::Zero().IsZero());
    EXPECT_EQ(Text(Currency::One()), "1");

    EXPECT_EQ(Text(Currency::Clamp(Currency(10), Currency(0), Currency(5))), "5");
    EXPECT_EQ(Text(Currency::Clamp(Currency(-1), Currency(0), Currency(5))), "0");
    EXPECT_EQ(Text(Currency::Clamp(Currency(3), Currency(0), Currency(5))), "3");
    EXPECT_EQ(Text(Currency::ClampMin(Currency(-1), Currency(0))), "0");
    EXPECT_EQ(Text(Currency::ClampMax(Currency(10), Currency(5))), "5");

    EXPECT_EQ(Currency(-2147483648LL).ToInteger(), std::numeric_limits<int32_t>::min());
    // One above the 32-bit maximum gives no value rather than a wrapped one; the minimum in the
    // line before still fits.
    EXPECT_EQ(Currency(2147483648LL).ToInteger(), std::nullopt);
    EXPECT_DOUBLE_EQ(Currency("1000000000000000000000").ToDouble(), 1e21);

    // Equal amounts must hash alike however they were built, or the set would hold more than one
    // entry.
    std::unordered_set<Currency> set{Currency(5), Currency("5"), Currency(5.0)};
    EXPECT_EQ(set.size(), 1u);
}

TEST(Currency, ToBigIntegerKeepsEveryDigitAndTheSign) {
    // A minus sign and 400 digits, far beyond what a double could carry exactly.
    const std::string digits = "-" + std::string(1, '7') + std::string(399, '3');
    const Utils::BigInteger big = Currency(digits).ToBigInteger<Utils::BigInteger>();
    EXPECT_EQ(big.str(), digits);
    // The doubling is done once in each type, so the two big-number implementations check each
    // other.
    EXPECT_EQ(Utils::BigInteger(big * 2).str(), (Currency(digits) * Currency(2)).ToString());
    EXPECT_EQ(Currency::Zero().ToBigInteger<Utils::BigInteger>(), 0);
}
