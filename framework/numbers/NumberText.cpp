/*
 * Reads floats and ints from text without consulting the locale. Both parsers trim blanks, check
 * the shape themselves, hand the characters to std::from_chars and require it to consume them all.
 * The float parser first builds a normalised copy, since from_chars knows neither group commas nor
 * a leading plus; the int parser works on the trimmed view directly.
 */
#include "framework/numbers/NumberText.h"

#include <charconv>
#include <limits>
#include <string>

namespace AntiCheat::NumberText {
namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Narrows the view without copying, so the result points into the caller's characters; text of
// blanks alone becomes empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    // The three words are matched whole and case-sensitively here, because the digit scan below
    // rejects letters.
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();

    std::string clean;
    clean.reserve(text.size());
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // Only a minus is copied: from_chars refuses a leading plus.
        if (text[i] == '-') clean.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    bool seenDigitBeforeComma = false;
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == ','); ++i) {
        if (text[i] == ',') {
            // Group separators are loose, but a number cannot start with one.
            if (!seenDigitBeforeComma) return std::nullopt;
            // Commas are dropped wherever they fall among the integer digits: "1,234.5" becomes
            // "1234.5", and "1,,2" reads as 12.
            continue;
        }
        seenDigitBeforeComma = true;
        anyDigit = true;
        clean.push_back(text[i]);
    }
    if (i < text.size() && text[i] == '.') {
        clean.push_back('.');
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            anyDigit = true;
            clean.push_back(text[i]);
        }
    }
    // Digits on one side of the point are enough, so ".5" and "5." pass while "." and "-" do not.
    if (!anyDigit) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean.push_back(text[i++]);
        bool exponentDigit = false;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            exponentDigit = true;
            clean.push_back(text[i]);
        }
        // "1e" is refused as a whole instead of being read as 1.
        if (!exponentDigit) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;

    float value = 0;
    auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Underflow is a zero; overflow is not a float.
        bool negativeExponent = clean.find("e-") != std::string::npos;
        // from_chars leaves value untouched when out of range, so the sign comes from the text:
        // "-1e-60" gives -0.0, while "1e60" gives nothing.
        if (negativeExponent) return clean.front() == '-' ? -0.0f : 0.0f;
        return std::nullopt;
    }
    if (error != std::errc() || end != clean.data() + clean.size()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || (text.front() == '-' && text.size() == 1)) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses "12a" and "1,234", where from_chars stops early; 2147483648 fails
    // through the error code.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace AntiCheat::NumberText
