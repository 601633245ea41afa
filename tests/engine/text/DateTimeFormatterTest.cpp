/*
 * Pins down how dates and durations are turned into text and read back, mostly through tables of
 * input, format and expected result. Values are 64-bit tick counts with 10,000,000 ticks to the
 * second, so 1'234'567 extra ticks print as .1234567. The two directions treat mistakes
 * differently: formatting falls back to a standard form when the format is bad, while parsing
 * returns an empty result. Expectations that depend on the time zone are computed from the
 * machine's own offset, so the tests hold in any zone.
 */
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/text/DateTimeFormatter.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using namespace engine::text;

namespace {

DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int64_t extraTicks = 0,
            DateTimeKind kind = DateTimeKind::Unspecified) {
    // The result of FromParts is used unchecked, so callers must pass a date that exists. The
    // value is rebuilt from ticks to add the fraction and the kind; 5'000'000 extra ticks make
    // half a second.
    return DateTime(DateTime::FromParts(y, mo, d, h, mi, s)->Ticks() + extraTicks, kind);
}

// The parts are simply added up. Negative durations are written by negating the whole result, as
// in -span(0, 5, 0, 0), so that all parts share one sign.
TimeSpan span(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t ticks = 0) {
    return TimeSpan(days * TimeSpan::TicksPerDay + hours * TimeSpan::TicksPerHour +
                    minutes * TimeSpan::TicksPerMinute + seconds * TimeSpan::TicksPerSecond + ticks);
}

}  // namespace

TEST(TextDateTime, FormatsInTheInvariantCulture) {
    const DateTime morning = at(2023, 1, 5, 7, 8, 9, 1'234'567);
    // Same clock reading as the value above with only the kind changed, so the trailing Z in the
    // "o" rows can come from nothing else.
    const DateTime utc = at(2023, 1, 5, 7, 8, 9, 1'234'567, DateTimeKind::Utc);
    // A single letter names a standard form, so "d" gives the whole date, while "%d" asks for the
    // day number alone. On the 12-hour clock hour 0 prints as 12 and 13 as 01. Fractions are cut
    // to the digits requested: .1234567 with fff gives .123.
    const struct {
        DateTime Value;
        const char* FormatText;
        const char* Expected;
    } rows[] = {
        {at(2024, 2, 29, 23, 59, 58), "", "02/29/2024 23:59:58"},
        {morning, "G", "01/05/2023 07:08:09"},
        {morning, "MM/dd/yyyy HH:mm:ss", "01/05/2023 07:08:09"},
        {morning, "d", "01/05/2023"},
        {morning, "D", "Thursday, 05 January 2023"},
        {morning, "s", "2023-01-05T07:08:09"},
        {morning, "o", "2023-01-05T07:08:09.1234567"},
        {utc, "o", "2023-01-05T07:08:09.1234567Z"},
        {utc, "u", "2023-01-05 07:08:09Z"},
        {utc, "r", "Thu, 05 Jan 2023 07:08:09 GMT"},
        {morning, "t", "07:08"},
        {morning, "M", "January 05"},
        {morning, "dddd, MMMM d, yyyy h:mm tt", "Thursday, January 5, 2023 7:08 AM"},
        {at(2023, 1, 5, 0, 5), "h:mm tt", "12:05 AM"},
        {at(2023, 1, 5, 13, 5), "hh:mm t", "01:05 P"},
        {morning, "yy-M-d", "23-1-5"},
        {morning, "HH:mm:ss.fff", "07:08:09.123"},
        {morning, "%d", "5"},
        {morning, "'Day' d", "Day 5"},
        // The serializer's ISO form drops a zero fraction together with its point.
        {at(2023, 1, 5, 7, 8, 9), "yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK", "2023-01-05T07:08:09"},
        {at(2023, 1, 5, 7, 8, 9, 5'000'000, DateTimeKind::Utc), "yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK",
         "2023-01-05T07:08:09.5Z"},
        {morning, "Q", "01/05/2023 07:08:09"},  // unknown letter: the general form
        {DateTime::MinValue(), "", "01/01/0001 00:00:00"},
        {DateTime::MaxValue(), "o", "9999-12-31T23:59:59.9999999"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.FormatText);
        EXPECT_EQ(ToString(row.Value, row.FormatText), row.Expected);
    }
}

TEST(TextDateTime, LocalValuesCarryTheZoneOffset) {
    const DateTime local = at(2023, 6, 1, 12, 0, 0, 0, DateTimeKind::Local);
    std::string offset = ToString(local, "zzz");
    // Six characters are a sign, two hour digits, a colon and two minute digits, as in +00:00.
    ASSERT_EQ(offset.size(), 6u);
    EXPECT_TRUE(offset[0] == '+' || offset[0] == '-');
    // The expected text reuses the offset printed above because the machine's zone is unknown;
    // both come from the same June value, so daylight saving cannot make them differ.
    EXPECT_EQ(ToString(local, "o"), "2023-06-01T12:00:00.0000000" + offset);
    EXPECT_EQ(ToString(at(2023, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc), "zzz"), "+00:00");
}

TEST(TextDateTime, ParsesWhatTheGeneralFormWrites) {
    // A leap day and both ends of the supported years. All are whole seconds, since the general
    // form writes no fraction and could not bring one back.
    const DateTime values[] = {at(2024, 2, 29, 23, 59, 58), at(1, 1, 1), at(9999, 12, 31, 23, 59, 59)};
    for (const DateTime& value : values) {
        auto parsed = ParseDateTime(ToString(value));
        ASSERT_TRUE(parsed) << ToString(value);
        EXPECT_EQ(*parsed, value);
        // The general form carries no zone, so the parser must not invent one.
        EXPECT_EQ(parsed->Kind(), DateTimeKind::Unspecified);
    }
    // Month, day and hour may have one digit when slashes are used, seconds and the whole time may
    // be left out, and outer spaces are ignored. With a day half, 3 PM becomes hour 15 and 12 am
    // hour 0. A fraction of .25 is 2,500,000 ticks.
    const struct {
        const char* Text;
        DateTime Expected;
    } accepted[] = {
        {"2/9/2024 3:04:05 PM", at(2024, 2, 9, 15, 4, 5)},
        {"12/31/2023 12:00:00 am", at(2023, 12, 31, 0, 0, 0)},
        {"  01/05/2023 07:08  ", at(2023, 1, 5, 7, 8)},
        {"01/05/2023", at(2023, 1, 5)},
        {"01/05/2023 07:08:09.25", at(2023, 1, 5, 7, 8, 9, 2'500'000)},
        {"2023-01-05", at(2023, 1, 5)},
        {"2023-01-05T07:08:09.1234567", at(2023, 1, 5, 7, 8, 9, 1'234'567)},
        {"2023-01-05 07:08:09", at(2023, 1, 5, 7, 8, 9)},
    };
    for (const auto& row : accepted) {
        SCOPED_TRACE(row.Text);
        auto parsed = ParseDateTime(row.Text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, row.Expected);
    }
    auto utc = ParseDateTime("2023-01-05T07:08:09.5Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->Kind(), DateTimeKind::Utc);
    // The expected value here has an unspecified kind and still compares equal, so equality looks
    // at ticks alone and the kind needs its own check above.
    EXPECT_EQ(*utc, at(2023, 1, 5, 7, 8, 9, 5'000'000));
    // An offset names an instant; it is read back as the local time of that instant.
    auto offset = ParseDateTime("2023-01-05T07:08:09+02:00");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->Kind(), DateTimeKind::Local);
    // 07:08:09 at two hours east of UTC is 05:08:09 UTC. The local offset at that instant is then
    // added, which gives the right answer whatever zone the test runs in.
    DateTime instant = at(2023, 1, 5, 5, 8, 9, 0, DateTimeKind::Utc);
    EXPECT_EQ(offset->Ticks(), instant.Ticks() + LocalUtcOffset(instant).Ticks());
}

TEST(TextDateTime, RejectsBadText) {
    // Out-of-range parts are refused rather than carried over: 30 February does not become 1
    // March, nor hour 24 the next day. Also refused are two-digit years, an hour without minutes,
    // hour 13 with PM, single digits in the dashed form, a T with no time after it, year 0 and an
    // eighth fraction digit.
    const char* rejected[] = {
        "", "   ", "hello", "02/30/2024 00:00:00", "13/01/2024 00:00:00", "01/05/2023 24:00:00",
        "01/05/2023 07:60:00", "01/05/2023 07:08:09 junk", "01/05/23", "1/5/2023 7", "01/05/2023 13:00:00 PM",
        "2023-1-5", "2023-01-05T07:08:09+25:00", "2023-01-05T", "0000-01-01", "01/05/2023 07:08:09.12345678",
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseDateTime(text));
    }
}

TEST(TextDateTime, ExactParse) {
    EXPECT_EQ(ParseDateTimeExact("01/05/2023 07:08:09", "G"), at(2023, 1, 5, 7, 8, 9));
    EXPECT_EQ(ParseDateTimeExact("2023-01-05 07:08", "yyyy-MM-dd HH:mm"), at(2023, 1, 5, 7, 8));
    EXPECT_EQ(ParseDateTimeExact("05 Jan 2023", "dd MMM yyyy"), at(2023, 1, 5));
    // Month names match in any letter case, and 7 PM is read as hour 19.
    EXPECT_EQ(ParseDateTimeExact("Thursday, 5 january 2023 7:08 PM", "dddd, d MMMM yyyy h:mm tt"),
              at(2023, 1, 5, 19, 8));
    EXPECT_EQ(ParseDateTimeExact("2023-01-05T07:08:09.5Z", "yyyy-MM-ddTHH:mm:ss.FFFFFFFK")->Kind(), DateTimeKind::Utc);
    // Two-digit years split between 49 and 50: 49 is read as 2049 and 50 as 1950.
    EXPECT_EQ(ParseDateTimeExact("01/05/49", "MM/dd/yy"), at(2049, 1, 5));
    EXPECT_EQ(ParseDateTimeExact("01/05/50", "MM/dd/yy"), at(1950, 1, 5));
    // The exact parser is stricter than ParseDateTime: MM needs two digits, and the trailing space
    // in the next case is not trimmed.
    EXPECT_FALSE(ParseDateTimeExact("1/05/2023 07:08:09", "MM/dd/yyyy HH:mm:ss"));
    EXPECT_FALSE(ParseDateTimeExact("01/05/2023 07:08:09 ", "MM/dd/yyyy HH:mm:ss"));
    // An unknown letter or an empty format gives no result here, although both fall back to the
    // general form when writing.
    EXPECT_FALSE(ParseDateTimeExact("01/05/2023", "Q"));
    EXPECT_FALSE(ParseDateTimeExact("01/05/2023", ""));
    // A format that runs on past the end of the text: nothing, not an exception.
    EXPECT_FALSE(ParseDateTimeExact("12", std::string_view("HH\0'x'", 6)));
    // The explicit length keeps the NUL characters in the format. HH uses up "12", so the parser
    // meets them with no text left and must not read past the end.
    EXPECT_FALSE(ParseDateTimeExact("12", std::string_view("HH\0\0", 4)));
}

TEST(TextTimeSpan, StandardAndCustomForms) {
    // "g" drops an absent day and trailing zeros, while "G" keeps both. 3700 seconds are 1 hour, 1
    // minute and 40 seconds, so a format without hours shows 01:40. 90061 seconds are one each of
    // day, hour, minute and second. Custom formats lose the sign, so -75 seconds print like 75.
    // The smallest value has no positive counterpart in 64 bits, so its digits cannot be obtained
    // by plain negation.
    const struct {
        TimeSpan Value;
        const char* FormatText;
        const char* Expected;
    } rows[] = {
        {TimeSpan(), "", "00:00:00"},
        {span(0, 3, 0, 0), "", "03:00:00"},           // a zone offset east of UTC
        {-span(0, 5, 0, 0), "", "-05:00:00"},         // and west of it
        {span(1, 2, 3, 4, 5), "c", "1.02:03:04.0000005"},
        {span(0, 0, 0, 1, 5'000'000), "c", "00:00:01.5000000"},
        {span(0, 0, 0, 1, 5'000'000), "g", "0:00:01.5"},
        {span(1, 2, 3, 4), "g", "1:2:03:04"},
        {span(0, 0, 0, 1, 5'000'000), "G", "0:00:00:01.5000000"},
        {TimeSpan::FromSeconds(75), "mm\\:ss", "01:15"},
        {TimeSpan::FromSeconds(3700), "mm\\:ss", "01:40"},     // hours are not part of "mm"
        {TimeSpan::FromSeconds(3700), "hh\\:mm\\:ss", "01:01:40"},
        {TimeSpan::FromSeconds(3700), "h\\:mm\\:ss", "1:01:40"},
        {TimeSpan::FromSeconds(3700), "h:mm:ss", "1:01:40"},   // unescaped separators accepted
        {TimeSpan::FromSeconds(90061), "d\\.hh\\:mm\\:ss", "1.01:01:01"},
        {TimeSpan::FromSeconds(90061), "dd'd 'hh'h'", "01d 01h"},
        {TimeSpan::FromSeconds(-75), "mm\\:ss", "01:15"},      // components of the absolute value
        {TimeSpan::FromSeconds(1.25), "ss\\.fff", "01.250"},
        {TimeSpan::FromSeconds(1.25), "ss\\.FFFFFFF", "01.25"},
        {TimeSpan::FromSeconds(75), "%m", "1"},
        {TimeSpan::FromSeconds(75), "mm\\:ssq", "00:01:15"},   // bad format: the constant form
        {TimeSpan::FromSeconds(75), "hhh", "00:01:15"},
        {TimeSpan(std::numeric_limits<int64_t>::min()), "", "-10675199.02:48:05.4775808"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.FormatText);
        EXPECT_EQ(ToString(row.Value, row.FormatText), row.Expected);
    }
}

TEST(TextTimeSpan, Parse) {
    EXPECT_EQ(ParseTimeSpan("03:00:00"), span(0, 3, 0, 0));
    EXPECT_EQ(ParseTimeSpan(" -05:00:00 "), -span(0, 5, 0, 0));
    EXPECT_EQ(ParseTimeSpan("1.02:03:04.5"), span(1, 2, 3, 4, 5'000'000));
    // A lone number counts days, whereas two parts joined by a colon are hours and minutes.
    EXPECT_EQ(ParseTimeSpan("7"), span(7, 0, 0, 0));
    EXPECT_EQ(ParseTimeSpan("1:05"), span(0, 1, 5, 0));
    const TimeSpan roundTrip = span(3, 4, 5, 6, 7);
    EXPECT_EQ(ParseTimeSpan(ToString(roundTrip)), roundTrip);
    // The range ends where the 64-bit tick count does, on both sides.
    EXPECT_EQ(ParseTimeSpan("10675199.02:48:05.4775807"), TimeSpan(std::numeric_limits<int64_t>::max()));
    // The negative side reaches one tick further than the positive one, so building a positive
    // 64-bit value first and negating it would overflow here.
    EXPECT_EQ(ParseTimeSpan("-10675199.02:48:05.4775808"), TimeSpan(std::numeric_limits<int64_t>::min()));
    // Hour 24 and minute 60 are refused instead of carried over, and in "1:2:3:4" the day would
    // need a dot after it. The last two entries lie exactly one tick beyond either end of the
    // range, while "10675199.20:00" fails because only 02:48 of that last day fits.
    for (const char* bad : {"", "abc", "24:00:00", "1:60", "1:2:3:4", "1:00:00.12345678", "-", "1.", "99999999",
                            "10675199.20:00", "10675199.02:48:05.4775808", "-10675199.02:48:05.4775809"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseTimeSpan(bad));
    }
}
