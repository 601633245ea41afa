#pragma once

#include <map>
#include <string>
#include <vector>

#include "economy/heirlooms/HeirloomEffect.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace Models {

// A generated heirloom: four name parts whose multipliers make its power,
// rarity and value; the name part's bonus is in the inventory exactly while
// the active flag is set.
class HeirloomModel {
public:
    HeirloomModel();
    HeirloomModel(const HeirloomModel&) = delete;
    HeirloomModel& operator=(const HeirloomModel&) = delete;

    std::map<HeirloomType, HeirloomEffect> EffectsDictionary;
    engine::Subject<engine::Unit> ModelUpgraded;

    std::string Id;
    float Level = 1;
    float TotalPower = 1;
    float TotalRarity = 1;
    float TotalValue = 1;
    std::string BonusID;
    float UpgradePrice = 5;
    std::string Name;

    // A second part of a type already held is ignored.
    void AddEffect(HeirloomType type, const HeirloomEffect& effect);
    // True when a suffix is held and its word is empty.
    bool CheckIsSuffixHasName() const;

    void ActivateHeirloomBonus();
    void DeactivateHeirloomBonus();
    void UpgradeHeirloom();

    bool GetState() const { return _active.Value(); }
    engine::Observable<bool> GetStateAsObservable() const { return _active.AsObservable(); }
    // Null when the model holds no part of that type.
    const HeirloomEffect* GetEffectByType(HeirloomType type) const;
    int GetEffectQuantity() const { return static_cast<int>(EffectsDictionary.size()); }
    void MultiplyTotalPower(float value);
    float GetTotalPowerAsPercentage() const { return TotalPower * 100; }
    float GetPowerAfterUpgrade();

    // A saved heirloom: its bonus is already in the saved inventory, so it is not applied again.
    void SetInitialData(std::string id, bool active, float level, float totalPower, float totalValue,
                        float totalRarity, float upgradePrice, std::string bonusId, std::string name,
                        std::map<HeirloomType, HeirloomEffect> effects);

private:
    // Moves the applied bonus from one power to another; from 0 applies it, to 0 takes it back.
    void ApplyBonusChange(float fromPower, float toPower);

    engine::ReactiveProperty<bool> _active{false};
    float _prevPower = 0;
};

}  // namespace Models
