/*
 * Turns text into floats, integers and bools without throwing: a refusal is an empty optional. The
 * public functions are thin wrappers over two templates, one for floating types and one for
 * integers, which trim white space and leave the final conversion to std::from_chars. Floating
 * text is first scanned by hand into a cleaned copy, because from_chars knows nothing of group
 * separators or a leading plus. No state is kept between calls.
 */
#include "engine/text/NumberParser.h"

#include <charconv>
#include <cmath>
#include <string>

namespace engine::text {
namespace {

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns a view into the caller's characters, so nothing is copied; all-white text ends up empty.
std::string_view trimWhite(std::string_view s) {
    while (!s.empty() && isWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && isWhite(s.back())) s.remove_suffix(1);
    return s;
}

template <class T>
std::optional<T> parseFloating(std::string_view text, NumberStyle style) {
    std::string_view s = trimWhite(text);
    std::string clean;
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (negative) clean += '-';
    // Counting starts at the first non-zero digit, so "00120" gives 3. This and the next counter
    // only serve to tell overflow from underflow later.
    int intDigits = 0;       // significant digits before the point
    int leadingFracZeros = 0;
    bool anyDigit = false;
    bool nonZero = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            anyDigit = true;
            if (s[i] != '0') nonZero = true;
            if (nonZero) ++intDigits;
            clean += s[i];
        } else if (s[i] == ',' && style == NumberStyle::FloatWithThousands && anyDigit) {
            // Group sizes are not checked: "1,2,3" reads as 123. A comma before the first digit
            // ends the scan, and the text is then refused.
            continue;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        clean += '.';
        for (++i; i < s.size() && isDigit(s[i]); ++i) {
            anyDigit = true;
            if (s[i] != '0') nonZero = true;
            else if (!nonZero) ++leadingFracZeros;
            clean += s[i];
        }
    }
    if (!anyDigit) return std::nullopt;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean += 'e';
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        if (expNegative) clean += '-';
        if (i >= s.size() || !isDigit(s[i])) return std::nullopt;
        for (; i < s.size() && isDigit(s[i]); ++i) {
            clean += s[i];
            // The cap stops the exponent at 9,999,999 at most, so a long digit run cannot overflow
            // the long; the full digits still go into the cleaned text.
            if (exponent < 1'000'000) exponent = exponent * 10 + (s[i] - '0');
        }
        if (expNegative) exponent = -exponent;
    }
    if (i != s.size()) return std::nullopt;
    // Settled before the conversion, so "0e999" is zero whatever its exponent, and "-0" keeps its
    // sign.
    if (!nonZero) return negative ? -T(0) : T(0);

    T value{};
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), value, std::chars_format::general);
    if (r.ptr != clean.data() + clean.size()) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Out of range either way: too big is refused, too small is zero.
        long magnitude = (intDigits > 0 ? intDigits : -leadingFracZeros) + exponent;
        if (magnitude > 0) return std::nullopt;
        return negative ? -T(0) : T(0);
    }
    if (r.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

template <class T>
std::optional<T> parseInteger(std::string_view text) {
    std::string_view s = trimWhite(text);
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        // With the plus gone, from_chars would accept "+-5" as -5.
        if (!s.empty() && s[0] == '-') return std::nullopt;
    }
    if (s.empty() || (s[0] == '-' && s.size() == 1)) return std::nullopt;
    T value{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

}  // namespace

std::optional<float> ParseFloat(std::string_view text, NumberStyle style) { return parseFloating<float>(text, style); }
std::optional<double> ParseDouble(std::string_view text, NumberStyle style) { return parseFloating<double>(text, style); }
std::optional<int32_t> ParseInt(std::string_view text) { return parseInteger<int32_t>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return parseInteger<int64_t>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    std::string_view s = trimWhite(text);
    while (!s.empty() && s.back() == '\0') s.remove_suffix(1);
    s = trimWhite(s);
    if (equalsIgnoreCase(s, "true")) return true;
    if (equalsIgnoreCase(s, "false")) return false;
    return std::nullopt;
}

}  // namespace engine::text
