/*
 * Turns an infix formula into a postfix string and evaluates that string on a stack of doubles.
 * GetRpn wraps the expression, FormatString strips white space and compares parentheses, and
 * ConvertToRpn reorders the tokens that ReadInfixToken hands it. Calculate then splits the postfix
 * at its marker characters and passes operators to ApplyOperator. Names stay names in the postfix
 * and are asked of GetConstant only in Calculate, so the string can be stored and evaluated again.
 * The values stack and cachedToken belong to the parser and are reused, so one parser serves one
 * evaluation at a time.
 */
#include "framework/formula/MathParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "framework/formula/FormulaText.h"

namespace MathParserTK {
namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Input text to token. Read-only tables, shared by every parser.
constexpr Entry supportedOperators[] = {
    {"+", MathParser::Plus},       {"-", MathParser::Minus},      {"*", MathParser::Multiply},
    {"/", MathParser::Divide},     {"^", MathParser::Degree},     {"(", MathParser::LeftParent},
    {")", MathParser::RightParent}, {"n", MathParser::Min},        {"m", MathParser::Max},
};

// Looked up by the whole word and in lower case, so "sinh" is a plain name and not sin followed by
// h.
constexpr Entry supportedFunctions[] = {
    {"sqrt", MathParser::Sqrt}, {"\u221A", MathParser::Sqrt}, {"sin", MathParser::Sin},
    {"cos", MathParser::Cos},   {"tg", MathParser::Tg},       {"ctg", MathParser::Ctg},
    {"sh", MathParser::Sh},     {"ch", MathParser::Ch},       {"th", MathParser::Th},
    {"ln", MathParser::Ln},     {"log", MathParser::Log},     {"exp", MathParser::Exp},
    {"abs", MathParser::Abs},   {"round", MathParser::Round}, {"floor", MathParser::Floor},
    {"ceil", MathParser::Ceil},
};

struct ConstantEntry {
    std::string_view Name;
    std::string Token;
};

std::string numberToken(double value) {
    std::string token(MathParser::NumberMaker);
    token.append(FormulaText::DefaultText(value));
    return token;
}

const std::vector<ConstantEntry>& supportedConstants() {
    // Built on the first call and never changed after, so views into a Token stay valid.
    static const std::vector<ConstantEntry> table = {
        {"pi", numberToken(std::numbers::pi)},
        {"e", numberToken(std::numbers::e)},
    };
    return table;
}

std::string_view findIn(const Entry* begin, const Entry* end, std::string_view key) {
    for (const Entry* entry = begin; entry != end; ++entry) {
        if (entry->first == key) return entry->second;
    }
    return {};
}

std::string_view operatorFor(char c) {
    return findIn(std::begin(supportedOperators), std::end(supportedOperators), std::string_view(&c, 1));
}

std::string_view functionFor(std::string_view word) {
    return findIn(std::begin(supportedFunctions), std::end(supportedFunctions), word);
}

const ConstantEntry* constantFor(std::string_view word) {
    for (const auto& entry : supportedConstants()) {
        if (entry.Name == word) return &entry;
    }
    return nullptr;
}

// "√" is the only key of the tables that is one character but not a letter.
bool isOneCharacterKey(std::string_view character) {
    if (!functionFor(character).empty()) return true;
    return constantFor(character) != nullptr;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isFunctionToken(std::string_view token) { return !token.empty() && token[0] == '@'; }

// Priorities for the conversion; a name counts as 2, like "+".
int priorityOf(std::string_view token) {
    // Lowest of all, so no operator pops a "(" from the stack; that is left to ")".
    if (token == MathParser::LeftParent) return 0;
    if (token == MathParser::Plus || token == MathParser::Minus) return 2;
    if (token == MathParser::Multiply || token == MathParser::Divide) return 4;
    // Between "*" and "^": "-2^2" gives -4, since the sign waits until the power is done.
    if (token == MathParser::UnPlus || token == MathParser::UnMinus) return 6;
    // As tight as "^", so "2*3n4" takes the smaller of 3 and 4 first and gives 6.
    if (token == MathParser::Degree || token == MathParser::Min || token == MathParser::Max ||
        token == MathParser::Sqrt) {
        return 8;
    }
    if (isFunctionToken(token)) return 10;
    return 2;
}

enum class Operation {
    Unknown, Plus, Minus, Multiply, Divide, UnPlus, UnMinus, Degree, Min, Max,
    Sqrt, Log, Ln, Exp, Abs, Round, Floor, Ceil, Sin, Cos, Tg, Ctg, Sh, Ch, Th,
};

// Sorts by the marker first, "$" for operators and "@" for functions, so a token is compared only
// with its own kind. Unknown covers everything else, parentheses included, which have no place in
// postfix.
Operation operationOf(std::string_view token) {
    if (token.size() < 2) return Operation::Unknown;
    if (token[0] == '$') {
        if (token == MathParser::Plus) return Operation::Plus;
        if (token == MathParser::Minus) return Operation::Minus;
        if (token == MathParser::Multiply) return Operation::Multiply;
        if (token == MathParser::Divide) return Operation::Divide;
        if (token == MathParser::Degree) return Operation::Degree;
        if (token == MathParser::UnMinus) return Operation::UnMinus;
        if (token == MathParser::UnPlus) return Operation::UnPlus;
        if (token == MathParser::Min) return Operation::Min;
        if (token == MathParser::Max) return Operation::Max;
        return Operation::Unknown;
    }
    if (token[0] != '@') return Operation::Unknown;
    static constexpr std::pair<std::string_view, Operation> functions[] = {
        {MathParser::Sqrt, Operation::Sqrt},   {MathParser::Log, Operation::Log},
        {MathParser::Ln, Operation::Ln},       {MathParser::Exp, Operation::Exp},
        {MathParser::Abs, Operation::Abs},     {MathParser::Round, Operation::Round},
        {MathParser::Floor, Operation::Floor}, {MathParser::Ceil, Operation::Ceil},
        {MathParser::Sin, Operation::Sin},     {MathParser::Cos, Operation::Cos},
        {MathParser::Tg, Operation::Tg},       {MathParser::Ctg, Operation::Ctg},
        {MathParser::Sh, Operation::Sh},       {MathParser::Ch, Operation::Ch},
        {MathParser::Th, Operation::Th},
    };
    for (const auto& [name, operation] : functions) {
        if (name == token) return operation;
    }
    return Operation::Unknown;
}

int argumentCount(Operation operation) {
    switch (operation) {
        case Operation::Unknown: return 0;
        case Operation::Plus:
        case Operation::Minus:
        case Operation::Multiply:
        case Operation::Divide:
        case Operation::Degree:
        case Operation::Min:
        case Operation::Max:
        // The one function with two operands: its base stands in front, as in "2log(8)".
        case Operation::Log: return 2;
        // Unary signs and the other functions land here; a new operation with two operands has to
        // be listed above.
        default: return 1;
    }
}

// Min and max give NaN when either side is NaN, as the game's runtime did.
double smaller(double a, double b) {
    // Comparisons with NaN are false, so without this check a NaN in b would be passed over and a
    // returned.
    if (std::isnan(a) || std::isnan(b)) return std::nan("");
    return b < a ? b : a;
}

double larger(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::nan("");
    return b > a ? b : a;
}

// Logarithm with the runtime's special cases for odd bases.
double logarithm(double value, double base) {
    if (std::isnan(value)) return value;
    if (std::isnan(base)) return base;
    if (base == 1) return std::nan("");
    // The logarithm of such a base is infinite, so the division would give 0 for a finite value
    // such as 8; NaN is returned instead. A value of 1 is let through and yields 0.
    if (value != 1 && (base == 0 || (std::isinf(base) && base > 0))) return std::nan("");
    return std::log(value) / std::log(base);
}

double roundHalfToEven(double x) {
    double rounded = std::round(x);
    // std::round takes halves away from zero, 2.5 to 3. Halving first leaves no tie: 2.5 / 2 =
    // 1.25 rounds to 1, doubled 2; 3.5 / 2 = 1.75 rounds to 2, doubled 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) rounded = 2.0 * std::round(x / 2.0);
    return rounded;
}

std::string missingOperand(std::string_view token) {
    return "Not enough operands for " + std::string(token);
}

}  // namespace

// Text is a view and owns nothing. Names view the formatted text, operators and functions view
// fixed tokens, but a number with an exponent views cachedToken, which the next such number
// overwrites. A number must therefore be copied out before the next token is read, as ConvertToRpn
// does.
struct MathParser::InfixToken {
    enum class Kind { Number, Operator, Function, Name };
    Kind Type = Kind::Number;
    std::string_view Text;  // a number without its marker, a name without "{", else the whole token
};

MathParser::MathParser() : MathParser('.') {}

MathParser::MathParser(char decimalSeparator) : decimalSeparator(decimalSeparator) {}

// Without an override a name counts 1. Calculate calls this for each occurrence of a name while it
// is still using values, so an override must not evaluate on the same parser.
double MathParser::GetConstant(const std::string& /*name*/) { return 1; }

FormulaResult<std::string> MathParser::FormatString(std::string_view expression) {
    FormulaResult<std::string> result;
    if (expression.empty()) {
        result.Error = "Expression is null or empty";
        engine::Debug::LogError(result.Error);
        return result;
    }
    int balance = 0;
    result.Value.reserve(expression.size());
    size_t position = 0;
    while (position < expression.size()) {
        auto character = FormulaText::ReadCharacter(expression, position);
        std::string_view bytes = expression.substr(position, character.Length);
        position += character.Length;
        if (character.CodePoint == '(') ++balance;
        if (character.CodePoint == ')') --balance;
        // Dropped altogether, even between characters, so "1 2" becomes "12". This also lets
        // ReadInfixToken see the "(" straight before the sign in "( -3)".
        if (FormulaText::IsWhiteSpace(character.CodePoint)) continue;
        result.Value.append(bytes);
    }
    // Compares totals only, not order. "))((" passes here once wrapped and is refused in
    // ConvertToRpn, where its second ")" finds the stack empty.
    if (balance != 0) {
        result.Value.clear();
        result.Error = "Number of left and right parenthesis is not equal " + std::string(expression);
        engine::Debug::LogError(result.Error);
    }
    return result;
}

FormulaResult<std::string> MathParser::GetRpn(std::string_view expression) {
    isRadians = true;
    std::string wrapped;
    wrapped.reserve(expression.size() + 4);
    // The parentheses make a leading sign unary, as in "0+(-3)", and adding 0 leaves the value as
    // it is. An empty expression gets through as "0+()" and fails in Calculate, where the plus has
    // only one operand.
    wrapped.append("0+(").append(expression).append(")");
    auto formatted = FormatString(wrapped);
    if (!formatted.Succeeded()) return formatted;
    return ConvertToRpn(formatted.Value);
}

// Reads the token at position and moves position past it. Expects position inside text and the
// white space already gone. Kinds are tried in a fixed order: operators, words, then numbers. An
// "n" or "m" that starts a token is thus min or max, as in "2n3", while inside a word such as sin
// it is a letter.
bool MathParser::ReadInfixToken(std::string_view text, size_t& position, InfixToken& token, std::string& error) {
    const size_t start = position;
    const char first = text[start];

    if (std::string_view op = operatorFor(first); !op.empty()) {
        ++position;
        token.Type = InfixToken::Kind::Operator;
        // A sign is unary only at the very start or straight after "(".
        bool unaryPlace = start == 0 || text[start - 1] == '(';
        if (first == '+' && unaryPlace) op = UnPlus;
        if (first == '-' && unaryPlace) op = UnMinus;
        token.Text = op;
        return true;
    }

    auto character = FormulaText::ReadCharacter(text, start);
    // A "!" may open a name but not continue one, and "_" the other way round. Digits end a name.
    if (FormulaText::IsLetter(character.CodePoint) || character.CodePoint == '!' ||
        isOneCharacterKey(text.substr(start, character.Length))) {
        position += character.Length;
        while (position < text.size()) {
            auto next = FormulaText::ReadCharacter(text, position);
            if (!FormulaText::IsLetter(next.CodePoint) && next.CodePoint != '_') break;
            position += next.Length;
        }
        std::string_view word = text.substr(start, position - start);
        if (std::string_view function = functionFor(word); !function.empty()) {
            token.Type = InfixToken::Kind::Function;
            token.Text = function;
        } else if (const ConstantEntry* constant = constantFor(word)) {
            token.Type = InfixToken::Kind::Number;
            token.Text = std::string_view(constant->Token).substr(1);
        } else {
            token.Type = InfixToken::Kind::Name;
            token.Text = word;
        }
        return true;
    }

    if (isDigit(first) || first == decimalSeparator) {
        while (position < text.size() && isDigit(text[position])) ++position;
        if (position < text.size() && text[position] == decimalSeparator) {
            ++position;
            while (position < text.size() && isDigit(text[position])) ++position;
        }
        bool hasExponent = false;
        // A lower-case e is an exponent only with a digit behind it, or a sign and a digit. In
        // "2e" the number ends at 2 and e is read next as the constant.
        if (position + 1 < text.size() && text[position] == 'e') {
            char next = text[position + 1];
            if (isDigit(next)) {
                hasExponent = true;
                position += 1;
            } else if ((next == '+' || next == '-') && position + 2 < text.size() && isDigit(text[position + 2])) {
                hasExponent = true;
                position += 2;
            }
            while (hasExponent && position < text.size() && isDigit(text[position])) ++position;
        }
        token.Type = InfixToken::Kind::Number;
        token.Text = text.substr(start, position - start);
        // Worked out here and written anew: "1e3" becomes "1000", and "1e999" becomes "Infinity",
        // which ReadFloat accepts. Numbers without an exponent go on unchecked, so a lone "."
        // fails only in Calculate.
        if (hasExponent) {
            double value = 0;
            if (!FormulaText::ReadDouble(token.Text, decimalSeparator, cachedToken, value)) {
                error = "Invalid number " + std::string(token.Text);
                return false;
            }
            cachedToken = FormulaText::DefaultText(value);
            token.Text = cachedToken;
        }
        return true;
    }

    error = "Unkown token " + std::string(text.substr(start, character.Length)) + " | " + std::string(text);
    engine::Debug::LogError(error);
    return false;
}

// Numbers go straight to the output; operators, functions and names wait on the stack until a
// later operator, a ")" or the end of the text sends them out. "0+(2+3*4)" comes out as 0 2 3 4 *
// + +.
FormulaResult<std::string> MathParser::ConvertToRpn(std::string_view text) {
    struct Pending {
        std::string_view Text;
        bool IsName = false;
    };
    FormulaResult<std::string> result;
    std::string& output = result.Value;
    output.reserve(text.size() * 2);
    std::vector<Pending> stack;
    stack.reserve(text.size() / 2 + 1);
    // Each token starts with a marker character, so the output needs no blanks between them.
    // Operators and functions bring theirs along; a name gets its own here.
    auto emit = [&output](const Pending& pending) {
        if (pending.IsName) output.append(ConstantMarker);
        output.append(pending.Text);
    };

    InfixToken token;
    size_t position = 0;
    while (position < text.size()) {
        if (!ReadInfixToken(text, position, token, result.Error)) {
            output.clear();
            return result;
        }
        switch (token.Type) {
            case InfixToken::Kind::Number:
                output.append(NumberMaker).append(token.Text);
                break;
            case InfixToken::Kind::Function:
                stack.push_back({token.Text, false});
                break;
            case InfixToken::Kind::Name:
                // Names wait on the operator stack; this is what binds them like "+".
                stack.push_back({token.Text, true});
                break;
            case InfixToken::Kind::Operator:
                if (token.Text == LeftParent) {
                    stack.push_back({token.Text, false});
                } else if (token.Text == RightParent) {
                    for (;;) {
                        if (stack.empty()) {
                            output.clear();
                            result.Error = "Closing parenthesis without an opening one " + std::string(text);
                            return result;
                        }
                        Pending top = stack.back();
                        stack.pop_back();
                        if (!top.IsName && top.Text == LeftParent) break;
                        emit(top);
                    }
                    // The ")" closed a function's argument, so the function follows it at once:
                    // "sqrt(9)+1" gives 9 sqrt 1 +.
                    if (!stack.empty() && !stack.back().IsName && isFunctionToken(stack.back().Text)) {
                        emit(stack.back());
                        stack.pop_back();
                    }
                } else {
                    const int priority = priorityOf(token.Text);
                    const bool rightAssociative = token.Text == Degree;
                    while (!stack.empty()) {
                        const Pending& top = stack.back();
                        // A name gives way to "+" and binary "-", and otherwise waits for ")" or
                        // the end. In "2*gold" it lies above the "*" and is emitted first, giving
                        // 2 gold *.
                        int topPriority = top.IsName ? 2 : priorityOf(top.Text);
                        // Equal priority pops, which groups from the left, so 8-3-2 is 3; "^"
                        // keeps waiting, so 2^3^2 is 2^9 = 512.
                        bool yields = rightAssociative ? priority < topPriority : priority <= topPriority;
                        if (!yields) break;
                        // Emitted before the pop, because top refers to the entry on the stack.
                        emit(top);
                        stack.pop_back();
                    }
                    stack.push_back({token.Text, false});
                }
                break;
        }
    }
    while (!stack.empty()) {
        Pending top = stack.back();
        stack.pop_back();
        if (!top.IsName && isFunctionToken(top.Text)) {
            output.clear();
            result.Error = "Format exception, there is function without parenthesis " + std::string(text);
            engine::Debug::LogError(result.Error);
            return result;
        }
        emit(top);
    }
    return result;
}

FormulaResult<double> MathParser::ParseRpn(std::string_view rpn, bool isRadians) {
    this->isRadians = isRadians;
    return Calculate(rpn);
}

FormulaResult<double> MathParser::Parse(std::string_view formula, bool isRadians) {
    auto rpn = GetRpn(formula);
    if (!rpn.Succeeded()) return {0, std::move(rpn.Error)};
    return ParseRpn(rpn.Value, isRadians);
}

// Replaces the one or two uppermost values by the result. A failure may leave operands already
// removed; Calculate stops at the first error and clears the stack at its next start.
bool MathParser::ApplyOperator(std::string_view token, std::string& error) {
    const Operation operation = operationOf(token);
    const int arguments = argumentCount(operation);
    if (arguments == 0) {
        error = "Unknown operator " + std::string(token);
        return false;
    }
    if (values.empty()) {
        error = missingOperand(token);
        return false;
    }
    const double top = values.back();
    values.pop_back();
    double below = 0;
    if (arguments == 2) {
        if (values.empty()) {
            engine::Debug::LogError(token);
            error = missingOperand(token);
            return false;
        }
        // Pushed earlier, so this is the left operand: in 8 3 - it is the 8.
        below = values.back();
        values.pop_back();
    }

    double value = 0;
    switch (operation) {
        case Operation::Plus: value = below + top; break;
        case Operation::Minus: value = below - top; break;
        case Operation::Multiply: value = below * top; break;
        case Operation::Divide:
            // Division by zero fails the formula. Other operations out of their domain set no
            // error: sqrt(-1) gives NaN, ln(0) gives minus infinity, and the value is carried on.
            if (top == 0) {
                error = "Second argument is zero";
                return false;
            }
            value = below / top;
            break;
        case Operation::UnPlus: value = top; break;
        case Operation::UnMinus: value = -top; break;
        case Operation::Degree: value = std::pow(below, top); break;
        case Operation::Min: value = smaller(below, top); break;
        case Operation::Max: value = larger(below, top); break;
        case Operation::Sqrt: value = std::sqrt(top); break;
        // Value on top, base below: "2log(8)" arrives as 2 8 log, which is 3.
        case Operation::Log: value = logarithm(top, below); break;
        case Operation::Ln: value = std::log(top); break;
        case Operation::Exp: value = std::exp(top); break;
        case Operation::Abs: value = std::fabs(top); break;
        case Operation::Round: value = roundHalfToEven(top); break;
        case Operation::Floor: value = std::floor(top); break;
        case Operation::Ceil: value = std::ceil(top); break;
        case Operation::Sin: value = std::sin(top); break;
        case Operation::Cos: value = std::cos(top); break;
        case Operation::Tg: value = std::tan(top); break;
        case Operation::Ctg: value = 1 / std::tan(top); break;
        case Operation::Sh: value = std::sinh(top); break;
        case Operation::Ch: value = std::cosh(top); break;
        case Operation::Th: value = std::tanh(top); break;
        case Operation::Unknown:
            error = "Unknown operator";
            return false;
    }
    values.push_back(value);
    return true;
}

FormulaResult<double> MathParser::Calculate(std::string_view rpn) {
    FormulaResult<double> result;
    values.clear();
    values.reserve(rpn.size() / 4);
    size_t position = 0;
    while (position < rpn.size()) {
        size_t end = position + 1;
        while (end < rpn.size()) {
            char c = rpn[end];
            // Every token opens with one of these characters. None can occur in a name, as
            // ReadInfixToken takes only letters, "_" and "!", nor in a number, so a token ends
            // where the next marker stands.
            if (c == '#' || c == '$' || c == '@' || c == '{') break;
            ++end;
        }
        std::string_view token = rpn.substr(position, end - position);
        position = end;

        if (token[0] == '#') {
            // Read as a float and widened, while the arithmetic runs in double: "0.1" is pushed as
            // about 0.1000000015.
            float number = 0;
            if (!FormulaText::ReadFloat(token.substr(1), decimalSeparator, cachedToken, number)) {
                result.Error = "Invalid number " + std::string(token.substr(1));
                return result;
            }
            values.push_back(number);
        } else if (token[0] == '{') {
            cachedToken.assign(token.substr(1));
            values.push_back(GetConstant(cachedToken));
        } else if (!ApplyOperator(token, result.Error)) {
            return result;
        }
    }
    // Leftover operands give a logged result of 1, not an error: "2(3)" leaves 0 and 5 on the
    // stack.
    if (values.size() >= 2) {
        engine::Debug::LogError("Excess operand");
        result.Value = 1;
        return result;
    }
    // Comes about only for an empty postfix string, since each token that succeeds leaves a value.
    if (values.empty()) {
        result.Error = "Formula has no value";
        return result;
    }
    result.Value = values.back();
    return result;
}

}  // namespace MathParserTK
