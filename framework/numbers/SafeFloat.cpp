/*
 * Moves floats in and out of the masked storage of SafeValue as raw bit patterns, and converts
 * them from and to JSON numbers and text. A failed decode yields pattern 0, which is 0.0f.
 */
#include "framework/numbers/SafeFloat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "framework/numbers/NumberText.h"

namespace AntiCheat {

SafeFloat::SafeFloat(int value) : SafeFloat(static_cast<float>(value)) {}

// The bits are stored, not a converted number, so -0.0 and NaN survive.
SafeFloat::SafeFloat(float value) : SafeValue(std::bit_cast<uint32_t>(value)) {}

float SafeFloat::Value() const { return std::bit_cast<float>(Decode()); }

void SafeFloat::Set(float value) { Encode(std::bit_cast<uint32_t>(value)); }

double SafeFloat::ToJsonNumber() const {
    float value = Value();
    // Infinities and NaN skip the trip through text and are only widened.
    if (!std::isfinite(value)) return static_cast<double>(value);
    // Widening 0.1f directly would give 0.10000000149; its shortest text "0.1" parses to the
    // double 0.1.
    std::string text = fmt::format("{}", value);
    double number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

SafeFloat SafeFloat::FromJsonNumber(double number) {
    // Infinities and NaN are let through to the cast; a finite 1e39 becomes 0.
    if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) return SafeFloat();
    return SafeFloat(static_cast<float>(number));
}

SafeFloat SafeFloat::ParseOrZero(std::string_view text) {
    return SafeFloat(NumberText::ParseFloat(text).value_or(0.0f));
}

}  // namespace AntiCheat
