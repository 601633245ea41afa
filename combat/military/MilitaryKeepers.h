#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/keepers/Keeper.h"
#include "framework/keepers/KeeperItem.h"

// A battle that cannot be built from the game data (a formula that does not
// evaluate, an effect text that does not parse).
class BattleDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One soldier or ship kind.
class MilitaryUnit final : public KeeperItem {
public:
    std::string DebugDescription;
    // "Soldier" or "Ship", compared exactly.
    std::string Tag;
    // The inventory item that counts the units owned; its resource row names the unit.
    std::string ResourceId;
    float Health = 0;
    float Attack = 0;
    // Counts only through the player's "armor" count.
    float Armor = 0;
    // name(p1;p2),name(p) ...; empty for none.
    std::string SpecialEffects;

    std::unique_ptr<KeeperItem> Clone() const override;
    static void Describe(engine::reflect::TypeBuilder<MilitaryUnit>& type);
};

class MilitaryKeeper final : public Keeper<MilitaryKeeper, MilitaryUnit> {
public:
    explicit MilitaryKeeper(Token);
    ~MilitaryKeeper() override;
    std::string DebugDescription;
};

// One enemy composition row: within [MinPower, MaxPower] the army holds
// UnitCount of UnitId and pays Reward coins more.
class BattleInfo final : public KeeperItem {
public:
    float MinPower = 0;
    float MaxPower = 0;
    std::string DebugDescription;
    std::string UnitId;
    std::string UnitCount;
    std::string Reward;

    std::unique_ptr<KeeperItem> Clone() const override;
    static void Describe(engine::reflect::TypeBuilder<BattleInfo>& type);
};

// One generated enemy army, units in order of first insertion.
class CollectedBattleInfo {
public:
    using UnitPtr = std::shared_ptr<MilitaryUnit>;
    std::vector<std::pair<UnitPtr, int>> Units;
    float Reward = 0;

    // A later count for a unit already present replaces the earlier one.
    void Set(const UnitPtr& unit, int count);
    // nullptr when the unit id is not in the army.
    const int* Find(const std::string& unitId) const;
};

class BattleKeeper final : public Keeper<BattleKeeper, BattleInfo> {
public:
    explicit BattleKeeper(Token);
    ~BattleKeeper() override;
    std::string DebugDescription;

    // A land budget ("Soldier" or any tag but "Ship") is first scaled by a
    // random factor in [0, 1] and truncated. Throws BattleDataError for a
    // formula that does not evaluate.
    CollectedBattleInfo GetUnitsForPower(float power, const std::string& tag) const;
    // "power", then "random" (one draw, four decimals), then the ids of units
    // already in the army are replaced by plain substring; what is left reads
    // the player's inventory.
    float CalculateFormula(const CollectedBattleInfo& battleInfo, const std::string& formula, float power) const;
};
