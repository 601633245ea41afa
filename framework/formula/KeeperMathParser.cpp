/*
 * Evaluates formulas whose names are looked up in an inventory and narrows the outcome to float.
 * Evaluations end in Finish, which logs a failure together with its formula. The cached path keeps
 * the postfix text in the caller's row; names stay names in it, so counts are read anew on each
 * evaluation. The bound inventory is one pointer shared by the whole program, and it is not owned.
 */
#include "framework/formula/KeeperMathParser.h"

#include <utility>

#include "engine/core/Debug.h"
#include "framework/formula/FormulaText.h"

namespace MathParserTK {
namespace {

IInventoryCounts*& boundInventory() {
    static IInventoryCounts* inventory = nullptr;
    return inventory;
}

// One pass from left to right: "2*gold-INC" becomes "2*gold". Text that joins up after a removal
// is not searched again.
std::string withoutInc(std::string_view formula) {
    constexpr std::string_view inc = "-INC";
    std::string result;
    result.reserve(formula.size());
    size_t position = 0;
    for (size_t found = formula.find(inc); found != std::string_view::npos; found = formula.find(inc, position)) {
        result.append(formula.substr(position, found - position));
        position = found + inc.size();
    }
    result.append(formula.substr(position));
    return result;
}

}  // namespace

// Takes the pointer as bound at this moment. A later BindInventory does not reach parsers already
// built, and the inventory must outlive them.
KeeperMathParser::KeeperMathParser() : inventory(boundInventory()) {}

KeeperMathParser::KeeperMathParser(IInventoryCounts& inventory) : inventory(&inventory) {}

void KeeperMathParser::BindInventory(IInventoryCounts* inventory) { boundInventory() = inventory; }

double KeeperMathParser::GetConstant(const std::string& name) {
    return inventory ? inventory->GetCountOf(name) : 0.0f;
}

FormulaResult<float> KeeperMathParser::Finish(FormulaResult<double> result, std::string_view formula) {
    if (!result.Succeeded()) {
        engine::Debug::LogError("Formula \"" + std::string(formula) + "\" failed: " + result.Error);
        return {0.0f, std::move(result.Error)};
    }
    return {static_cast<float>(result.Value), {}};
}

FormulaResult<float> KeeperMathParser::GetCachedResult(std::string_view formula, bool removeInc,
                                                       std::string& rpnFormula) {
    // Empty means not converted yet. Once filled, the formula text is not converted again, so a
    // changed formula needs rpnFormula emptied. A successful conversion is never empty, as GetRpn
    // puts "0+(" in front.
    if (rpnFormula.empty()) {
        auto rpn = removeInc ? GetRpn(withoutInc(formula)) : GetRpn(formula);
        if (!rpn.Succeeded()) return Finish({0, std::move(rpn.Error)}, formula);
        // A failed conversion leaves the row uncached, so it fails the same way next time.
        rpnFormula = std::move(rpn.Value);
    }
    return Finish(Calculate(rpnFormula), formula);
}

FormulaResult<float> KeeperMathParser::GetEffectResultByFormula(std::string_view formula) {
    return Finish(Parse(formula, true), formula);
}

// Function names are listed too, duplicates stay, and a digit ends a run: "sqrt(gold)+gold2" gives
// sqrt, gold, gold.
std::vector<std::string> KeeperMathParser::GetVariablesNames(std::string_view formula) {
    std::vector<std::string> names;
    size_t runStart = std::string_view::npos;
    size_t position = 0;
    while (position < formula.size()) {
        auto character = FormulaText::ReadCharacter(formula, position);
        bool partOfName = FormulaText::IsLetter(character.CodePoint) || character.CodePoint == '_' ||
                          character.CodePoint == '!';
        if (partOfName && runStart == std::string_view::npos) runStart = position;
        if (!partOfName && runStart != std::string_view::npos) {
            names.emplace_back(formula.substr(runStart, position - runStart));
            runStart = std::string_view::npos;
        }
        position += character.Length;
    }
    if (runStart != std::string_view::npos) names.emplace_back(formula.substr(runStart));
    return names;
}

}  // namespace MathParserTK
