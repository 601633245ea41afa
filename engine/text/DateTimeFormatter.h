#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

// Date and time-span text in the invariant culture.
//
// Dates: the standard one-letter formats ("G" = "MM/dd/yyyy HH:mm:ss", the
// default; "d", "D", "f", "F", "g", "M", "o", "r", "s", "t", "T", "u", "U", "Y")
// and custom formats (d..dddd, M..MMMM, y..yyyyy, h, hh, H, HH, m, mm, s, ss,
// f..fffffff, F..FFFFFFF, t, tt, K, z, zz, zzz, g, ':' '/', quotes, '\' and '%').
// "K" writes "Z" for a Utc value, nothing for Unspecified and the process's
// zone offset for Local. An unknown one-letter format writes the "G" form and
// logs a warning once.
//
// Time spans: "c" (the default, [-][d.]hh:mm:ss[.fffffff]), "g", "G", and
// custom formats (d..dddddddd, h, hh, m, mm, s, ss, f.., F..) that write the
// absolute value's components (minutes 0-59 and so on), so "mm\:ss" of 3700 s
// is "01:40". Unlike the runtime, ':' '.' ' ' '-' ',' and '/' may appear
// unescaped and print as themselves ("h:mm:ss"). Any other unescaped character
// is an error: the "c" form is written and a warning logged once.
namespace engine::text {

std::string ToString(const DateTime& value, std::string_view format = {});
std::string ToString(TimeSpan value, std::string_view format = {});

// The invariant culture's lenient parse: "M/d/yyyy[ H:mm[:ss[.fffffff]][ AM|PM]]"
// and ISO 8601 "yyyy-MM-dd[(T| )HH:mm[:ss[.fffffff]]][Z|+hh:mm|-hh:mm]",
// with surrounding white space. "Z" gives a Utc value; an offset gives the
// process's local time (Local); no zone gives Unspecified. Impossible dates,
// out-of-range fields and trailing text give nothing.
std::optional<DateTime> ParseDateTime(std::string_view text);

// Exact parse against one format (standard letter or custom, as for ToString).
// Two-letter fields need two digits, one-letter fields take one or two,
// "yyyy" four; names of months and days are the invariant English ones.
std::optional<DateTime> ParseDateTimeExact(std::string_view text, std::string_view format);

// "[-]d" or "[-][d.]h:mm[:ss[.fffffff]]" with surrounding white space.
std::optional<TimeSpan> ParseTimeSpan(std::string_view text);

// The process's zone offset from UTC at that moment: a Utc value is read as
// an instant, any other kind as local wall-clock time.
TimeSpan LocalUtcOffset(const DateTime& value);

}  // namespace engine::text
