/*
 * Converts between calendar dates and tick counts, and does the range-checked arithmetic behind
 * TimeSpan and DateTime. FromParts checks its fields and then builds ticks through daysFromCivil;
 * Year, Month and Day go back through civilFromDays. Both helpers must use the same day zero,
 * 0001-01-01, or dates won't survive the round trip.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Days since 0001-01-01 for a civil date (Howard Hinnant's algorithm, shifted epoch).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    // For 1970-01-01, y becomes 1969, doy is 306 and the result is 719162.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are shifted first to round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysSince1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysSince1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

// The inverse of daysFromCivil, again with years that begin in March: 719162 gives year 1969, mp
// 10 and so January, and the last line adds the year back to reach 1970.
void civilFromDays(int64_t days, int& year, int& month, int& day) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

int64_t roundToTicks(double value) {
    // NaN fails the test against zero and so gives the minimum, like negative infinity.
    if (!std::isfinite(value)) return value > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    // Limits just inside the int64_t range, since llround has no defined result for a value that
    // doesn't fit.
    if (value >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::llround(value));
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) { return TimeSpan(roundToTicks(seconds * TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double ms) { return TimeSpan(roundToTicks(ms * TicksPerMillisecond)); }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero makes every day of an impossible month too large.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // Hour 24 and leap second 60 are refused, as is 2023-02-29.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        return std::nullopt;
    }
    int64_t ticks = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * TimeSpan::TicksPerDay +
                    hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                    second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds, DateTimeKind kind) {
    // Both steps go through Add, so the kind is kept and dates outside the supported years are
    // clamped.
    return DateTime(0, kind).Add(TimeSpan(UnixEpochTicks)).Add(TimeSpan::FromTicks(milliseconds * TimeSpan::TicksPerMillisecond));
}

int DateTime::Year() const {
    int y, m, d;
    civilFromDays(ticks_ / TimeSpan::TicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    civilFromDays(ticks_ / TimeSpan::TicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    civilFromDays(ticks_ / TimeSpan::TicksPerDay, y, m, d);
    return d;
}

DateTime DateTime::Add(TimeSpan span) const {
    int64_t t = ticks_;
    int64_t s = span.Ticks();
    // Compares with the room left, because t + s could overflow before it was checked. One day
    // added to 9999-12-31 gives MaxTicks.
    if (s > 0 && t > MaxTicks - s) return DateTime(MaxTicks, kind_);
    if (s < 0 && t < -s) return DateTime(0, kind_);
    return DateTime(t + s, kind_);
}

}  // namespace engine
