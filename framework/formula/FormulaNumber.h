#pragma once

#include <string>

namespace MathParserTK {

// A number to be written into formula text before it is parsed: the shortest
// digits that read back as the same value, always in plain decimal form
// ("0.000001", "100000000"), because the parser takes an upper-case exponent
// for a name. A negative number comes in parentheses, since a sign is unary
// only at the start or after "(". Empty for NaN and the infinities, which no
// formula can hold.
std::string FormulaNumber(float value);
std::string FormulaNumber(double value);

// text with every occurrence of name replaced by replacement.
std::string ReplaceAll(std::string text, const std::string& name, const std::string& replacement);

}  // namespace MathParserTK
