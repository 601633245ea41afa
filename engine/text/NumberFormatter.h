#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// Number to text the way the game's managed runtime writes it in the invariant
// culture ("." decimal point, "," group separator, "NaN", "Infinity", "-Infinity").
//
// Float rules (one set, used by every formatting entry point):
//
// 1. General float form. ToString(x), "{0}" with no format, "R" and "G"/"G0":
//    the shortest text that reads back to the same value of the value's own
//    type (a float is not widened first), so 0.1f -> "0.1", 12.0f -> "12",
//    1.0f/3 -> "0.33333334". Plain notation while the decimal exponent fits
//    (at most 17 integer digits for a double, 9 for a float, and no more than
//    three zeros after the point); otherwise "1E+20" / "1E-05" (at least two
//    exponent digits). Negative zero prints "-0" in this form only.
// 2. Standard formats with a precision ("F2", "N0", "E3", "P1", "G5") round
//    the exact binary value of the number to the requested digits; an exact
//    tie goes to the even digit (2.5 "F0" -> "2", 0.125 "F2" -> "0.12",
//    1.005 "F2" -> "1.00" because 1.005 is really 1.00499...). "F", "N" and
//    "P" default to two decimals, "E" to six; "P" writes "12.50 %" and "E"
//    "1.234568E+003", as the invariant culture does.
// 3. Custom formats ("0.###", "0.#", "00", "#,0", "#,##0.00", "0%", "0.0E+0",
//    quoted or escaped literals, up to three ";" sections) first round the
//    number to 15 significant digits (double) or 7 (float), correctly and
//    ties to even, then round those decimal digits half away from zero
//    (2.5 "0" -> "3", 0.125 "0.00" -> "0.13", 1.005 "0.00" -> "1.01",
//    1.2345 "0.###" -> "1.235", 999.9996 "0.###" -> "1000", 16777216f "0" -> "16777220").
// 4. A fixed-point, number, percent, exponent or custom result whose digits
//    are all zero has no minus sign (-0.001 "F2" -> "0.00", -0.4 "0" -> "0").
//    This is the older runtime's behaviour; the newer one writes "-0.00",
//    which no player should see.
// Integers format exactly; "D" and "X" apply to integers only.
//
// A format the runtime would reject (an unknown standard letter, "D" on a float,
// a precision above 99) does not throw: the value is written in its general form
// and a warning is logged once per format text.
namespace engine::text {

std::string ToString(int32_t value, std::string_view format = {});
std::string ToString(int64_t value, std::string_view format = {});
std::string ToString(uint64_t value, std::string_view format = {});
std::string ToString(float value, std::string_view format = {});
std::string ToString(double value, std::string_view format = {});
// The serializer's number text for a float or double: the general form, with
// ".0" added when it would otherwise read as an integer (12 -> "12.0",
// 0.1f -> "0.1", 1e20f -> "1E+20"). Non-finite values give "NaN", "Infinity"
// or "-Infinity", which are not JSON: callers decide what to write instead.
std::string ToJsonNumberText(float value);
std::string ToJsonNumberText(double value);

// "True" / "False", so a bool never prints as a number.
std::string ToString(bool value);

// The other integer types (unsigned, long long, short, ...). "X" of a narrow
// negative value writes the 32-bit pattern, as for int.
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int32_t> &&
             !std::is_same_v<T, int64_t> && !std::is_same_v<T, uint64_t>)
std::string ToString(T value, std::string_view format = {}) {
    if constexpr (std::is_unsigned_v<T>) {
        return ToString(static_cast<uint64_t>(value), format);
    } else if constexpr (sizeof(T) <= 4) {
        return ToString(static_cast<int32_t>(value), format);
    } else {
        return ToString(static_cast<int64_t>(value), format);
    }
}

}  // namespace engine::text
