/*
 * Checks rounding to a number of decimals, with exact halves going either to the even neighbour or
 * away from zero. The expected values depend on scaling by a power of ten in the value's own type,
 * so what counts as a half is decided after that multiplication. The integer variants are also
 * checked on values an int cannot hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/text/Rounding.h"

using namespace engine::text;

TEST(TextRounding, DoubleHalfToEvenAndAwayFromZero) {
    struct Row {
        double Value;
        int Digits;
        double ToEven;
        double AwayFromZero;
    };
    const Row rows[] = {
        {2.5, 0, 2, 3},
        {3.5, 0, 4, 4},
        {-2.5, 0, -2, -3},
        {-2.4, 0, -2, -2},
        {0.125, 2, 0.12, 0.13},
        {2.675, 2, 2.68, 2.68},    // 2.675 x 100 is exactly 267.5 in doubles
        {1.005, 2, 1.0, 1.0},      // 1.005 x 100 is 100.49999999999999
        {0.285, 2, 0.28, 0.28},    // 28.499999999999996
        {12.3456, 1, 12.3, 12.3},
        {0.05, 1, 0.0, 0.1},       // 0.05 x 10 is exactly 0.5 in doubles
        {1.23456789, 20, 1.234567890000000, 1.234567890000000},  // digits clamped to 15
        {1e17 + 0.0, 2, 1e17, 1e17},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Value << " to " << row.Digits);
        // This comparison allows a few units in the last place and treats both zeros as equal,
        // which is why the sign of zero is tested separately below.
        EXPECT_DOUBLE_EQ(RoundHalfToEven(row.Value, row.Digits), row.ToEven);
        EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(row.Value, row.Digits), row.AwayFromZero);
    }
    EXPECT_TRUE(std::isnan(RoundHalfToEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::signbit(RoundHalfToEven(-0.4)));
}

TEST(TextRounding, FloatsRoundInFloat) {
    EXPECT_EQ(RoundHalfToEven(2.5f), 2.0f);
    EXPECT_EQ(RoundHalfAwayFromZero(2.5f), 3.0f);
    EXPECT_EQ(RoundHalfAwayFromZero(-2.5f), -3.0f);
    // 1.25f x 10 is exactly 12.5, a tie that goes to the even 12 and so to 1.2.
    EXPECT_EQ(RoundHalfToEven(1.25f, 1), 1.2f);
    EXPECT_EQ(RoundHalfToEven(0.15f, 1), 0.2f);   // 0.15f x 10 rounds to 1.5f in float
    EXPECT_EQ(Round(0.5f), 0.0f);
    EXPECT_EQ(Round(1.5f), 2.0f);
    EXPECT_EQ(Round(-3.5f), -4.0f);
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(-0.5f), 0);
    // Values beyond the int range stop at its limit, and NaN becomes 0.
    EXPECT_EQ(RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // A heal limited to two decimals, RoundToInt(x * 100) / 100: 12.345f x 100 is
    // 1234.5f, which goes to the even 1234.
    EXPECT_FLOAT_EQ(RoundToInt(12.345f * 100) / 100.0f, 12.34f);
}
