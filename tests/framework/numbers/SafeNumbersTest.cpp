/*
 * Tests number types that keep their value masked in two 32-bit words. The helpers copy an
 * object's raw bytes, either to flip one bit or to look for the plain pattern, and the tests then
 * expect a changed object to read as zero. The remaining tests fix the arithmetic and the JSON and
 * text conversions, where input that does not fit also becomes zero. Floats follow ordinary float
 * rules, including infinities, while integers wrap around.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "framework/numbers/SafeFloat.h"
#include "framework/numbers/SafeInt.h"

using AntiCheat::SafeFloat;
using AntiCheat::SafeInt;

namespace {

// The two masked words as they lie in memory, as a memory editor would see them.
template <class T>
void FlipBitOfWord(T& value, int word, uint32_t bit) {
    // The helpers treat the object as exactly two words. An added member or a virtual function
    // would break that assumption, so it fails at compile time.
    static_assert(sizeof(T) == 2 * sizeof(uint32_t) && std::is_standard_layout_v<T>);
    uint32_t words[2];
    std::memcpy(words, &value, sizeof words);
    // Exclusive or changes this one bit and leaves the other word untouched, as if only half of
    // the value had been edited.
    words[word] ^= bit;
    std::memcpy(&value, words, sizeof words);
}

// True if either word equals the pattern. Both must be checked, since the value could stand openly
// in just one of them.
template <class T>
bool MemoryHolds(const T& value, uint32_t pattern) {
    uint32_t words[2];
    std::memcpy(words, &value, sizeof words);
    return words[0] == pattern || words[1] == pattern;
}

}  // namespace

TEST(SafeFloat, HoldsWhatItWasMadeFrom) {
    EXPECT_EQ(SafeFloat().Value(), 0.0f);
    EXPECT_EQ(SafeFloat(3).Value(), 3.0f);
    EXPECT_EQ(SafeFloat(0.1f).Value(), 0.1f);
    // 16777217 is 2^24 + 1, and a float has 24 significant bits, so it rounds to 2^24.
    EXPECT_EQ(SafeFloat(16777217).Value(), 16777216.0f);  // the int converted to float
    // Negative zero equals zero in a comparison, so only the sign bit shows that it was kept.
    EXPECT_TRUE(std::signbit(SafeFloat(-0.0f).Value()));
    float plain = SafeFloat(2.5f);
    EXPECT_EQ(plain, 2.5f);
}

TEST(SafeFloat, ThePlainPatternNeverStandsInMemory) {
    // Zero matters here because its pattern is all zero bits: neither word may be zero even for
    // the default value.
    for (float value : {0.0f, 1.0f, -7.25f, 1e30f}) {
        SafeFloat safe(value);
        EXPECT_FALSE(MemoryHolds(safe, std::bit_cast<uint32_t>(value))) << value;
    }
}

TEST(SafeFloat, ChangingOneWordReadsZero) {
    for (int word : {0, 1}) {
        // The lowest bit and the sign bit are tried in both words, so a change is noticed at
        // either end of either word.
        for (uint32_t bit : {1u, 0x80000000u}) {
            SafeFloat safe(123.5f);
            FlipBitOfWord(safe, word, bit);
            EXPECT_EQ(safe.Value(), 0.0f) << "word " << word << " bit " << bit;
            EXPECT_EQ((safe + 1.0f).Value(), 1.0f);  // a tampered operand counts as 0
        }
    }
}

TEST(SafeFloat, ArithmeticIsFloatAndLeavesOperandsAlone) {
    SafeFloat a(0.1f);
    SafeFloat b(0.2f);
    // Exact equality is right here: both sides do the same single float operation.
    EXPECT_EQ((a + b).Value(), 0.1f + 0.2f);
    EXPECT_EQ((a - b).Value(), 0.1f - 0.2f);
    EXPECT_EQ((a * b).Value(), 0.1f * 0.2f);
    EXPECT_EQ((a / b).Value(), 0.1f / 0.2f);
    EXPECT_EQ((a + 1.5f).Value(), 0.1f + 1.5f);
    EXPECT_EQ((a * 3).Value(), 0.1f * 3.0f);
    EXPECT_EQ(a.Value(), 0.1f);
    EXPECT_EQ(b.Value(), 0.2f);

    // Float division by zero is not guarded as it is for SafeInt: it gives a signed infinity, and
    // 0/0 gives NaN.
    EXPECT_EQ((SafeFloat(1.0f) / 0.0f).Value(), std::numeric_limits<float>::infinity());
    EXPECT_EQ((SafeFloat(-1.0f) / SafeFloat()).Value(), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan((SafeFloat() / 0.0f).Value()));
}

TEST(SafeFloat, SetReplacesTheValue) {
    SafeFloat safe(1.0f);
    safe.Set(42.0f);
    EXPECT_EQ(safe.Get(), 42.0f);
    FlipBitOfWord(safe, 1, 4u);
    safe.Set(5.0f);  // a fresh write heals a tampered value
    EXPECT_EQ(safe.Get(), 5.0f);
}

TEST(SafeFloat, JsonNumbersAndTexts) {
    EXPECT_EQ(SafeFloat(12).ToJsonNumber(), 12.0);
    EXPECT_EQ(SafeFloat(0.1f).ToJsonNumber(), 0.1);  // the float's own text, not 0.10000000149...
    EXPECT_EQ(SafeFloat::FromJsonNumber(12.0).Value(), 12.0f);
    EXPECT_EQ(SafeFloat::FromJsonNumber(0.1).Value(), 0.1f);
    // 1e300 is beyond the float range and reads as zero instead of infinity.
    EXPECT_EQ(SafeFloat::FromJsonNumber(1e300).Value(), 0.0f);

    struct Case {
        const char* text;
        float expected;
    };
    // A comma is accepted between digits as in "1,000.5", but not at the start. Digits may be
    // missing on one side of the point. The whole text must be a number, so "12abc" gives 0, and
    // so do values too large or too small for a float, such as "1e40" and "1e-50".
    const Case cases[] = {
        {"12", 12.0f},        {"12.0", 12.0f},    {" -3.5 ", -3.5f},  {"+2", 2.0f},    {"1e3", 1000.0f},
        {"1,000.5", 1000.5f}, {".5", 0.5f},       {"5.", 5.0f},       {"", 0.0f},      {"abc", 0.0f},
        {"1.2.3", 0.0f},      {"12abc", 0.0f},    {"1e", 0.0f},       {"-", 0.0f},     {",5", 0.0f},
        {"1e40", 0.0f},       {"1e-50", 0.0f},    {"0x10", 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeFloat::ParseOrZero(c.text).Value(), c.expected) << '"' << c.text << '"';
    // Spelled out, infinity and NaN are accepted, although a number that overflows to infinity is
    // not.
    EXPECT_EQ(SafeFloat::ParseOrZero("Infinity").Value(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(SafeFloat::ParseOrZero("-Infinity").Value(), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(SafeFloat::ParseOrZero("NaN").Value()));
}

TEST(SafeInt, HoldsAndHidesItsValue) {
    EXPECT_EQ(SafeInt().Value(), 0);
    // Both limits are included because masking must work for every bit, the sign bit among them.
    for (int32_t value : {7, -7, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        SafeInt safe(value);
        EXPECT_EQ(safe.Value(), value);
        EXPECT_FALSE(MemoryHolds(safe, static_cast<uint32_t>(value)));
    }
    int32_t plain = SafeInt(9);
    EXPECT_EQ(plain, 9);
}

TEST(SafeInt, ChangingOneWordReadsZero) {
    for (int word : {0, 1}) {
        SafeInt safe(1000);
        FlipBitOfWord(safe, word, 0x10u);
        EXPECT_EQ(safe.Value(), 0) << "word " << word;
    }
}

TEST(SafeInt, ArithmeticWrapsAndDivisionIsGuarded) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        SafeInt result;
        int32_t expected;
    };
    // Results wrap modulo 2^32: 65536 * 65536 is exactly 2^32 and leaves 0, and twice the maximum
    // is 2^32 - 2, read as -2. Division by zero gives 0. The minimum divided by -1 has no 32-bit
    // result and gives the minimum again, where plain int division would be undefined.
    const Case cases[] = {
        {SafeInt(2) + SafeInt(3), 5},
        {SafeInt(kMax) + 1, kMin},
        {SafeInt(kMin) - 1, kMax},
        {SafeInt(65536) * SafeInt(65536), 0},
        {SafeInt(kMax) * 2, -2},
        {SafeInt(7) / 0, 0},
        {SafeInt(7) / -1, -7},
        {SafeInt(-7) / 2, -3},
        {SafeInt(7) / SafeInt(2), 3},
        {SafeInt(kMin) / -1, kMin},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result.Value(), c.expected);
}

TEST(SafeInt, JsonNumbersAndTexts) {
    EXPECT_EQ(SafeInt::FromJsonNumber(12).Value(), 12);
    // A fraction is refused outright, not cut to 12, and 3e9 is refused as too large for 32 bits.
    EXPECT_EQ(SafeInt::FromJsonNumber(12.5).Value(), 0);
    EXPECT_EQ(SafeInt::FromJsonNumber(3e9).Value(), 0);
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Stricter than the float version: "1,000" and "12.5" both give 0. 2147483648 is one too many,
    // while its negative is still the minimum.
    const Case cases[] = {
        {"12", 12},  {" -4 ", -4}, {"+8", 8},       {"12.5", 0},          {"", 0},
        {"abc", 0}, {"-", 0},     {"1,000", 0},    {"2147483648", 0},   {"-2147483648", std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeInt::ParseOrZero(c.text).Value(), c.expected) << '"' << c.text << '"';
}
