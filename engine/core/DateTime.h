/*
 * Defines spans and calendar dates as plain 64-bit tick counts, so comparing and subtracting them
 * is integer work. A DateTime counts from the start of year 1 and carries a kind; its clock fields
 * are divided out of the ticks, while year, month and day need the calendar conversion. Shifting a
 * date goes through Add, which clamps, and subtracting two dates gives a TimeSpan.
 */
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// A span of time in 100 ns ticks, the unit the game's saved dates use.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

    constexpr int64_t Ticks() const { return ticks_; }
    // The Total values express the whole span in one unit, fractions included: 90 minutes is 1.5
    // TotalHours, while Hours gives 1 and Minutes gives 30.
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    // Components, truncated toward zero like .NET.
    int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    // The remainder takes the sign of the span, so -90 minutes gives Hours -1 and Minutes -30.
    int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    // Plain integer arithmetic with no clamping, unlike DateTime::Add; the caller must keep the
    // result within int64_t.
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }

private:
    int64_t ticks_ = 0;
};

// A label carried with the ticks. Setting it doesn't convert the time between UTC and local.
enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date and time in 100 ns ticks since 0001-01-01 00:00, proleptic Gregorian.
class DateTime {
public:
    // 719162 days from 0001-01-01 to 1970-01-01, times TicksPerDay.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000LL;
    // The last tick of 9999-12-31, one short of year 10000.
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL;

    constexpr DateTime() = default;
    // Takes the ticks as given, without a range check; FromParts and Add are the ways in that keep
    // to the range.
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks), kind_(kind) {}
    // Returns nothing for an impossible date.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromUnixMilliseconds(int64_t milliseconds, DateTimeKind kind = DateTimeKind::Utc);
    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    // Drops what is below a millisecond by truncating toward zero, so a time one tick before 1970
    // gives 0, not -1.
    int64_t ToUnixMilliseconds() const { return (ticks_ - UnixEpochTicks) / TimeSpan::TicksPerMillisecond; }

    int Year() const;
    int Month() const;
    int Day() const;
    // Day zero starts at midnight, so the hours since then modulo 24 are the hour of the day.
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    // 0 = Sunday, as .NET's DayOfWeek.
    int DayOfWeek() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
    // Midnight of the same day, with the kind kept.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

    // Clamped to [MinValue, MaxValue] instead of overflowing.
    DateTime Add(TimeSpan span) const;
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
    // A day is a fixed 86400 seconds, so 1.5 adds 36 hours and changes of local offset play no
    // part.
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }

    // Comparisons ignore the kind, as .NET does.
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }
    // Subtracts raw ticks, so bring both dates to the same kind first; a local time two hours
    // ahead of UTC would otherwise add two hours to the span.
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    // Goes through Add with the span negated, so taking a day from MinValue gives MinValue.
    DateTime operator-(TimeSpan s) const { return Add(-s); }

private:
    // Zero ticks makes a default DateTime equal to MinValue.
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

bool IsLeapYear(int year);
// Returns 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month);

}  // namespace engine
