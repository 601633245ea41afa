/*
 * Pins down the formula parser from text to number. Most formulas run through one table, where a
 * row names the entry point, the input and the expected value, error or log line; separate tests
 * cover the postfix text, number precision, cached formulas, the bound inventory, name extraction
 * and the chance helper. A formula is first converted to postfix text and then calculated, and
 * effects and rules keep that text so that later calls skip the conversion. Variable names are
 * looked up at calculation time, so a cached formula still follows the inventory.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "framework/formula/KeeperMathParser.h"
#include "framework/formula/MathHelper.h"
#include "framework/formula/MathParser.h"

using MathParserTK::KeeperMathParser;
using MathParserTK::MathParser;

namespace {

// An id that isn't in the map counts 0, so an unknown name in a formula is a value and not an
// error.
class FakeInventory : public MathParserTK::IInventoryCounts {
public:
    std::map<std::string, float> Counts;

    float GetCountOf(const std::string& id) override {
        auto found = Counts.find(id);
        return found == Counts.end() ? 0.0f : found->second;
    }
};

// Collects log lines and keeps them off stderr while a test runs.
class LogCapture {
public:
    // The listener holds a pointer to this object, so the destructor must remove it before Lines
    // goes away. The former stderr setting is kept and put back, which lets captures nest without
    // switching the output on too early.
    LogCapture() : stderrWas(engine::Debug::StderrEnabled()) {
        engine::Debug::SetStderrEnabled(false);
        id = engine::Debug::AddListener([this](engine::LogLevel, const std::string& line) { Lines.push_back(line); });
    }
    ~LogCapture() {
        engine::Debug::RemoveListener(id);
        engine::Debug::SetStderrEnabled(stderrWas);
    }
    // Compares whole lines; a part of a line is no match.
    bool Contains(std::string_view line) const {
        for (const auto& logged : Lines) {
            if (logged == line) return true;
        }
        return false;
    }

    std::vector<std::string> Lines;

private:
    bool stderrWas;
    int id = 0;
};

// Selects the parser call that a table row goes through.
enum class Mode {
    Keeper,   // KeeperMathParser with a = 5, b = 3, !b_x = 2
    Plain,    // MathParser: every name is 1
    Postfix,  // MathParser::Calculate on a postfix text
    Format,   // MathParser::FormatString
};

// Value is compared only when Error is empty. An excess operand is not an error here: it is logged
// and the result is 1, as in "(2)(3)", where neither 2, 3 nor their sum comes back.
struct FormulaCase {
    Mode How;
    std::string_view Input;
    float Value;
    std::string_view Error;   // empty: must succeed
    std::string_view Logged;  // a line that must be logged, or empty
};

// clang-format off
const FormulaCase formulaCases[] = {
    // Precedence and associativity.
    {Mode::Keeper, "2+3*4", 14, "", ""},
    {Mode::Keeper, "(2+3)*4", 20, "", ""},
    {Mode::Keeper, "2^3^2", 512, "", ""},
    {Mode::Keeper, "8/2/2", 2, "", ""},
    {Mode::Keeper, "-2^2", -4, "", ""},
    {Mode::Keeper, "2*(-3)", -6, "", ""},
    {Mode::Keeper, "2*-3", 0, "Not enough operands for $+", "$+"},
    // "n" and "m" are min and max with the priority of "^".
    {Mode::Keeper, "3n7", 3, "", ""},
    {Mode::Keeper, "3m7", 7, "", ""},
    {Mode::Keeper, "2+3m4", 6, "", ""},
    {Mode::Keeper, "4money", 4, "", ""},  // max(4, oney)
    // Functions.
    {Mode::Keeper, "sqrt(16)", 4, "", ""},
    {Mode::Keeper, "\u221A(16)", 4, "", ""},
    {Mode::Keeper, "sqrt16", 4, "", ""},  // the closing wrap parenthesis collects it
    {Mode::Keeper, "ceil(2.1)", 3, "", ""},
    {Mode::Keeper, "floor(2.9)", 2, "", ""},
    {Mode::Keeper, "round(2.5)", 2, "", ""},
    {Mode::Keeper, "round(3.5)", 4, "", ""},
    {Mode::Keeper, "round(-2.5)", -2, "", ""},
    {Mode::Keeper, "abs(-3)", 3, "", ""},
    {Mode::Keeper, "exp(1)", 2.7182817f, "", ""},
    {Mode::Keeper, "ln(e)", 1, "", ""},
    {Mode::Keeper, "sin(pi/2)", 1, "", ""},
    {Mode::Keeper, "cos(pi)", -1, "", ""},
    {Mode::Keeper, "tg(1)", 1.5574077f, "", ""},
    {Mode::Keeper, "ctg(1)", 0.64209262f, "", ""},
    {Mode::Keeper, "sh(1)", 1.1752012f, "", ""},
    {Mode::Keeper, "ch(1)", 1.5430806f, "", ""},
    {Mode::Keeper, "th(1)", 0.76159416f, "", ""},
    // "log" takes its base from the value before it.
    {Mode::Keeper, "(2)log(8)", 3, "", ""},
    {Mode::Keeper, "log(8)", 0, "Not enough operands for $+", "$+"},
    {Mode::Keeper, "2+log(8)", 0, "Not enough operands for $+", "$+"},
    // Constants and numbers: read to single precision, computed in double.
    {Mode::Keeper, "pi", 3.1415927f, "", ""},
    {Mode::Keeper, "e", 2.7182817f, "", ""},
    {Mode::Keeper, "1.5e2", 150, "", ""},
    {Mode::Keeper, "2e-1", 0.2f, "", ""},
    {Mode::Keeper, ".5", 0.5f, "", ""},
    {Mode::Keeper, "1.5E2", 1, "", "Excess operand"},  // only a small "e" starts an exponent
    {Mode::Keeper, "16777217-16777216", 0, "", ""},
    {Mode::Keeper, "16777216+1-16777216", 1, "", ""},
    // White space, leftovers and errors.
    {Mode::Keeper, "2 3", 23, "", ""},
    {Mode::Keeper, "2\u00A03", 23, "", ""},
    {Mode::Keeper, "(2)(3)", 1, "", "Excess operand"},
    {Mode::Keeper, "4/0", 0, "Second argument is zero", ""},
    {Mode::Keeper, "", 0, "Not enough operands for $+", "$+"},
    {Mode::Keeper, "(2", 0, "Number of left and right parenthesis is not equal 0+((2)",
     "Number of left and right parenthesis is not equal 0+((2)"},
    {Mode::Keeper, "2#3", 0, "Unkown token # | 0+(2#3)", "Unkown token # | 0+(2#3)"},
    {Mode::Keeper, "_a", 0, "Unkown token _ | 0+(_a)", "Unkown token _ | 0+(_a)"},
    {Mode::Keeper, "1)+sqrt^(2", 0, "Format exception, there is function without parenthesis 0+(1)+sqrt^(2)",
     "Format exception, there is function without parenthesis 0+(1)+sqrt^(2)"},
    {Mode::Keeper, "1))+((2", 0, "Closing parenthesis without an opening one 0+(1))+((2)", ""},
    // Names wait on the operator stack with the priority of "+".
    {Mode::Keeper, "a+b", 8, "", ""},
    {Mode::Keeper, "a-b", 2, "", ""},
    {Mode::Keeper, "2*a", 10, "", ""},
    {Mode::Keeper, "(a)*2", 10, "", ""},
    {Mode::Keeper, "a*2", 5, "", ""},
    {Mode::Keeper, "a*b", 5, "", ""},
    {Mode::Keeper, "3+a*2", 11, "", ""},
    {Mode::Keeper, "a^2", 5, "", ""},
    {Mode::Keeper, "-a", -5, "", ""},
    {Mode::Keeper, "3*!b_x", 6, "", ""},
    {Mode::Keeper, "a2", 1, "", "Excess operand"},  // a name ends at a digit
    {Mode::Keeper, "gold+1", 1, "", ""},  // an id the inventory lacks counts 0
    {Mode::Keeper, "missing+1", 0, "Not enough operands for $+", "$+"},  // "m" took the leading 0
    {Mode::Plain, "a+b", 2, "", ""},
    {Mode::Plain, "a*2", 1, "", ""},
    // Postfix texts given directly.
    {Mode::Postfix, "#1#2$x", 0, "Unknown operator $x", ""},
    {Mode::Postfix, "#1$(", 0, "Unknown operator $(", ""},
    {Mode::Postfix, "$un-", 0, "Not enough operands for $un-", ""},
    {Mode::Postfix, "", 0, "Formula has no value", ""},
    {Mode::Postfix, "#.", 0, "Invalid number .", ""},
    {Mode::Postfix, "#1#2", 1, "", "Excess operand"},
    {Mode::Postfix, "#1E+20", 1e20f, "", ""},
    {Mode::Postfix, "#3.14159265358979323846", 3.1415927f, "", ""},
    {Mode::Format, "", 0, "Expression is null or empty", "Expression is null or empty"},
};
// clang-format on

}  // namespace

// The error texts show that a formula is wrapped as "0+(...)" before it is read, which explains
// several rows. An empty formula leaves the outer "+" with a single operand. For "3+a*2" with a =
// 5, the name waits below "*" on the operator stack, so the postfix order is 0, 3, 2, *, a, +, +:
// 3*2 is 6, plus 5 is 11. For "a*2" the "*" takes the leading 0 instead, so 0*2 plus 5 gives 5.
TEST(MathParserTable, EveryFormulaGivesItsValueOrError) {
    FakeInventory inventory;
    inventory.Counts = {{"a", 5}, {"b", 3}, {"!b_x", 2}};

    for (const auto& c : formulaCases) {
        // Names the formula in a failure message, since all rows share the same checks.
        SCOPED_TRACE(std::string("formula: '") + std::string(c.Input) + "'");
        // A new capture for each row keeps the lines of earlier rows out of the log checks.
        LogCapture log;
        float value = 0;
        std::string error;
        switch (c.How) {
            case Mode::Keeper: {
                // This result carries a float already, while the plain parser returns a double
                // that the other modes cast down for the comparison.
                auto result = KeeperMathParser(inventory).GetEffectResultByFormula(c.Input);
                value = result.Value;
                error = result.Error;
                break;
            }
            case Mode::Plain: {
                // Without an inventory each name is 1, so "a*2" is 0*2 plus 1, which gives 1.
                auto result = MathParser().Parse(c.Input, true);
                value = static_cast<float>(result.Value);
                error = result.Error;
                break;
            }
            case Mode::Postfix: {
                // The text goes to the calculation as it stands, with no wrapping, so malformed
                // tokens that the conversion wouldn't write can be tried too.
                auto result = MathParser().Calculate(c.Input);
                value = static_cast<float>(result.Value);
                error = result.Error;
                break;
            }
            case Mode::Format:
                // Formatting yields no number, so value stays 0 and only the error is of interest.
                error = MathParser::FormatString(c.Input).Error;
                break;
        }
        EXPECT_EQ(error, c.Error);
        if (c.Error.empty()) {
            EXPECT_FLOAT_EQ(value, c.Value);
        }
        // A row that succeeds without a Logged text must log nothing at all. A failing row without
        // one leaves the log unchecked, so its lines may change freely. The front() call is
        // evaluated only when the check fails, when there is at least one line.
        if (!c.Logged.empty()) {
            EXPECT_TRUE(log.Contains(c.Logged)) << "expected log line: " << c.Logged;
        } else if (c.Error.empty()) {
            EXPECT_TRUE(log.Lines.empty()) << log.Lines.front();
        }
    }
}

// In postfix text "#" marks a number, "{" a name, "$" an operator and "@" a function. The leading
// "#0" and the last "$+" come from the wrapping. In "#0#2#3#4$*$+$+" 3*4 gives 12, plus 2 gives
// 14, plus 0 stays 14. Plain numbers keep their spelling, as 2.50 does, while those with an
// exponent are rewritten: 1.5e2 becomes 150 and 1e20 becomes 1E+20.
TEST(MathParserPostfix, ConversionWritesMarkedTokensInPostfixOrder) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2+3*4", "#0#2#3#4$*$+$+"},
        {"a*2", "#0#2$*{a$+"},
        {"2*a", "#0#2{a$*$+"},
        {"-x", "#0{x$un-$+"},
        {"(2)log(8)", "#0#2#8@log$+"},
        {"pi", "#0#3.141592653589793$+"},
        {"1.5e2", "#0#150$+"},
        {"1e20", "#0#1E+20$+"},
        {"1e-5", "#0#1E-05$+"},
        {"2.50", "#0#2.50$+"},
        {" 3 n\t7 ", "#0#3#7$n$+"},
    };
    for (const auto& [formula, rpn] : cases) {
        auto result = MathParser().GetRpn(formula);
        EXPECT_TRUE(result.Succeeded()) << formula << ": " << result.Error;
        EXPECT_EQ(result.Value, rpn) << formula;
    }
}

TEST(MathParserPostfix, NumbersAreSinglePrecisionAndArithmeticIsDouble) {
    auto result = MathParser().Parse("0.1+0.2", true);
    ASSERT_TRUE(result.Succeeded());
    // The comparison is exact on purpose. Reading the numbers as doubles, or adding them as
    // floats, would each give a slightly different sum.
    EXPECT_EQ(result.Value, static_cast<double>(0.1f) + static_cast<double>(0.2f));
}

// The separator applies to numbers with an exponent as well: 1,5*2 is 3 and 1,5e1 is 15, together
// 18.
TEST(MathParserPostfix, GivenDecimalSeparatorReadsNumbers) {
    MathParser parser(',');
    auto result = parser.Parse("1,5*2+1,5e1", true);
    ASSERT_TRUE(result.Succeeded()) << result.Error;
    EXPECT_DOUBLE_EQ(result.Value, 18);
}

// The first call fills RpnFormula and later calls start from it, so whoever changes ResultType
// must also clear RpnFormula.
TEST(MathParserKeeper, EffectFormulaIsConvertedOnceAndReadsLiveCounts) {
    struct Row {
        std::string ResultType;
        std::string RpnFormula;
    };
    FakeInventory inventory;
    // INC has a count of 100 to show that "-INC" is removed before the conversion: 10*5 gives 50,
    // where reading it as a name would give -50.
    inventory.Counts = {{"a", 5}, {"INC", 100}};
    Row effect{"10*(a)-INC", ""};

    auto first = KeeperMathParser(inventory).GetResultForEffect(effect);
    ASSERT_TRUE(first.Succeeded()) << first.Error;
    EXPECT_FLOAT_EQ(first.Value, 50);
    EXPECT_EQ(effect.RpnFormula, "#0#10{a$*$+");

    // The cached text stores the name and not its count, so the new count is picked up: 10*6 gives
    // 60.
    inventory.Counts["a"] = 6;
    effect.ResultType = "1";  // ignored now: the cached form is used
    EXPECT_FLOAT_EQ(KeeperMathParser(inventory).GetResultForEffect(effect).Value, 60);
}

// A failed conversion returns 0 with an error and leaves RpnFormula empty, so a later call
// converts the text again instead of using half a result.
TEST(MathParserKeeper, RuleFormulaCachesAndAFailedConversionCachesNothing) {
    struct Row {
        std::string RuleFormula;
        std::string RpnFormula;
    };
    FakeInventory inventory;
    inventory.Counts = {{"a", 5}};
    LogCapture log;

    Row broken{"(a", ""};
    auto failed = KeeperMathParser(inventory).GetResultForRule(broken);
    EXPECT_FALSE(failed.Succeeded());
    EXPECT_EQ(failed.Value, 0);
    EXPECT_TRUE(broken.RpnFormula.empty());
    // The log quotes the formula as written, without the added wrapping.
    EXPECT_TRUE(log.Contains("Formula \"(a\" failed: " + failed.Error));

    // "-INC" is stripped from effect formulas only; here INC is a name.
    inventory.Counts["INC"] = 1;
    Row rule{"(a)+1-INC", ""};
    // With a = 5 and INC = 1 the rule gives 5+1-1, which is 5; stripping "-INC" would give 6.
    EXPECT_FLOAT_EQ(KeeperMathParser(inventory).GetResultForRule(rule).Value, 5);
    EXPECT_EQ(rule.RpnFormula, "#0{a#1$+{INC$-$+");
}

TEST(MathParserKeeper, ParserWithoutArgumentsReadsTheBoundInventory) {
    FakeInventory inventory;
    inventory.Counts = {{"gold", 7}};
    // An unbound parser counts gold as 0, so only the 1 is left; with 7 gold bound the same text
    // gives 8.
    EXPECT_FLOAT_EQ(KeeperMathParser().GetEffectResultByFormula("gold+1").Value, 1);  // nothing bound: 0

    KeeperMathParser::BindInventory(&inventory);
    EXPECT_FLOAT_EQ(KeeperMathParser().GetEffectResultByFormula("gold+1").Value, 8);
    // The binding is shared by all parsers and points to a local object, so it must be cleared
    // before that object goes away.
    KeeperMathParser::BindInventory(nullptr);
}

// The scan is purely by character, so it also returns function names and constants such as "sqrt"
// and "pi", and it keeps "money" whole although the parser reads its "m" as an operator. A digit
// ends a name, which splits "money3x" into "money" and "x".
TEST(MathParserKeeper, VariableNamesAreRunsOfLettersUnderscoresAndBang) {
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"10*(a)+b_c", {"a", "b_c"}},
        {"!b_house*2+money3x", {"!b_house", "money", "x"}},
        {"a!b", {"a!b"}},
        {"sqrt(pi)", {"sqrt", "pi"}},
        {"1+2", {}},
    };
    for (const auto& [formula, names] : cases) {
        EXPECT_EQ(KeeperMathParser::GetVariablesNames(formula), names) << formula;
    }
}

namespace {

// Makes rolls predictable: Value returns whatever the test puts in Next, and both ranges return
// their lower bound.
class FixedRandom : public engine::IRandomSource {
public:
    float Next = 0;
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float minInclusive, float) override { return minInclusive; }
    float Value() override { return Next; }
    void Seed(uint32_t) override {}
};

}  // namespace

// A chance passes only when it is greater than the roll: 0.31 beats 0.3 while 0.3 does not. A
// chance of 0 therefore fails even on a roll of 0, and a chance of 1 fails on a roll of exactly 1.
TEST(MathParserHelper, ChancePassesOnlyBelowTheRoll) {
    FixedRandom random;
    engine::Random::SetCurrent(&random);
    random.Next = 0.3f;
    EXPECT_FALSE(MathParserTK::MathHelper::IsRandom(0.3f));
    EXPECT_TRUE(MathParserTK::MathHelper::IsRandom(0.31f));
    random.Next = 0;
    EXPECT_FALSE(MathParserTK::MathHelper::IsRandom(0));
    random.Next = 1;
    EXPECT_FALSE(MathParserTK::MathHelper::IsRandom(1));
    // The current source is global and points to a local object, so it must not stay set after the
    // test.
    engine::Random::SetCurrent(nullptr);

    // Despite the name, these rows pass when the two arguments are equal and fail otherwise, with
    // no tolerance: 0.50000006 is the next float above 0.5 and is already refused.
    EXPECT_TRUE(MathParserTK::MathHelper::IsResultLessThanZero(0.5f, 0.5f));
    EXPECT_FALSE(MathParserTK::MathHelper::IsResultLessThanZero(0.5f, 0.50000006f));
    EXPECT_TRUE(MathParserTK::MathHelper::IsResultLessThanZero(3, 3));
    EXPECT_FALSE(MathParserTK::MathHelper::IsResultLessThanZero(3, -3));
}
