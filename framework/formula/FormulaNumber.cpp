/*
 * Turns numbers into decimal text that can be placed inside a formula, and replaces names in such
 * text. Numbers are written without an exponent, and negative ones in parentheses.
 */
#include "framework/formula/FormulaNumber.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace MathParserTK {

namespace {

// Takes the shortest digits that read back as the same value and moves the point itself. A value
// that is not finite gives an empty text, which callers must expect.
template <typename T>
std::string Plain(T value) {
    if (!std::isfinite(value)) return {};
    if (value == 0) return "0";
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (error != std::errc()) return {};
    std::string_view text(buffer, static_cast<size_t>(end - buffer));
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const size_t exponentAt = text.find('e');
    std::string digits;
    for (char c : text.substr(0, exponentAt))
        if (c != '.') digits.push_back(c);
    std::string_view exponentText = text.substr(exponentAt + 1);
    // std::from_chars does not accept a leading plus sign, which the scientific form writes.
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // digits d1 d2 d3 ... stand for d1.d2d3... x 10^exponent.
    std::string result;
    // 1234.5 has digits 12345 and exponent 3, so 4 digits stand before the point. 1500 has digits
    // 15 and gets two zeros appended; 0.05 has exponent -2 and becomes "0." + "0" + "5".
    const int integerDigits = exponent + 1;
    if (integerDigits <= 0) {
        result = "0." + std::string(static_cast<size_t>(-integerDigits), '0') + digits;
    } else if (static_cast<size_t>(integerDigits) >= digits.size()) {
        result = digits + std::string(static_cast<size_t>(integerDigits) - digits.size(), '0');
    } else {
        result = digits.substr(0, static_cast<size_t>(integerDigits)) + "." +
                 digits.substr(static_cast<size_t>(integerDigits));
    }
    return negative ? "(-" + result + ")" : result;
}

}  // namespace

// Kept apart from the double overload because 0.1f prints as "0.1" here, but widened to double it
// would show its extra digits.
std::string FormulaNumber(float value) { return Plain(value); }
std::string FormulaNumber(double value) { return Plain(value); }

// Matches plain text, not whole names: replacing "ab" also changes "abc". The search resumes
// behind the inserted text, so a replacement that contains the name cannot loop.
std::string ReplaceAll(std::string text, const std::string& name, const std::string& replacement) {
    if (name.empty()) return text;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + replacement.size()))
        text.replace(at, name.size(), replacement);
    return text;
}

}  // namespace MathParserTK
