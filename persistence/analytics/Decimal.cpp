/*
 * Converts exact decimal numbers between text, parts and doubles without binary rounding in the
 * stored value. Parse gathers the digits as one integer and counts those after the point, and
 * ToString puts the point back. The reflection converter sends floating-point input through text
 * and Parse too, so the same limits apply.
 */
#include "persistence/analytics/Decimal.h"

#include <charconv>
#include <cmath>

#include "engine/reflect/Fields.h"

namespace Network::Events {

std::optional<Decimal> Decimal::FromParts(int64_t unscaled, int scale) {
    if (scale < 0 || scale > MaxScale) return std::nullopt;
    Decimal d;
    d.unscaled = unscaled;
    d.scale = scale;
    return d;
}

// "-12.50" gives the digits 1250 and scale 2, stored as -1250. ".5" is accepted, while "5.", "-",
// an exponent or a second point is refused.
std::optional<Decimal> Decimal::Parse(std::string_view text) {
    bool negative = false;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    std::string digits;
    int scale = 0;
    bool seenPoint = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            digits.push_back(c);
            if (seenPoint) ++scale;
        } else {
            return std::nullopt;
        }
    }
    if (digits.empty() || (seenPoint && scale == 0) || scale > MaxScale) return std::nullopt;
    uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // The sign is applied only after this check, so the negation cannot overflow.
    if (magnitude > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    int64_t value = static_cast<int64_t>(magnitude);
    return FromParts(negative ? -value : value, scale);
}

double Decimal::ToDouble() const {
    // Through the text, so the double is the one nearest the decimal value.
    auto parsed = engine::reflect::ParseDouble(ToString());
    return parsed ? *parsed : static_cast<double>(unscaled) / std::pow(10.0, scale);
}

std::string Decimal::ToString() const {
    bool negative = unscaled < 0;
    // Negating as unsigned also works for INT64_MIN, whose positive value does not fit in int64_t.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(unscaled) : static_cast<uint64_t>(unscaled);
    std::string digits = std::to_string(magnitude);
    if (scale > 0) {
        // Pads so that a digit stands before the point: 5 with scale 3 becomes "0005", then
        // "0.005".
        if (digits.size() <= static_cast<std::size_t>(scale))
            digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(scale), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

}  // namespace Network::Events

bool engine::reflect::ValueConverter<Network::Events::Decimal>::FromValue(const Value& in,
                                                                          Network::Events::Decimal& out,
                                                                          std::string& error) {
    std::optional<Network::Events::Decimal> parsed;
    if (const auto* i = std::get_if<int64_t>(&in)) {
        parsed = Network::Events::Decimal::FromParts(*i, 0);
    } else if (const auto* d = std::get_if<double>(&in); d && std::isfinite(*d)) {
        parsed = Network::Events::Decimal::Parse(engine::reflect::DoubleToText(*d));
    } else if (const auto* f = std::get_if<float>(&in); f && std::isfinite(*f)) {
        parsed = Network::Events::Decimal::Parse(engine::reflect::FloatToText(*f));
    } else if (const auto* s = std::get_if<std::string>(&in)) {
        parsed = Network::Events::Decimal::Parse(*s);
    }
    // Infinities, NaN and other value kinds end here as well, and out is left unchanged.
    if (!parsed) {
        error = "expected a decimal number";
        return false;
    }
    out = *parsed;
    return true;
}
