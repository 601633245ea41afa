#pragma once

#include <optional>
#include <string_view>

// Reading numbers the way the invariant culture does, independent of the
// process locale. Shared by the tamper-resistant numbers.
namespace AntiCheat::NumberText {

// [blanks][sign]digits with optional thousands commas[.digits][e[sign]digits][blanks],
// or "Infinity", "-Infinity", "NaN". Values outside the float range do not parse.
std::optional<float> ParseFloat(std::string_view text);
// [blanks][sign]digits[blanks] within the 32-bit range.
std::optional<int> ParseInt(std::string_view text);

}  // namespace AntiCheat::NumberText
