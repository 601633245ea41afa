#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Invariant-culture parsing of numbers and bools. Every parse gives nothing for
// empty text, trailing garbage, overflow and non-finite values ("NaN",
// "Infinity" and numbers beyond the type's range are refused, unlike the
// runtime which returns infinities). Surrounding white space (space, tab,
// CR, LF, VT, FF) is allowed.
namespace engine::text {

enum class NumberStyle {
    Float,               // [sign] digits [. digits] [e [sign] digits]; ".5" and "5." are numbers
    FloatWithThousands,  // the same with "," group separators in the integer part ("1,234.5")
};

// A float is read straight from the decimal text (correctly rounded, never via
// a double). Values too small for the type read as zero of the same sign.
std::optional<float> ParseFloat(std::string_view text, NumberStyle style = NumberStyle::Float);
std::optional<double> ParseDouble(std::string_view text, NumberStyle style = NumberStyle::Float);

// [sign] digits, nothing else.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);

// "True" or "False" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace engine::text
