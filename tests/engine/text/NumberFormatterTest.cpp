#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/text/Format.h"
#include "engine/text/NumberFormatter.h"

using engine::text::Format;
using engine::text::ToString;

namespace {

struct DoubleRow {
    double Value;
    const char* FormatText;
    const char* Expected;
};

struct FloatRow {
    float Value;
    const char* FormatText;
    const char* Expected;
};

}  // namespace

// The number formats the game's texts quote, with the values they are shown with.
TEST(TextNumberFormat, DesignWorkedValues) {
    const DoubleRow rows[] = {
        {1.2345, "0.###", "1.235"},     // the fourth decimal rounds away from zero at a half
        {999.9996, "0.###", "1000"},    // point and zeros vanish with the carry
        {-5000, "0.###", "-5000"},
        {1.5, "0.###", "1.5"},
        {2, "0.###", "2"},
        {12.5, "0.#", "12.5"},
        {30, "0.#", "30"},
        {1.5, "0.00", "1.50"},          // "+{0:0.00} MWh"
        {5.5, "F1", "5.5"},
        {1234.5, "F", "1234.50"},       // "F" alone has two decimals
        {12.345, "F2", "12.35"},        // 12.345 is really 12.34500000000000063...
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.FormatText) + " of " + std::to_string(row.Value));
        EXPECT_EQ(ToString(row.Value, row.FormatText), row.Expected);
    }
}

// The suffix numbers scale in 32-bit floats and are then formatted as doubles.
TEST(TextNumberFormat, ScaledFloatsFormattedAsDoubles) {
    auto scaled = [](float count, float factor) { return static_cast<double>(count * factor); };
    EXPECT_EQ(Format("{0:0.###}K", scaled(1500.0f, 0.001f)), "1.5K");
    EXPECT_EQ(Format("{0:0.###}M", scaled(1234567.0f, 0.000001f)), "1.235M");
    EXPECT_EQ(Format("{0:0.###}MM", scaled(2000000000.0f, 0.000000001f)), "2MM");
    EXPECT_EQ(Format("{0:0.###}", static_cast<double>(999.9996f)), "1000");
}

// Standard formats round the exact binary value; exact ties go to the even digit.
TEST(TextNumberFormat, StandardFormatsOnDoubles) {
    const DoubleRow rows[] = {
        {2.5, "F0", "2"},
        {3.5, "F0", "4"},
        {0.5, "F0", "0"},
        {0.125, "F2", "0.12"},
        {1.005, "F2", "1.00"},          // 1.00499999...
        {0.25, "F1", "0.2"},
        {0.35, "F1", "0.3"},            // 0.34999...
        {0.45, "F1", "0.5"},            // 0.45000...01
        {-1.5, "F3", "-1.500"},
        {-0.001, "F2", "0.00"},         // no sign on a zero result
        {1234567.891, "N", "1,234,567.89"},
        {1234.5, "N0", "1,234"},
        {-999.5, "N0", "-1,000"},
        {0.1234, "P1", "12.3 %"},
        {-0.5, "P0", "-50 %"},
        {1234.5678, "E2", "1.23E+003"},
        {1234.5678, "e", "1.234568e+003"},
        {1234.5678, "G3", "1.23E+03"},
        {0.0001234, "G2", "0.00012"},
        {12345, "G10", "12345"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {1.5, "D2", "1.5"},             // "D" is for integers: general form, warning logged
        {1.5, "Q", "1.5"},
        {1.5, "F100", "1.5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.FormatText) + " of " + std::to_string(row.Value));
        EXPECT_EQ(ToString(row.Value, row.FormatText), row.Expected);
    }
}

// Custom formats cut to 15 significant digits, then round half away from zero.
TEST(TextNumberFormat, CustomFormatsOnDoubles) {
    const DoubleRow rows[] = {
        {2.5, "0", "3"},
        {0.5, "0", "1"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},        // 1.00499999999999989 is 1.00500000000000 at 15 digits
        {2, "0.0", "2.0"},
        {5, "00", "05"},
        {-5, "00", "-05"},
        {123, "00", "123"},
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {0, "#.##", ""},
        {1234567, "#,0", "1,234,567"},
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {1234567, "#,0,", "1,235"},     // a comma before the point divides by 1000
        {0.25, "0%", "25%"},
        {5, "0 'kg'", "5 kg"},
        {5, "\\#0", "#5"},
        {1234, "00-00", "12-34"},
        {-5, "0;(0);zero", "(5)"},
        {0, "0;(0);zero", "zero"},
        {5, "0;(0);zero", "5"},
        {-0.01, "0.#;-0.#", "0"},       // rounds to zero: first section, no sign
        {-0.4, "0", "0"},
        {-0.0, "0.00", "0.00"},
        {1234.5678, "0.00E+00", "1.23E+03"},
        {0.00012, "0.0e0", "1.2e-4"},
        {std::numeric_limits<double>::quiet_NaN(), "0.00", "NaN"},
        {-std::numeric_limits<double>::infinity(), "0", "-Infinity"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.FormatText) + " of " + std::to_string(row.Value));
        EXPECT_EQ(ToString(row.Value, row.FormatText), row.Expected);
    }
}

// Floats keep their own type: shortest float text, 7 digits for custom formats,
// the float's exact value for standard ones.
TEST(TextNumberFormat, FloatsUseTheirOwnPrecision) {
    const FloatRow rows[] = {
        {0.1f, "", "0.1"},
        {12.0f, "", "12"},
        {1e20f, "", "1E+20"},
        {1.0f / 3.0f, "", "0.33333334"},
        {123456789.0f, "", "123456790"},
        {1e9f, "", "1E+09"},
        {16777216.0f, "", "16777216"},
        {16777216.0f, "0", "16777220"},  // custom formats see only 7 digits
        {1.2345f, "0.###", "1.235"},
        {12.25f, "0.#", "12.3"},
        {59.96f, "F1", "60.0"},          // a trade with 59.96 s left shows 60.0 seconds
        {5.5f, "F1", "5.5"},
        {0.1f, "F10", "0.1000000015"},   // the float's exact value, not 0.1
        {12.345f, "F", "12.35"},
        {-0.0f, "", "-0"},
        // Analytics property texts use the older seven-digit general form; it is "G7" here.
        {1234567.8f, "G7", "1234568"},
        {12.5f, "G7", "12.5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.FormatText) + " of " + std::to_string(row.Value));
        EXPECT_EQ(ToString(row.Value, row.FormatText), row.Expected);
    }
}

TEST(TextNumberFormat, GeneralFormOfDoubles) {
    const DoubleRow rows[] = {
        {0.1, "", "0.1"},
        {12, "", "12"},
        {-60, "", "-60"},
        {150, "", "150"},
        {3.141592653589793, "", "3.141592653589793"},
        {2.718281828459045, "", "2.718281828459045"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {1e16, "", "10000000000000000"},  // up to 17 integer digits stay plain
        {1e17, "", "1E+17"},
        {1.7976931348623157e308, "", "1.7976931348623157E+308"},
        {-0.0, "", "-0"},
        {std::numeric_limits<double>::infinity(), "", "Infinity"},
        {1e20, "G", "1E+20"},
        {1e20, "g", "1e+20"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.Value));
        EXPECT_EQ(ToString(row.Value, row.FormatText), row.Expected);
    }
}

TEST(TextNumberFormat, Integers) {
    struct Row {
        int64_t Value;
        const char* FormatText;
        const char* Expected;
    };
    const Row rows[] = {
        {75, "00", "75"},
        {5, "00", "05"},
        {100, "00", "100"},
        {7, "0.###", "7"},
        {7, "F2", "7.00"},
        {1234567, "N0", "1,234,567"},
        {1234567, "#,0", "1,234,567"},
        {42, "D5", "00042"},
        {-42, "D5", "-00042"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {-1, "X", "FFFFFFFF"},            // 32-bit two's complement
        {15, "0,", "0"},                  // 0.015 rounds to 0
        {1500, "0,", "2"},                // 1.5 rounds away from zero
        {123456, "G2", "1.2E+05"},
        {-7, "", "-7"},
        {std::numeric_limits<int64_t>::min(), "", "-9223372036854775808"},
        {std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
        {5, "R", "5"},                    // not an integer format: general form
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.FormatText) + " of " + std::to_string(row.Value));
        if (row.Value >= std::numeric_limits<int32_t>::min() && row.Value <= std::numeric_limits<int32_t>::max()) {
            EXPECT_EQ(ToString(static_cast<int32_t>(row.Value), row.FormatText), row.Expected);
        } else {
            EXPECT_EQ(ToString(row.Value, row.FormatText), row.Expected);
        }
    }
    EXPECT_EQ(ToString(int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(ToString(std::numeric_limits<uint64_t>::max(), "N0"), "18,446,744,073,709,551,615");
    EXPECT_EQ(ToString(4000000000u), "4000000000");
    EXPECT_EQ(ToString(short{-5}, "00"), "-05");
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(Format("{0} {1}", std::numeric_limits<uint64_t>::max(), 4000000000u), "18446744073709551615 4000000000");
}

// A tamper-resistant float holding 12 is written to JSON as 12.0.
TEST(TextNumberFormat, JsonNumberText) {
    EXPECT_EQ(engine::text::ToJsonNumberText(12.0f), "12.0");
    EXPECT_EQ(engine::text::ToJsonNumberText(-3.0), "-3.0");
    EXPECT_EQ(engine::text::ToJsonNumberText(0.1f), "0.1");
    EXPECT_EQ(engine::text::ToJsonNumberText(1e20f), "1E+20");
    EXPECT_EQ(engine::text::ToJsonNumberText(1e16), "10000000000000000.0");
    EXPECT_EQ(engine::text::ToJsonNumberText(-0.0f), "-0.0");
}

// Rows from the runtime's own formatter tests at the ends of the double range.
TEST(TextNumberFormat, ExtremeDoublesInCustomFormats) {
    EXPECT_EQ(ToString(std::numeric_limits<double>::denorm_min(), "#,###.00"), ".00");
    std::string max = ToString(std::numeric_limits<double>::max(), "#,###.00");
    EXPECT_EQ(max.substr(0, 24), "179,769,313,486,232,000,");
    EXPECT_EQ(max.substr(max.size() - 7), ",000.00");
    EXPECT_EQ(max.size(), 309u + 102u + 3u);  // 309 digits, 102 commas, ".00"
}
