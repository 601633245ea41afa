/*
 * Checks the text, number, rectangle, colour and time helpers on plain values, with no fixture or
 * shared state. Tables of inputs and expected results cover the edge cases, and their loops stream
 * the input into the failure message so that the failing row can be found.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/helpers/Extensions.h"
#include "framework/helpers/StringExtentions.h"
#include "framework/helpers/TesselExtensions.h"
#include "framework/helpers/UIExtentions.h"

using Utils::Misc::Extensions;

// Marks pair up from left to right, and one without a partner stays as written: in "**a** **b" the
// first two pair and the third is left over. Four stars are an opening and a closing mark around
// nothing.
TEST(StringExtentions, DoubleMarksBecomeTags) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"**a** and **b**", "<b>a</b> and <b>b</b>"},
        {"a**bc**d", "a<b>bc</b>d"},
        {"x##y##z", "x<i>y</i>z"},
        {"**bold** ##it##", "<b>bold</b> <i>it</i>"},
        {"one ** only", "one ** only"},
        {"**a** **b", "<b>a</b> **b"},
        {"****", "<b></b>"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StringExtentions::FormattingByDoubleRules(c.in), c.out) << c.in;
}

TEST(StringExtentions, IdAndIconTexts) {
    EXPECT_EQ(StringExtentions::RemoveExclamationMark("!gold"), "gold");
    // Only a leading mark is removed.
    EXPECT_EQ(StringExtentions::RemoveExclamationMark("gold!"), "gold!");
    EXPECT_EQ(StringExtentions::RemoveExclamationMark(""), "");
    EXPECT_EQ(StringExtentions::RemoveSpecialChars("_a_b__c"), "abc");
    EXPECT_EQ(StringExtentions::CapitaliseAndAddColon("wood 2"), "WOOD 2: ");
    EXPECT_EQ(StringExtentions::AddExclamationMark("x"), "!x");
    EXPECT_EQ(StringExtentions::ensureExclamationPresent(""), "");
    EXPECT_EQ(StringExtentions::ensureExclamationPresent("!tab"), "!tab");
    EXPECT_EQ(StringExtentions::ensureExclamationPresent("tab"), "!tab");
    // The last two characters go, the rest is lower-cased and "_ico" is added: "Coal_x2" becomes
    // "coal_", then "coal__ico". Two characters leave nothing before the suffix, and a single one
    // comes back unchanged.
    EXPECT_EQ(StringExtentions::PrepareForIconPath("Coal_x2"), "coal__ico");
    EXPECT_EQ(StringExtentions::PrepareForIconPath("ab"), "_ico");
    EXPECT_EQ(StringExtentions::PrepareForIconPath("a"), "a");
    EXPECT_EQ(StringExtentions::AddIcoPath("gold"), "gold_ico");
    // The result is the first capture group, not the whole match; no match gives an empty string.
    EXPECT_EQ(StringHelper::Format("level 12 of 30", R"(level (\d+))"), "12");
    EXPECT_EQ(StringHelper::Format("nothing", R"((\d+))"), "");
}

TEST(Extensions, FloatComparisonIsExactInPractice) {
    EXPECT_TRUE(Extensions::IsEqual(0.0f, 0.0f));
    EXPECT_TRUE(Extensions::IsEqual(0.0f, -0.0f));
    // The tolerance is about the smallest denormal, so one such step passes and three do not. At
    // 1.0 even the next float is much further away than that.
    EXPECT_TRUE(Extensions::IsEqual(0.0f, std::numeric_limits<float>::denorm_min()));
    EXPECT_FALSE(Extensions::IsEqual(0.0f, 3 * std::numeric_limits<float>::denorm_min()));
    EXPECT_FALSE(Extensions::IsEqual(1.0f, 1.0f + std::numeric_limits<float>::epsilon()));
    EXPECT_TRUE(Extensions::IsEqual(engine::Vector3(1, 2, 3), engine::Vector3(1, 2, 3)));
    EXPECT_FALSE(Extensions::IsEqual(engine::Vector3(1, 2, 3), engine::Vector3(1, 2, 3.5f)));
    EXPECT_FALSE(Extensions::IsEqual(engine::Vector2(1, 2), engine::Vector2(1.5f, 2)));
}

TEST(Extensions, ToFixedRoundsHalvesAwayFromZero) {
    struct Case {
        float in;
        int32_t out;
    };
    // 0.49999997f is just below a half; adding 0.5f to it in float arithmetic gives 1, so a plain
    // add-and-truncate would fail here. 3e9 is beyond int32_t and is held at the maximum.
    const Case cases[] = {{2.5f, 3},  {-2.5f, -3}, {-2.4f, -2}, {2.4f, 2},   {0.49999997f, 0},
                          {-0.5f, -1}, {0.0f, 0},  {3e9f, std::numeric_limits<int32_t>::max()}};
    for (const Case& c : cases) EXPECT_EQ(Extensions::ToFixed(c.in), c.out) << c.in;
}

TEST(Extensions, RectanglesAndColours) {
    engine::Rect r(10, 20, 5, 8);
    // The step is the rectangle's own width plus the gap: 10 + 5 + 2 = 17. AdvanceY does the same
    // with the height: 20 + 8 + 1 = 29.
    Extensions::AdvanceX(r, 2);
    EXPECT_EQ(r, engine::Rect(17, 20, 5, 8));
    Extensions::AdvanceY(r, 1);
    EXPECT_EQ(r, engine::Rect(17, 29, 5, 8));

    engine::Rect box(0, 0, 10, 10);
    EXPECT_EQ(Extensions::Join(box, {5, 5}), box);
    // The box grows just enough to take in the point: x now runs from -2 to 10, a width of 12, and
    // y from 0 to 15.
    EXPECT_EQ(Extensions::Join(box, {-2, 15}), engine::Rect(-2, 0, 12, 15));

    EXPECT_EQ(Extensions::ToVector3(3, -4), engine::Vector3(3, -4, 0));
    EXPECT_EQ(Extensions::WithAlpha(engine::Color::Red(), 0.5f), engine::Color(1, 0, 0, 0.5f));
    // Half of 255 is 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(Utils::TesselExtensions::GetHex(engine::Color(1, 0, 0.5f, 1)), "#FF0080FF");
    EXPECT_EQ(Utils::TesselExtensions::GetHex(engine::Color::Clear()), "#00000000");

    std::optional<std::string> none;
    EXPECT_TRUE(Extensions::IsNullOrEmpty(none));
    EXPECT_TRUE(Extensions::IsNullOrEmpty(static_cast<const std::string*>(nullptr)));
    EXPECT_TRUE(Extensions::HasValue(std::string("x")));
}

TEST(UIExtentions, FormatAsTimeGivesMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions of a second are cut off, so 59.9 stays at 59. Minutes never roll over into hours:
    // 6000 / 60 = 100.
    const Case cases[] = {{75, "01:15"}, {6000, "100:00"}, {59.9f, "00:59"}, {3600, "60:00"}, {0, "00:00"}, {5, "00:05"}};
    for (const Case& c : cases) EXPECT_EQ(Utils::UIExtentions::FormatAsTime(c.seconds), c.text) << c.seconds;
}
