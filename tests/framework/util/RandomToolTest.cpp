/*
 * Checks the ranges, the edge cases and the repeatability of RandomTool's static draws. The
 * generator's state sits behind those static calls, so each test seeds it first and does not
 * depend on what ran before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/RandomTool.h"

TEST(RandomTool, IntegerDrawsStayInTheirRanges) {
    RandomTool::Seed(99);
    // A bound of zero or below, or an empty range, returns the bound itself instead of failing.
    EXPECT_EQ(RandomTool::NextInt(-3), -3);
    EXPECT_EQ(RandomTool::NextInt(0), 0);
    EXPECT_EQ(RandomTool::NextInt(5, 5), 5);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = RandomTool::NextInt(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        // Only -2 to 2 can come up, so 2000 draws miss an end with negligible probability; seeing
        // both shows that the range is not cut short.
        sawLow |= v == -2;
        sawHigh |= v == 2;
        ASSERT_GE(RandomTool::NextInt(), 0);
        uint8_t b = RandomTool::NextByte(10, 20);
        ASSERT_GE(b, 10);
        ASSERT_LT(b, 20);
        double d = RandomTool::NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        float f = RandomTool::NextSingle(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        int8_t sign = RandomTool::NextSign();
        ASSERT_TRUE(sign == 1 || sign == -1);
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST(RandomTool, ChoicesAndBooleans) {
    RandomTool::Seed(3);
    // With nothing to choose from, the element type's default value comes back: an empty string or
    // a null pointer.
    EXPECT_EQ(RandomTool::NextChoice(std::vector<std::string>{}), "");
    EXPECT_EQ(RandomTool::NextChoice(std::vector<const int*>{}), nullptr);
    EXPECT_EQ(RandomTool::NextChoice(std::vector<int>{42}), 42);
    for (int i = 0; i < 100; ++i) {
        // A chance of 1 must hold on each draw, and a negative chance must never hold.
        EXPECT_TRUE(RandomTool::NextBool(1.0f));
        EXPECT_FALSE(RandomTool::NextBool(-0.1));
    }
}

TEST(RandomTool, SameSeedSameSequence) {
    RandomTool::Seed(2024);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(RandomTool::NextInt(1000));
    // Reseeding has to restart the sequence; any other draw between here and the comparison would
    // shift it.
    RandomTool::Seed(2024);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RandomTool::NextInt(1000), first[static_cast<size_t>(i)]);
}
