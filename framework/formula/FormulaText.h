#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace MathParserTK {

// Character and number reading shared by the formula parser. Formulas are
// UTF-8; letters and white space are judged per code point.
struct FormulaText {
    struct Character {
        char32_t CodePoint = 0;  // 0xFFFD for a byte that is not valid UTF-8
        size_t Length = 1;
    };

    static Character ReadCharacter(std::string_view text, size_t position);

    // Letters of the Latin, Greek and Cyrillic alphabets; other scripts are not names.
    static bool IsLetter(char32_t codePoint);
    static bool IsWhiteSpace(char32_t codePoint);

    // The shortest text that reads back as the same double, in the runtime's
    // general form: "150", "0.0001", "1E-05", "1E+15", "Infinity".
    static std::string DefaultText(double value);

    // Digits, the separator (the given one or "."), fraction digits and an
    // optional exponent, and nothing else. Out-of-range values become
    // infinity or round towards zero. scratch is reused to avoid allocating.
    static bool ReadDouble(std::string_view text, char separator, std::string& scratch, double& value);
    static bool ReadFloat(std::string_view text, char separator, std::string& scratch, float& value);
};

}  // namespace MathParserTK
