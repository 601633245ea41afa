#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace MathParserTK {

// The outcome of a conversion or an evaluation. A faulty formula is never
// thrown at the caller: Error holds the reason and Value is left at its
// default, so the caller can stop the operation that needed the value.
// "Excess operand" is not a failure: it logs and gives 1.
template <typename T>
struct FormulaResult {
    T Value{};
    std::string Error;

    bool Succeeded() const { return Error.empty(); }
};

// Infix formulas of the game data, converted to postfix text and evaluated
// with a stack of doubles. The odd readings (names bound with the priority of
// "+", "n"/"m" as min/max, "log" taking its base from the value before it,
// a unary sign only at the start or after "(") are what the shipped data is
// written against: keep them.
//
// Errors: every failure the parser can meet (unbalanced parentheses, an
// unknown character, a function without parenthesis, an unknown operator, a
// division by zero, running out of values) comes back as FormulaResult::Error.
// The messages the game has always logged are still logged, at error level,
// before the result is returned.
class MathParser {
public:
    // Markers that open every postfix token.
    static constexpr std::string_view NumberMaker = "#";
    static constexpr std::string_view OperatorMarker = "$";
    static constexpr std::string_view FunctionMarker = "@";
    static constexpr std::string_view ConstantMarker = "{";

    static constexpr std::string_view Plus = "$+";
    static constexpr std::string_view UnPlus = "$un+";
    static constexpr std::string_view Minus = "$-";
    static constexpr std::string_view UnMinus = "$un-";
    static constexpr std::string_view Multiply = "$*";
    static constexpr std::string_view Divide = "$/";
    static constexpr std::string_view Degree = "$^";
    static constexpr std::string_view LeftParent = "$(";
    static constexpr std::string_view RightParent = "$)";
    static constexpr std::string_view Min = "$n";
    static constexpr std::string_view Max = "$m";

    static constexpr std::string_view Sqrt = "@sqrt";
    static constexpr std::string_view Sin = "@sin";
    static constexpr std::string_view Cos = "@cos";
    static constexpr std::string_view Tg = "@tg";
    static constexpr std::string_view Ctg = "@ctg";
    static constexpr std::string_view Sh = "@sh";
    static constexpr std::string_view Ch = "@ch";
    static constexpr std::string_view Th = "@th";
    static constexpr std::string_view Log = "@log";
    static constexpr std::string_view Ln = "@ln";
    static constexpr std::string_view Exp = "@exp";
    static constexpr std::string_view Abs = "@abs";
    static constexpr std::string_view Round = "@round";
    static constexpr std::string_view Floor = "@floor";
    static constexpr std::string_view Ceil = "@ceil";

    // Has no members; kept so code that names it still compiles.
    class CachedFormula {};

    // The invariant culture's separator, ".". It is a constant here, so the
    // "Could not parse decimalSeparator" fallback has nothing left to catch.
    MathParser();
    explicit MathParser(char decimalSeparator);
    virtual ~MathParser() = default;
    MathParser(const MathParser&) = default;
    MathParser& operator=(const MathParser&) = default;
    MathParser(MathParser&&) = default;
    MathParser& operator=(MathParser&&) = default;

    // "0+(" + expression + ")", white space removed, in postfix form. Sets radians.
    FormulaResult<std::string> GetRpn(std::string_view expression);
    FormulaResult<double> ParseRpn(std::string_view rpn, bool isRadians);
    FormulaResult<double> Parse(std::string_view formula, bool isRadians);
    FormulaResult<double> Calculate(std::string_view rpn);

    // The value of a name in a formula; every name is 1 here.
    virtual double GetConstant(const std::string& name);

    // White space removed; fails on an empty text or unequal counts of "(" and ")".
    static FormulaResult<std::string> FormatString(std::string_view expression);

    char DecimalSeparator() const { return decimalSeparator; }
    // Kept as callers pass it; every caller passes radians, and the
    // trigonometric functions always read their argument in radians.
    bool IsRadians() const { return isRadians; }

private:
    struct InfixToken;
    bool ReadInfixToken(std::string_view text, size_t& position, InfixToken& token, std::string& error);
    FormulaResult<std::string> ConvertToRpn(std::string_view text);
    bool ApplyOperator(std::string_view token, std::string& error);

    char decimalSeparator = '.';
    bool isRadians = true;
    // Reused for names and rewritten numbers, so evaluation does not allocate per token.
    std::string cachedToken;
    std::vector<double> values;
};

}  // namespace MathParserTK
