#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "framework/formula/IInventoryCounts.h"
#include "framework/formula/MathParser.h"

namespace MathParserTK {

// An effect row as far as its formula goes: ResultType and the cached postfix form.
template <typename T>
concept EffectFormulaRow = requires(T& row) {
    { row.ResultType } -> std::convertible_to<std::string_view>;
    { row.RpnFormula } -> std::same_as<std::string&>;
};

// A rule row as far as its formula goes: RuleFormula and the cached postfix form.
template <typename T>
concept RuleFormulaRow = requires(T& row) {
    { row.RuleFormula } -> std::convertible_to<std::string_view>;
    { row.RpnFormula } -> std::same_as<std::string&>;
};

// Formulas of the game data with every name read as the inventory count of
// that id. Results are 32-bit floats. A failed evaluation is logged here with
// its formula (the game let such errors reach the log unhandled) and returned
// as FormulaResult::Error, Value 0; the caller decides what it cannot do.
class KeeperMathParser : public MathParser {
public:
    // Reads the inventory bound with BindInventory; the game's callers make
    // one parser per evaluation this way.
    KeeperMathParser();
    explicit KeeperMathParser(IInventoryCounts& inventory);

    // The inventory that parsers built without arguments read; nullptr unbinds.
    // Without one every name counts 0, as for an id the inventory lacks.
    static void BindInventory(IInventoryCounts* inventory);

    double GetConstant(const std::string& name) override;

    // ResultType with every "-INC" removed, converted once into RpnFormula.
    template <EffectFormulaRow T>
    FormulaResult<float> GetResultForEffect(T& effect) {
        return GetCachedResult(effect.ResultType, true, effect.RpnFormula);
    }

    // RuleFormula, converted once into RpnFormula.
    template <RuleFormulaRow T>
    FormulaResult<float> GetResultForRule(T& rule) {
        return GetCachedResult(rule.RuleFormula, false, rule.RpnFormula);
    }

    // Converts and evaluates, without caching.
    FormulaResult<float> GetEffectResultByFormula(std::string_view formula);

    // Every maximal run of letters, "_" and "!", in order.
    static std::vector<std::string> GetVariablesNames(std::string_view formula);

private:
    FormulaResult<float> GetCachedResult(std::string_view formula, bool removeInc, std::string& rpnFormula);
    FormulaResult<float> Finish(FormulaResult<double> result, std::string_view formula);

    IInventoryCounts* inventory = nullptr;
};

}  // namespace MathParserTK
