#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/TypeInfo.h"

namespace Network::Events {

// A base-ten number for store prices: an integer scaled by a power of ten, so
// 0.99 stays exactly 0.99. Trailing zeros are kept, as the store gives them
// (0.990 has scale 3).
class Decimal {
public:
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    // Nothing when scale is outside 0..MaxScale.
    static std::optional<Decimal> FromParts(int64_t unscaled, int scale);
    // Plain invariant text: optional sign, digits, optional "." and digits.
    // Nothing for anything else or a value that does not fit.
    static std::optional<Decimal> Parse(std::string_view text);

    int64_t Unscaled() const { return unscaled; }
    int Scale() const { return scale; }
    double ToDouble() const;
    // "0.99", "3", "-12.50".
    std::string ToString() const;

    // The same digits and scale (0.99 and 0.990 differ).
    friend bool operator==(const Decimal&, const Decimal&) = default;

private:
    int64_t unscaled = 0;
    int scale = 0;
};

}  // namespace Network::Events

// Reflected as a double, which JSON writes with a decimal point (3 as 3.0).
template <>
struct engine::reflect::ValueConverter<Network::Events::Decimal> {
    static Value ToValue(const Network::Events::Decimal& v) { return v.ToDouble(); }
    static bool FromValue(const Value& in, Network::Events::Decimal& out, std::string& error);
    static bool IsDefault(const Network::Events::Decimal& v) { return v.Unscaled() == 0; }
};
