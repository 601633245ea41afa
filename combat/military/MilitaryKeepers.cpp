/*
 * Turns a power budget into an enemy army by walking the table of battle rows. GetUnitsForPower()
 * picks the rows whose range holds the budget and whose unit has the wanted tag, and
 * CalculateFormula() works out the count and reward of each. The army collected so far is passed
 * into each formula, so row order matters: a row can refer to units added before it, not after.
 */
#include "combat/military/MilitaryKeepers.h"

#include <algorithm>
#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Random.h"
#include "engine/text/Rounding.h"
#include "framework/formula/FormulaNumber.h"
#include "framework/formula/KeeperMathParser.h"

std::unique_ptr<KeeperItem> MilitaryUnit::Clone() const { return std::make_unique<MilitaryUnit>(*this); }

void MilitaryUnit::Describe(engine::reflect::TypeBuilder<MilitaryUnit>& type) {
    type.Base<KeeperItem>()
        .Field("DebugDescription", &MilitaryUnit::DebugDescription)
        .Field("Tag", &MilitaryUnit::Tag)
        .Field("ResourceId", &MilitaryUnit::ResourceId)
        .Field("Health", &MilitaryUnit::Health)
        .Field("Attack", &MilitaryUnit::Attack)
        .Field("Armor", &MilitaryUnit::Armor)
        .Field("SpecialEffects", &MilitaryUnit::SpecialEffects);
}

MilitaryKeeper::MilitaryKeeper(Token) {}
MilitaryKeeper::~MilitaryKeeper() = default;
REGISTER_KEEPER(MilitaryKeeper);

std::unique_ptr<KeeperItem> BattleInfo::Clone() const { return std::make_unique<BattleInfo>(*this); }

void BattleInfo::Describe(engine::reflect::TypeBuilder<BattleInfo>& type) {
    type.Base<KeeperItem>()
        .Field("MinPower", &BattleInfo::MinPower)
        .Field("MaxPower", &BattleInfo::MaxPower)
        .Field("DebugDescription", &BattleInfo::DebugDescription)
        .Field("UnitId", &BattleInfo::UnitId)
        .Field("UnitCount", &BattleInfo::UnitCount)
        .Field("Reward", &BattleInfo::Reward);
}

void CollectedBattleInfo::Set(const UnitPtr& unit, int count) {
    // Units are matched by pointer here, while Find() matches by id. A replaced count keeps the
    // unit's place in the order.
    for (auto& entry : Units)
        if (entry.first == unit) {
            entry.second = count;
            return;
        }
    Units.emplace_back(unit, count);
}

const int* CollectedBattleInfo::Find(const std::string& unitId) const {
    // The pointer leads into Units, so adding another unit afterwards can make it invalid.
    for (const auto& entry : Units)
        if (entry.first && entry.first->Id == unitId) return &entry.second;
    return nullptr;
}

BattleKeeper::BattleKeeper(Token) {}
BattleKeeper::~BattleKeeper() = default;
REGISTER_KEEPER(BattleKeeper);

namespace {

int truncated(double value) {
    // Converting a float that is out of range for int is undefined in C++, so NaN and infinity
    // become 0 and the rest is clamped first. 2.9 gives 2 and -2.9 gives -2.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

std::string number(float value, const std::string& formula) {
    // Plain decimal digits: the parser reads an upper-case exponent as a name.
    std::string text = MathParserTK::FormulaNumber(value);
    if (text.empty()) throw BattleDataError("the formula \"" + formula + "\" would be given a number it cannot hold");
    return text;
}

}  // namespace

CollectedBattleInfo BattleKeeper::GetUnitsForPower(float power, const std::string& tag) const {
    float budget = power;
    if (tag != "Ship") budget = static_cast<float>(std::trunc(engine::Random::Value() * power));
    CollectedBattleInfo army;
    const MilitaryKeeper& units = MilitaryKeeper::Instance();
    for (const ItemPtr& row : *this) {
        if (!row || budget < row->MinPower || budget > row->MaxPower) continue;
        auto unit = units.GetById(row->UnitId);
        if (!unit || unit->Tag != tag) continue;
        // The count is stored before the reward is worked out, so the reward formula can use this
        // row's own unit id. If a unit comes up twice its count is replaced, yet both rewards are
        // added.
        army.Set(unit, truncated(CalculateFormula(army, row->UnitCount, budget)));
        army.Reward += CalculateFormula(army, row->Reward, budget);
    }
    return army;
}

float BattleKeeper::CalculateFormula(const CollectedBattleInfo& battleInfo, const std::string& formula,
                                     float power) const {
    // With power 50 and a draw of 0.25, "power/10+random" becomes 50/10+0.25 = 5.25, which as a
    // unit count is cut to 5.
    std::string text = MathParserTK::ReplaceAll(formula, "power", number(power, formula));
    // The draw is made on each call, so a row's count and reward use different random numbers.
    const float r = engine::text::RoundHalfToEven(engine::Random::Value(), 4);
    text = MathParserTK::ReplaceAll(std::move(text), "random", number(r, formula));
    for (const std::string& name : MathParserTK::KeeperMathParser::GetVariablesNames(text))
        if (const int* count = battleInfo.Find(name))
            text = MathParserTK::ReplaceAll(std::move(text), name, MathParserTK::FormulaNumber(static_cast<float>(*count)));
    auto value = MathParserTK::KeeperMathParser(InventoryBridge::Instance()).GetEffectResultByFormula(text);
    // A failed formula throws instead of giving 0, so broken data does not pass for an empty army.
    if (!value.Succeeded())
        throw BattleDataError("the enemy formula \"" + formula + "\" cannot be evaluated: " + value.Error);
    return value.Value;
}
