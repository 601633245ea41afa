/*
 * Decodes UTF-8 one character at a time, sorts code points into letters and white space, and turns
 * numbers into text and back independently of the locale. The functions keep no state; the number
 * readers borrow a scratch string from the caller and fill it only when the text holds a separator
 * other than ".". ReadFloat falls back on ReadDouble for values that do not fit a float.
 */
#include "framework/formula/FormulaText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace MathParserTK {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The text with the separator replaced by ".", or the text itself when it needs no change.
std::string_view withPointSeparator(std::string_view text, char separator, std::string& scratch) {
    if (separator == '.' || text.find(separator) == std::string_view::npos) return text;
    // From here on the result views scratch, so it holds only until the caller changes that
    // string.
    scratch.assign(text);
    for (char& c : scratch) {
        if (c == separator) c = '.';
    }
    return scratch;
}

bool hasNegativeExponent(std::string_view text) {
    size_t e = text.find_first_of("eE");
    return e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
}

}  // namespace

// position must lie inside text. A bad or cut-off sequence counts as one character of Length 1, so
// a loop that adds Length always moves on and tries the very next byte as a new start. The lead
// byte gives the length and the top bits, and each following byte adds six more: C3 A9 gives 3,
// then 3 * 64 + 0x29 = 0xE9.
FormulaText::Character FormulaText::ReadCharacter(std::string_view text, size_t position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t codePoint = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return {replacementCharacter, 1};
    }
    if (position + length > text.size()) return {replacementCharacter, 1};
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[position + i]);
        if (!isContinuation(byte)) return {replacementCharacter, 1};
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return {codePoint, length};
}

bool FormulaText::IsLetter(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    if (c < 0xAA) return false;
    if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
    // The multiplication and division signs sit among the Latin letters and are left out.
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    if (c >= 0x370 && c <= 0x3FF) {
        return c != 0x375 && c != 0x37E && c != 0x384 && c != 0x385 && c != 0x387 && c != 0x3F6;
    }
    if (c >= 0x400 && c <= 0x52F) return c < 0x482 || c > 0x489;
    return false;
}

bool FormulaText::IsWhiteSpace(char32_t c) {
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return true;
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string FormulaText::DefaultText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Also catches -0.0, which is written without its sign.
    if (value == 0) return "0";

    char buffer[64];
    // Scientific form has one digit before the point, so digits and exponent can be taken apart
    // below: 150 arrives as "1.5e+02" and becomes digits "15" and exponent 2.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    (void)error;  // 64 characters always suffice for a double
    std::string_view text(buffer, static_cast<size_t>(end - buffer));

    std::string result;
    if (text.front() == '-') {
        result.push_back('-');
        text.remove_prefix(1);
    }
    const size_t exponentAt = text.find('e');
    std::string digits;
    for (char c : text.substr(0, exponentAt)) {
        if (c != '.') digits.push_back(c);
    }
    int exponent = 0;
    std::string_view exponentText = text.substr(exponentAt + 1);
    // from_chars takes a minus sign but no plus.
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    if (exponent >= 15 || exponent < -4) {
        result.push_back(digits[0]);
        if (digits.size() > 1) result.append(".").append(digits, 1);
        result.append(exponent < 0 ? "E-" : "E+");
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) result.push_back('0');
        result.append(std::to_string(magnitude));
    } else if (exponent < 0) {
        // For 0.0001 the exponent is -4 and the digits are "1", so three zeros follow the point.
        result.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    } else {
        // The count of digits before the point. Exponent 2 makes it 3: digits "15" get one zero
        // for 150, digits "12345" are split into 123.45.
        const auto whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            result.append(digits).append(whole - digits.size(), '0');
        } else {
            result.append(digits, 0, whole).append(".").append(digits, whole);
        }
    }
    return result;
}

bool FormulaText::ReadDouble(std::string_view text, char separator, std::string& scratch, double& value) {
    std::string_view number = withPointSeparator(text, separator, scratch);
    if (number.empty()) return false;
    const char* last = number.data() + number.size();
    auto [end, error] = std::from_chars(number.data(), last, value);
    // Trailing characters make the whole text invalid, so "12x" is refused rather than read as 12.
    if (end != last) return false;
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves value unwritten when the result does not fit, so the exponent's sign
        // chooses: 1e-400 gives 0, 1e400 gives infinity.
        value = hasNegativeExponent(number) ? 0.0 : std::numeric_limits<double>::infinity();
        return true;
    }
    return error == std::errc();
}

bool FormulaText::ReadFloat(std::string_view text, char separator, std::string& scratch, float& value) {
    std::string_view number = withPointSeparator(text, separator, scratch);
    if (number.empty()) return false;
    const char* last = number.data() + number.size();
    auto [end, error] = std::from_chars(number.data(), last, value);
    if (end != last) return false;
    if (error == std::errc::result_out_of_range) {
        // Beyond float: read as a double and let the conversion give infinity or a tiny value.
        double wide = 0;
        // number may be a view into scratch by now. Passing "." makes ReadDouble use it as it is
        // and leave scratch alone.
        if (!ReadDouble(number, '.', scratch, wide)) return false;
        value = static_cast<float>(wide);
        return true;
    }
    return error == std::errc();
}

}  // namespace MathParserTK
