/*
 * Selects loot rows, draws them and turns their amount formulas into numbers. A payout passes each
 * row through its rule, its chance, the formula and the loot bonus, and touches the inventory only
 * after the last row has succeeded. Salvage shares the formula step but has no draw, and a failing
 * row costs only its own share. In both, names are replaced by numbers as plain text before the
 * parser runs.
 */
#include "economy/rewards/RewardsKeeper.h"

#include "economy/inventory/InventoryBridge.h"
#include "economy/trade/TradeKeepers.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "framework/formula/FormulaNumber.h"
#include "framework/formula/KeeperMathParser.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/util/RandomTool.h"

RewardsKeeper::RewardsKeeper(Token) {}
RewardsKeeper::~RewardsKeeper() = default;

REGISTER_KEEPER(RewardsKeeper);

namespace {

constexpr const char* lootBonusRes = "!lootBonus";
constexpr const char* expeditionsRes = "!expeditions";
constexpr const char* diamondRes = "diamond";

InventoryBridge& bridge() { return InventoryBridge::Instance(); }

// The rule's DebugDescription serves as its kind here, so editing that text changes which rewards
// are available.
bool isAvailabilityRule(const std::string& kind) { return kind == "raw" || kind == "craft" || kind == "special"; }

// The formula with each name replaced by its number; empty when a number has
// no text a formula can hold.
bool substitute(std::string& formula, const std::string& name, float value) {
    // An unused name succeeds whatever its value, so a number without a text form matters only to
    // formulas that read it.
    if (formula.find(name) == std::string::npos) return true;
    const std::string number = MathParserTK::FormulaNumber(value);
    if (number.empty()) return false;
    formula = MathParserTK::ReplaceAll(std::move(formula), name, number);
    return true;
}

}  // namespace

RewardsKeeper::ItemList RewardsKeeper::GetAllByTag(const std::string& tag) const {
    return FindAll([&tag](const ItemPtr& row) { return row && row->Tag == tag; });
}

RewardsKeeper::ItemList RewardsKeeper::GetAvailableByTag(const std::string& tag) const {
    return FindAll([&tag](const ItemPtr& row) {
        if (!row || row->Tag != tag) return false;
        // One matching rule whose resource is present and active is enough. A row whose resource
        // has no such rule is not available.
        for (const auto& rule : RulesKeeper::Instance().getRules(row->ResourceId))
            if (rule && isAvailabilityRule(rule->DebugDescription) && bridge().isPresentAndActive(rule->ResourceId))
                return true;
        return false;
    });
}

double RewardsKeeper::GetChance(const RewardItem& row) const {
    // The diamond row is certain only while the expeditions count is exactly 1; at any other count
    // its own chance applies.
    if (row.ResourceId == diamondRes && bridge().GetCountOf(expeditionsRes) == 1.0f) return 1.0;
    return row.Chance;
}

void RewardsKeeper::ApplyReward(const RewardItem& row, float amount) const {
    if (row.IsMax == "TRUE")
        bridge().DefaultAddMaxCount(row.ResourceId, amount, false);
    else
        bridge().AddToInventory(row.ResourceId, amount, nullptr);
}

std::vector<RewardsKeeper::RewardResult> RewardsKeeper::TryApplyRewards(float power, float hp, const ItemList& rewards,
                                                                        bool needToApply) {
    std::vector<RewardResult> results;
    // Runs parallel to results: drawn[i] is the row behind results[i]. The plain pointers stay
    // valid because the caller's list owns the rows during the call.
    std::vector<const RewardItem*> drawn;
    float lastAmount = 0;
    for (const ItemPtr& row : rewards) {
        if (!row) continue;
        if (!row->RuleId.empty() && !RulesKeeper::Instance().CheckAllRules(row->RuleId)) continue;
        // A chance of 0 never pays, whatever the roll.
        const double chance = GetChance(*row);
        // Each row rolls for itself, so a payout can hold several rows or none. A chance of 0.25
        // takes a roll of 0.2 and drops one of 0.3.
        if (chance <= 0 || chance < RandomTool::NextDouble()) continue;

        std::string formula = row->AmountFormula;
        // Must be read before the substitution, which removes the name from the text.
        const bool dependent = formula.find("p1") != std::string::npos;
        // One roll replaces every "rand" in the formula, so two uses in one row get the same
        // number.
        bool written = substitute(formula, "rand", engine::Random::Value()) && substitute(formula, "power", power) &&
                       substitute(formula, "hp", hp);
        if (written && dependent) written = substitute(formula, "p1", lastAmount);
        MathParserTK::FormulaResult<float> value;
        if (written) value = MathParserTK::KeeperMathParser(bridge()).GetEffectResultByFormula(formula);
        if (!written || !value.Succeeded()) {
            engine::Debug::LogError("[RewardsKeeper] table " + row->Tag + ", row " + row->Id + " (" +
                                    row->ResourceId + "): the amount \"" + row->AmountFormula +
                                    "\" cannot be evaluated" + (written ? ": " + value.Error : "") +
                                    "; nothing of this payout is given");
            // Earlier rows are dropped too. Nothing has been applied yet, so the inventory needs
            // no undoing.
            return {};
        }
        // Kept before the loot bonus, so the bonus is not counted twice. Drawn rows "10", "p1*2"
        // and "p1+1" give 10, 20 and 11, as the second does not replace the 10. Before any
        // independent row, "p1" is 0.
        if (!dependent) lastAmount = value.Value;
        RewardResult result;
        // The bonus is a fraction on top: a count of 0.5 turns 10 into 15.
        result.Amount = value.Value * (1 + bridge().GetCountOf(lootBonusRes));
        result.ItemId = row->ResourceId;
        result.IsMax = row->IsMax == "TRUE";
        result.Localization = row->LocalizationId;
        results.push_back(std::move(result));
        drawn.push_back(row.get());
    }
    // Applying in a second pass keeps the payout whole and keeps its own rewards from affecting
    // the rules, chances and bonus of later rows.
    if (needToApply)
        for (size_t i = 0; i < drawn.size(); ++i) ApplyReward(*drawn[i], results[i].Amount);
    return results;
}

// Every row matching a unit adds to the sum, without testing its chance or rule. The total is only
// returned; the inventory is not changed here.
float RewardsKeeper::Salvage(const ItemList& rewards, const std::vector<SalvageUnit>& units) const {
    float sum = 0;
    for (const SalvageUnit& unit : units) {
        for (const ItemPtr& row : rewards) {
            if (!row || row->ResourceId != unit.UnitId) continue;
            const auto ship = ShipKeeper::Instance().GetById("!" + unit.UnitId);
            // A crew of 4 and a count of 3 give 12 people. An unknown ship gives 0, but its row is
            // still evaluated.
            const float people = (ship ? ship->Crew : 0.0f) * unit.Count;
            std::string formula = row->AmountFormula;
            MathParserTK::FormulaResult<float> value;
            const bool written = substitute(formula, "rand", engine::Random::Value()) &&
                                 substitute(formula, "people", people);
            if (written) value = MathParserTK::KeeperMathParser(bridge()).GetEffectResultByFormula(formula);
            if (!written || !value.Succeeded()) {
                engine::Debug::LogError("[RewardsKeeper] table " + row->Tag + ", row " + row->Id +
                                        ": the salvage \"" + row->AmountFormula + "\" cannot be evaluated");
                // Only this row's share for this unit is lost; the sum goes on.
                continue;
            }
            sum += value.Value;
        }
    }
    return sum;
}
