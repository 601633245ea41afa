/*
 * Turns dates and time spans into text and back by walking letter patterns with fixed English
 * names. For output, a one-letter format is looked up as a standard pattern and longer ones are
 * taken as written; each run of equal letters appends one field. For input, a Cursor moves over
 * the text, the pieces are gathered in Fields, and build turns them into a date. Unusable output
 * formats warn and fall back to a default form, while unusable input gives nullopt. Local times
 * depend on the C library's time zone.
 */
#include "engine/text/DateTimeFormatter.h"

#include <cstdint>
#include <ctime>
#include <limits>
#include <string>

#include "engine/text/FormatWarnings.h"

namespace engine::text {
namespace {

constexpr const char* MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
constexpr const char* DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

void warnOnce(std::string_view what, std::string_view text, std::string_view message) {
    detail::WarnOnce(what, text, message);
}

// width is a minimum: at width 2, 7 becomes "07" and 123 stays "123". Values must not be negative,
// since a minus sign would be counted as a digit.
void appendPadded(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// Length of the run of equal characters at i, at least 1; i must be inside f. "yyyy-MM" gives 4 at
// 0 and 1 at the dash.
size_t repeatCount(std::string_view f, size_t i) {
    size_t n = 1;
    while (i + n < f.size() && f[i + n] == f[i]) ++n;
    return n;
}

// Appends the first `count` digits of the seven-digit tick fraction; `trim` drops trailing zeros.
void appendFraction(std::string& out, int64_t fractionTicks, size_t count, bool trim) {
    // Padding to seven digits first keeps leading zeros: 1234 ticks is "0001234". For 1200000
    // ticks a count of 3 gives "120", or "12" when trimmed.
    std::string digits;
    appendPadded(digits, fractionTicks, 7);
    digits.resize(std::min<size_t>(count, 7));
    if (trim) {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        // With no digits left, a point already written would dangle, so it is taken back: "05."
        // becomes "05".
        if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
    }
    out += digits;
}

// For an offset of five and a half hours, width 1 gives "+5", width 2 "+05" and width 3 "+05:30".
void appendOffset(std::string& out, TimeSpan offset, size_t width) {
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    // The sign is written before the minutes are made positive, so that the division and remainder
    // below work on a magnitude: -90 gives "-01:30".
    out += minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    if (width == 1) {
        out += std::to_string(minutes / 60);
    } else {
        appendPadded(out, minutes / 60, 2);
        if (width >= 3) {
            out += ':';
            appendPadded(out, minutes % 60, 2);
        }
    }
}

// Reads a quoted or escaped literal starting at f[i]; returns false when f[i] starts none.
bool readLiteral(std::string_view f, size_t& i, std::string& literal) {
    char c = f[i];
    if (c == '\'' || c == '"') {
        size_t close = f.find(c, i + 1);
        // An unclosed quote takes the rest of the format. i then ends up past the size, so callers
        // must test i < size rather than equality.
        if (close == std::string_view::npos) close = f.size();
        literal.assign(f.substr(i + 1, close - i - 1));
        i = close + 1;
        return true;
    }
    if (c == '\\') {
        // A lone backslash at the end gives an empty literal.
        literal.assign(i + 1 < f.size() ? f.substr(i + 1, 1) : std::string_view{});
        i += 2;
        return true;
    }
    return false;
}

// The views point at string literals, so they stay valid after the call. Quoted parts are copied
// as they stand, which keeps letters such as T and GMT from being read as fields.
std::optional<std::string_view> standardDatePattern(char c) {
    switch (c) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M': return "MMMM dd";
        case 'o':
        case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'U': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'y':
        case 'Y': return "yyyy MMMM";
        default: return std::nullopt;
    }
}

DateTime toUniversal(const DateTime& value) {
    // Only a Local value is shifted: 12:00 at +02:00 becomes 10:00. An Unspecified one keeps its
    // ticks and is merely labelled UTC.
    if (value.Kind() != DateTimeKind::Local) return DateTime(value.Ticks(), DateTimeKind::Utc);
    return DateTime(value.Ticks() - LocalUtcOffset(value).Ticks(), DateTimeKind::Utc);
}

std::string formatDateCustom(const DateTime& value, std::string_view f) {
    std::string out;
    // Ticks within the current second, 0 to 9999999, which is why the fraction has seven digits.
    const int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        std::string literal;
        if (readLiteral(f, i, literal)) {
            out += literal;
            continue;
        }
        // "%d" is the one-letter custom field "d", not the standard format.
        bool single = c == '%' && i + 1 < f.size();
        // Steps over the percent sign and reads one letter, even if more of the same follow. A
        // percent sign at the very end is written as itself.
        if (single) c = f[++i];
        size_t n = single ? 1 : repeatCount(f, i);
        switch (c) {
            case 'd':
                // One or two letters give the number, three the first three letters of the name,
                // more the full name.
                if (n <= 2) appendPadded(out, value.Day(), static_cast<int>(n));
                else if (n == 3) out += std::string_view(DayNames[value.DayOfWeek()]).substr(0, 3);
                else out += DayNames[value.DayOfWeek()];
                break;
            case 'M':
                if (n <= 2) appendPadded(out, value.Month(), static_cast<int>(n));
                else if (n == 3) out += std::string_view(MonthNames[value.Month() - 1]).substr(0, 3);
                else out += MonthNames[value.Month() - 1];
                break;
            case 'y':
                // "yy" writes 2005 as "05" and "y" as "5"; from three letters on it is the whole
                // year, padded to the run length.
                if (n <= 2) appendPadded(out, value.Year() % 100, static_cast<int>(n));
                else appendPadded(out, value.Year(), static_cast<int>(n));
                break;
            // Hours 0 and 12 are both written 12, and 13 becomes 1. Longer runs still pad to two
            // digits only.
            case 'h': appendPadded(out, value.Hour() % 12 == 0 ? 12 : value.Hour() % 12, std::min<int>(n, 2)); break;
            case 'H': appendPadded(out, value.Hour(), std::min<int>(n, 2)); break;
            case 'm': appendPadded(out, value.Minute(), std::min<int>(n, 2)); break;
            case 's': appendPadded(out, value.Second(), std::min<int>(n, 2)); break;
            case 'f': appendFraction(out, fraction, n, false); break;
            case 'F': appendFraction(out, fraction, n, true); break;
            case 't': out += n == 1 ? (value.Hour() < 12 ? "A" : "P") : (value.Hour() < 12 ? "AM" : "PM"); break;
            case 'g': out += "A.D."; break;
            // UTC gives Z and Local gives its offset; an Unspecified value writes nothing.
            case 'K':
                for (size_t k = 0; k < n; ++k) {
                    if (value.Kind() == DateTimeKind::Utc) out += 'Z';
                    else if (value.Kind() == DateTimeKind::Local) appendOffset(out, LocalUtcOffset(value), 3);
                }
                break;
            case 'z':
                // Unlike K this writes an offset for an Unspecified value too, taking it as local
                // time.
                appendOffset(out, value.Kind() == DateTimeKind::Utc ? TimeSpan() : LocalUtcOffset(value), std::min<size_t>(n, 3));
                break;
            // Separators and letters without a meaning are copied, as many as there are.
            default: out.append(n, c); break;
        }
        i += n;
    }
    return out;
}

// The characters a custom time-span format may use without quotes; timeSpanCustom rejects the
// format on others.
bool isTimeSpanSeparator(char c) {
    return c == ':' || c == '.' || c == ' ' || c == '-' || c == ',' || c == '/';
}

std::string timeSpanStandard(TimeSpan value, char form) {
    int64_t ticks = value.Ticks();
    // Negating the smallest 64-bit value would overflow as a signed number; unsigned subtraction
    // from zero gives its magnitude, 2^63.
    uint64_t magnitude = ticks < 0 ? uint64_t(0) - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    const uint64_t day = TimeSpan::TicksPerDay;
    uint64_t days = magnitude / day;
    uint64_t rest = magnitude % day;
    int hours = static_cast<int>(rest / TimeSpan::TicksPerHour);
    int minutes = static_cast<int>(rest / TimeSpan::TicksPerMinute % 60);
    int seconds = static_cast<int>(rest / TimeSpan::TicksPerSecond % 60);
    int64_t fraction = static_cast<int64_t>(rest % TimeSpan::TicksPerSecond);
    std::string out;
    if (ticks < 0) out += '-';
    // One day, 2 h, 3 min and 4 s comes out as "1.02:03:04" for c, "1:2:03:04" for g and
    // "1:02:03:04.0000000" for G. Only G writes zero days.
    if (form == 'c') {
        if (days) out += std::to_string(days) + '.';
        appendPadded(out, hours, 2);
    } else if (form == 'g') {
        if (days) out += std::to_string(days) + ':';
        out += std::to_string(hours);
    } else {
        out += std::to_string(days) + ':';
        appendPadded(out, hours, 2);
    }
    out += ':';
    appendPadded(out, minutes, 2);
    out += ':';
    appendPadded(out, seconds, 2);
    // Half a second is ".5000000" in c and G but ".5" in g, the only form that trims.
    if (form == 'G' || fraction != 0) {
        out += '.';
        appendFraction(out, fraction, 7, form == 'g');
    }
    return out;
}

// Returns nullopt on a run that is too long or a character that needs quoting, and ToString then
// falls back. It works on the magnitude, so 90 minutes and -90 minutes give the same text.
std::optional<std::string> timeSpanCustom(TimeSpan value, std::string_view f) {
    int64_t ticks = value.Ticks();
    uint64_t magnitude = ticks < 0 ? uint64_t(0) - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    uint64_t days = magnitude / TimeSpan::TicksPerDay;
    uint64_t rest = magnitude % TimeSpan::TicksPerDay;
    std::string out;
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        std::string literal;
        if (readLiteral(f, i, literal)) {
            out += literal;
            continue;
        }
        // The sign is dropped and the letter after it is read as usual, which lets a one-letter
        // custom format be written with two characters.
        if (c == '%' && i + 1 < f.size()) {
            ++i;
            continue;
        }
        size_t n = repeatCount(f, i);
        switch (c) {
            case 'd':
                if (n > 8) return std::nullopt;
                appendPadded(out, static_cast<int64_t>(days), static_cast<int>(n));
                break;
            case 'h':
                if (n > 2) return std::nullopt;
                // Hours within the day, since whole days were split off above: 26 hours with "hh"
                // gives "02".
                appendPadded(out, static_cast<int64_t>(rest / TimeSpan::TicksPerHour), static_cast<int>(n));
                break;
            case 'm':
                if (n > 2) return std::nullopt;
                appendPadded(out, static_cast<int64_t>(rest / TimeSpan::TicksPerMinute % 60), static_cast<int>(n));
                break;
            case 's':
                if (n > 2) return std::nullopt;
                appendPadded(out, static_cast<int64_t>(rest / TimeSpan::TicksPerSecond % 60), static_cast<int>(n));
                break;
            case 'f':
            case 'F':
                if (n > 7) return std::nullopt;
                {
                    // A separate string keeps the trimming in appendFraction from removing a point
                    // that the format itself put into out.
                    std::string digits;
                    appendFraction(digits, static_cast<int64_t>(rest % TimeSpan::TicksPerSecond), n, c == 'F');
                    out += digits;
                }
                break;
            default:
                if (!isTimeSpanSeparator(c)) return std::nullopt;
                out.append(n, c);
                break;
        }
        i += n;
    }
    return out;
}

// ---- parsing ----

struct Cursor {
    // A view, so the parsed text must outlive the cursor.
    std::string_view Text;
    size_t Pos = 0;

    bool AtEnd() const { return Pos >= Text.size(); }
    char Peek() const { return AtEnd() ? '\0' : Text[Pos]; }
    // Never at the end: Peek's NUL there is no character of the text.
    bool Accept(char c) {
        if (AtEnd() || Text[Pos] != c) return false;
        ++Pos;
        return true;
    }
    // Reads between minDigits and maxDigits decimal digits.
    std::optional<int> Digits(int minDigits, int maxDigits, int* count = nullptr) {
        // Stops at maxDigits and leaves the rest: with at most 2, "1230" reads 12 and leaves "30".
        // Digits stay consumed when there are too few, so callers give up on nullopt instead of
        // trying again.
        int value = 0;
        int n = 0;
        while (n < maxDigits && !AtEnd() && Text[Pos] >= '0' && Text[Pos] <= '9') {
            value = value * 10 + (Text[Pos] - '0');
            ++Pos;
            ++n;
        }
        if (count) *count = n;
        if (n < minDigits) return std::nullopt;
        return value;
    }
    void SkipWhite() {
        while (!AtEnd() && (Text[Pos] == ' ' || (Text[Pos] >= '\t' && Text[Pos] <= '\r'))) ++Pos;
    }
};

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Ignores ASCII case and moves the cursor only on a full match, so another word can be tried at
// the same place.
bool acceptWord(Cursor& cursor, std::string_view word) {
    if (cursor.Text.size() - cursor.Pos < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (lowerAscii(cursor.Text[cursor.Pos + k]) != lowerAscii(word[k])) return false;
    cursor.Pos += word.size();
    return true;
}

// Parts that a text does not give keep these defaults: "14:30" read with "HH:mm" is 14:30 on the
// first day of year 1.
struct Fields {
    int Year = 1, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
    int64_t FractionTicks = 0;
    // -1 means the hour is on the 24-hour clock and build leaves it alone.
    int HalfDay = -1;  // 0 = AM, 1 = PM
    enum class Zone { None, Utc, Offset } ZoneKind = Zone::None;
    int OffsetMinutes = 0;
};

std::optional<int64_t> readFraction(Cursor& cursor, int minDigits, int maxDigits) {
    int count = 0;
    auto digits = cursor.Digits(minDigits, maxDigits, &count);
    if (!digits) return std::nullopt;
    int64_t ticks = *digits;
    // Scales to seven digits: "25" has count 2, so 25 is multiplied by ten five times and gives
    // 2500000 ticks, a quarter second.
    for (int k = count; k < 7; ++k) ticks *= 10;
    return ticks;
}

// Takes a sign, two hour digits, a colon that may be optional, and two minute digits. "-05:30"
// gives -(5 * 60 + 30) = -330 minutes.
bool readOffset(Cursor& cursor, Fields& fields, bool colonRequired) {
    char sign = cursor.Peek();
    if (sign != '+' && sign != '-') return false;
    ++cursor.Pos;
    auto hours = cursor.Digits(2, 2);
    if (!hours) return false;
    bool colon = cursor.Accept(':');
    if (colonRequired && !colon) return false;
    auto minutes = cursor.Digits(2, 2);
    if (!minutes || *hours > 14 || *minutes > 59) return false;
    fields.ZoneKind = Fields::Zone::Offset;
    fields.OffsetMinutes = (*hours * 60 + *minutes) * (sign == '-' ? -1 : 1);
    return true;
}

// A missing zone is no error: nothing is consumed, ZoneKind stays None and the date becomes
// Unspecified.
bool readZone(Cursor& cursor, Fields& fields) {
    if (cursor.Accept('Z') || cursor.Accept('z')) {
        fields.ZoneKind = Fields::Zone::Utc;
        return true;
    }
    if (cursor.Peek() == '+' || cursor.Peek() == '-') return readOffset(cursor, fields, false);
    return true;
}

std::optional<DateTime> build(const Fields& f) {
    int hour = f.Hour;
    if (f.HalfDay >= 0) {
        // The 12-hour clock has no hour 0 or 13.
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 % 12 is 0, so 12 AM becomes 0 and 12 PM becomes 12, while 3 PM becomes 15.
        hour = hour % 12 + (f.HalfDay == 1 ? 12 : 0);
    }
    auto date = DateTime::FromParts(f.Year, f.Month, f.Day, hour, f.Minute, f.Second);
    if (!date) return std::nullopt;
    int64_t ticks = date->Ticks() + f.FractionTicks;
    switch (f.ZoneKind) {
        case Fields::Zone::None: return DateTime(ticks, DateTimeKind::Unspecified);
        case Fields::Zone::Utc: return DateTime(ticks, DateTimeKind::Utc);
        case Fields::Zone::Offset: {
            // The text's own offset is taken off to reach UTC, then this machine's offset at that
            // instant is added. 12:00 at +02:00 is 10:00 UTC, or 05:00 where local time is -05:00.
            int64_t utc = ticks - f.OffsetMinutes * TimeSpan::TicksPerMinute;
            // Near either end of the calendar a shift can leave the valid range, so both steps are
            // checked before a DateTime is made.
            if (utc < 0 || utc > DateTime::MaxTicks) return std::nullopt;
            DateTime instant(utc, DateTimeKind::Utc);
            int64_t local = utc + LocalUtcOffset(instant).Ticks();
            if (local < 0 || local > DateTime::MaxTicks) return std::nullopt;
            return DateTime(local, DateTimeKind::Local);
        }
    }
    return std::nullopt;
}

// Seconds are optional, and a fraction can only follow seconds. The hour may have one digit but
// minutes and seconds need two: "9:05" is read, "9:5" is not.
bool readTimeOfDay(Cursor& cursor, Fields& f) {
    auto hour = cursor.Digits(1, 2);
    if (!hour || !cursor.Accept(':')) return false;
    auto minute = cursor.Digits(2, 2);
    if (!minute) return false;
    f.Hour = *hour;
    f.Minute = *minute;
    if (cursor.Accept(':')) {
        auto second = cursor.Digits(2, 2);
        if (!second) return false;
        f.Second = *second;
        if (cursor.Accept('.')) {
            auto fraction = readFraction(cursor, 1, 7);
            if (!fraction) return false;
            f.FractionTicks = *fraction;
        }
    }
    return true;
}

std::optional<DateTime> parseIso(std::string_view text) {
    Cursor c{text};
    Fields f;
    auto year = c.Digits(4, 4);
    if (!year || !c.Accept('-')) return std::nullopt;
    auto month = c.Digits(2, 2);
    if (!month || !c.Accept('-')) return std::nullopt;
    auto day = c.Digits(2, 2);
    if (!day) return std::nullopt;
    f.Year = *year;
    f.Month = *month;
    f.Day = *day;
    // A zone is looked for only after a time, so a bare date followed by Z is rejected as
    // left-over text.
    if (c.Accept('T') || c.Accept(' ')) {
        if (!readTimeOfDay(c, f)) return std::nullopt;
        if (!readZone(c, f)) return std::nullopt;
    }
    if (!c.AtEnd()) return std::nullopt;
    return build(f);
}

// Month comes before day, so "3/4/" starts the fourth of March. One or two digits do for both, but
// the year needs four.
std::optional<DateTime> parseGeneral(std::string_view text) {
    Cursor c{text};
    Fields f;
    auto month = c.Digits(1, 2);
    if (!month || !c.Accept('/')) return std::nullopt;
    auto day = c.Digits(1, 2);
    if (!day || !c.Accept('/')) return std::nullopt;
    auto year = c.Digits(4, 4);
    if (!year) return std::nullopt;
    f.Year = *year;
    f.Month = *month;
    f.Day = *day;
    if (c.Accept(' ')) {
        // More than one space may stand between date and time.
        c.SkipWhite();
        if (!readTimeOfDay(c, f)) return std::nullopt;
        size_t beforeSpace = c.Pos;
        c.SkipWhite();
        if (acceptWord(c, "AM")) f.HalfDay = 0;
        else if (acceptWord(c, "PM")) f.HalfDay = 1;
        else c.Pos = beforeSpace;
    }
    if (!c.AtEnd()) return std::nullopt;
    return build(f);
}

// The range from \t to \r covers tab, line feed, vertical tab, form feed and carriage return.
bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimWhite(std::string_view s) {
    while (!s.empty() && isWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && isWhite(s.back())) s.remove_suffix(1);
    return s;
}

// Returns a zero-based index, so the month caller adds 1. No name here is the start of another, so
// the first match is the right one.
std::optional<int> acceptName(Cursor& cursor, const char* const* names, int count, bool abbreviated) {
    for (int k = 0; k < count; ++k) {
        std::string_view name = names[k];
        if (abbreviated) name = name.substr(0, 3);
        if (acceptWord(cursor, name)) return k;
    }
    return std::nullopt;
}

}  // namespace

// A UTC value is placed on the time line directly; Local and Unspecified ones go through mktime.
// Either way the offset is the one in force at that moment, so it follows daylight saving.
TimeSpan LocalUtcOffset(const DateTime& value) {
    std::tm parts{};
    int64_t seconds;
    if (value.Kind() == DateTimeKind::Utc) {
        seconds = (value.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    } else {
        // mktime reads the fields as local wall time.
        parts.tm_year = value.Year() - 1900;
        // struct tm counts months from 0 and years from 1900.
        parts.tm_mon = value.Month() - 1;
        parts.tm_mday = value.Day();
        parts.tm_hour = value.Hour();
        parts.tm_min = value.Minute();
        parts.tm_sec = value.Second();
        // A negative flag leaves it to mktime to find out whether daylight saving applies.
        parts.tm_isdst = -1;
        seconds = static_cast<int64_t>(std::mktime(&parts));
    }
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // If the time cannot be converted, the offset is taken as zero.
    if (!localtime_r(&t, &local)) return TimeSpan();
    // tm_gmtoff is in seconds east of UTC: 7200 becomes two hours.
    return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

std::string ToString(const DateTime& value, std::string_view format) {
    if (format.empty()) format = "G";
    // Length alone decides: "d" is the standard short date, while "%d" has two characters and so
    // goes to the custom path.
    if (format.size() == 1) {
        auto pattern = standardDatePattern(format[0]);
        if (!pattern) {
            warnOnce("Date format", format, "not a date format; written in the general form");
            pattern = "MM/dd/yyyy HH:mm:ss";
        }
        // The patterns for r and u end in a literal GMT or Z, so the value must be in UTC before
        // it is written; U prints UTC as well.
        if (format[0] == 'r' || format[0] == 'R' || format[0] == 'u' || format[0] == 'U')
            return formatDateCustom(toUniversal(value), *pattern);
        return formatDateCustom(value, *pattern);
    }
    return formatDateCustom(value, format);
}

std::string ToString(TimeSpan value, std::string_view format) {
    if (format.empty() || format == "c" || format == "t" || format == "T") return timeSpanStandard(value, 'c');
    if (format == "g") return timeSpanStandard(value, 'g');
    if (format == "G") return timeSpanStandard(value, 'G');
    // A single unknown letter is not tried as a custom format. It falls through to the warning.
    if (format.size() > 1) {
        if (auto text = timeSpanCustom(value, format)) return *text;
    }
    warnOnce("Time-span format", format, "not a time-span format; written in the constant form");
    return timeSpanStandard(value, 'c');
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    text = trimWhite(text);
    // A dash in fifth place means a four-digit year came first; other texts are read month first.
    if (text.size() >= 5 && text[4] == '-') return parseIso(text);
    return parseGeneral(text);
}

// Text and pattern advance together and both must be used up. The text is not trimmed, so stray
// spaces fail unless the pattern has them.
std::optional<DateTime> ParseDateTimeExact(std::string_view text, std::string_view format) {
    if (format.empty()) return std::nullopt;
    std::string expanded;
    if (format.size() == 1) {
        auto pattern = standardDatePattern(format[0]);
        if (!pattern) return std::nullopt;
        // Held in a local string because format becomes a view of it for the whole loop.
        expanded = *pattern;
        format = expanded;
    }
    Cursor c{text};
    Fields f;
    size_t i = 0;
    while (i < format.size()) {
        char ch = format[i];
        std::string literal;
        if (readLiteral(format, i, literal)) {
            // Literals must match exactly, case included, unlike names and AM/PM.
            if (c.Text.substr(c.Pos, literal.size()) != literal) return std::nullopt;
            c.Pos += literal.size();
            continue;
        }
        if (ch == '%') {
            ++i;
            continue;
        }
        size_t n = repeatCount(format, i);
        // The fewest digits accepted: "d" takes one or two, "dd" exactly two.
        int twoOrOne = n >= 2 ? 2 : 1;
        std::optional<int> v;
        switch (ch) {
            case 'd':
                if (n <= 2) {
                    if (!(v = c.Digits(twoOrOne, 2))) return std::nullopt;
                    f.Day = *v;
                } else if (!acceptName(c, DayNames, 7, n == 3)) {
                    // The weekday name must be a valid one but is not stored, so it is not
                    // compared with the date.
                    return std::nullopt;
                }
                break;
            case 'M':
                if (n <= 2) v = c.Digits(twoOrOne, 2);
                else if (auto k = acceptName(c, MonthNames, 12, n == 3)) v = *k + 1;
                if (!v) return std::nullopt;
                f.Month = *v;
                break;
            case 'y':
                if (n <= 2) {
                    if (!(v = c.Digits(twoOrOne, 2))) return std::nullopt;
                    f.Year = *v < 50 ? 2000 + *v : 1900 + *v;  // the invariant calendar's two-digit window ends at 2049
                } else {
                    // "yyy" takes three or four digits, "yyyy" exactly four and "yyyyy" exactly
                    // five.
                    if (!(v = c.Digits(static_cast<int>(n), std::max<int>(n, 4)))) return std::nullopt;
                    f.Year = *v;
                }
                break;
            case 'h':
            case 'H':
                if (!(v = c.Digits(twoOrOne, 2))) return std::nullopt;
                f.Hour = *v;
                // Marks the hour as 12-hour so that build checks it is 1 to 12. The test keeps a
                // PM that was read before the hour.
                if (ch == 'h' && f.HalfDay < 0) f.HalfDay = 0;
                break;
            case 'm':
                if (!(v = c.Digits(twoOrOne, 2))) return std::nullopt;
                f.Minute = *v;
                break;
            case 's':
                if (!(v = c.Digits(twoOrOne, 2))) return std::nullopt;
                f.Second = *v;
                break;
            case 'f':
            case 'F': {
                if (n > 7) return std::nullopt;
                // f needs exactly n digits, while F takes up to n and accepts none, which counts
                // as zero.
                auto fraction = readFraction(c, ch == 'f' ? static_cast<int>(n) : 0, static_cast<int>(n));
                if (!fraction) return std::nullopt;
                f.FractionTicks = *fraction;
                break;
            }
            case 't':
                if (acceptWord(c, n == 1 ? "A" : "AM")) f.HalfDay = 0;
                else if (acceptWord(c, n == 1 ? "P" : "PM")) f.HalfDay = 1;
                else return std::nullopt;
                break;
            case 'K':
                if (!readZone(c, f)) return std::nullopt;
                break;
            case 'z':
                // From "zzz" on the colon is required; shorter runs accept the offset with or
                // without it.
                if (!readOffset(c, f, n >= 3)) return std::nullopt;
                break;
            default:
                // Other characters stand for themselves and must appear as often as in the
                // pattern.
                for (size_t k = 0; k < n; ++k)
                    if (!c.Accept(ch)) return std::nullopt;
                break;
        }
        i += n;
    }
    if (!c.AtEnd()) return std::nullopt;
    // A 12-hour field without "tt" reads as AM.
    return build(f);
}

// Reads days alone, or hours and minutes with optional days in front and seconds and fraction
// behind: "5" is five days, "1.02:03" is one day, two hours and three minutes.
std::optional<TimeSpan> ParseTimeSpan(std::string_view text) {
    Cursor c{trimWhite(text)};
    bool negative = c.Accept('-');
    int count = 0;
    int64_t first = 0;
    while (!c.AtEnd() && c.Peek() >= '0' && c.Peek() <= '9') {
        // The limit is tested after each digit, so a long run of digits is refused before first
        // can overflow.
        first = first * 10 + (c.Text[c.Pos++] - '0');
        if (first > 10675199) return std::nullopt;  // TimeSpan.MaxValue.Days
        ++count;
    }
    if (count == 0) return std::nullopt;
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (c.AtEnd()) {
        days = first;
    } else {
        if (c.Accept('.')) {
            days = first;
            auto h = c.Digits(1, 2);
            if (!h) return std::nullopt;
            hours = *h;
        } else {
            // Without a day part the first number is the hour and may have two digits at most,
            // leading zeros included.
            if (count > 2) return std::nullopt;
            hours = first;
        }
        if (!c.Accept(':')) return std::nullopt;
        auto m = c.Digits(1, 2);
        if (!m) return std::nullopt;
        minutes = *m;
        if (c.Accept(':')) {
            auto s = c.Digits(1, 2);
            if (!s) return std::nullopt;
            seconds = *s;
            if (c.Accept('.')) {
                auto fr = readFraction(c, 1, 7);
                if (!fr) return std::nullopt;
                fraction = *fr;
            }
        }
        // Parts do not carry over into the next unit: "24:00" is refused rather than read as one
        // day.
        if (!c.AtEnd() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    }
    // The largest day count plus hours passes the 64-bit range: out of range, not a wrapped value.
    const __int128 ticks = static_cast<__int128>(days) * TimeSpan::TicksPerDay +
                           static_cast<__int128>(hours) * TimeSpan::TicksPerHour +
                           minutes * TimeSpan::TicksPerMinute + seconds * TimeSpan::TicksPerSecond + fraction;
    // The negative range reaches one tick further, to -2^63, so its magnitude may be one larger.
    const __int128 limit = static_cast<__int128>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    if (ticks > limit) return std::nullopt;
    // Negated while still 128 bits wide, because 2^63 does not fit a signed 64-bit number before
    // the sign is applied.
    return TimeSpan(static_cast<int64_t>(negative ? -ticks : ticks));
}

}  // namespace engine::text
