#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "framework/keepers/KeeperItem.h"

class Effect;
class EffectResult;
class EffectResults;
class InventoryItem;
class Rule;
class TimerEventArgs;

// Everything the player can buy, claim, own or switch. The purchase row has a
// plain id ("house"): its activation effects are one purchase. The owned-effect
// row has the "!" id ("!house"): production applies its activation effects
// once per unit owned, the count of "!house".
class Modification final : public KeeperItem {
public:
    static constexpr int BoostDurationSeconds = 120;
    static constexpr int BoostAvailableSeconds = 25;
    static constexpr float BoostSpeed = 2.0f;
    static constexpr float NormalSpeed = 1.0f;

    std::string DebugDescription;
    // "Building", "Tech", "Quests", "JobsGetted", "MilitaryGetted", ...
    std::string ModificationType;
    // Every rule of this id must pass for a purchase; "NotShow" hides the row.
    std::string IsEnabledRuleId;
    // The rule group that decides whether the row is shown.
    std::string ActivationRuleId;
    std::string ActivationEffectId;
    // Applied times the owned count when the owned item is switched on / off.
    std::string OnEffectId;
    std::string OffEffectId;
    // Giving one back (ships, transport, jobs).
    std::string DeactivationEffectId;
    float SortOrder = 0;
    std::string IconId;
    std::string NameLocId;
    std::string DescriptionLocId;
    std::string ForceShowEffects;
    std::string ShowDescriptionRuleId;
    std::string TechDescriptionLocId;
    std::string TechBonusLocId;
    std::string TechUnlockedType;
    std::string ShowAsNew;
    // Non-empty: a building whose production can be boosted.
    std::string IDForResourceBoost;

    // The last required count a purchase test looked at (have, need).
    float CurrentQuestEffectValue = 0;
    float NeededQuestEffectValue = 0;

    // Shown (unlocked): the activation rule group passes and the row is not "NotShow".
    bool CanActivate();
    // The purchase test on folded results: enabling rules, then every cost
    // covered and every required count reached. False for no results.
    bool CanUse(const EffectResults* results);
    // The same with each activation effect tested alone; false without effects.
    bool CanUse();

    // The buy path: nothing changes unless the purchase test passes. True when
    // at least one result was applied.
    bool TryDoEffect(bool isBonusCall);
    // additiveParams are merged into a copy of results first; neither is changed.
    bool TryDoEffect(const EffectResults* results, const EffectResults& additiveParams, bool isBonusCall);
    bool TryDoOppositeEffect();
    // The on- or off-effects, times the owned count of the row's id.
    void TryDoActiveEffect(bool isActive);
    void AddResult(const EffectResult& result, bool isBonusCall);

    // Null when ActivationEffectId has no effects.
    std::shared_ptr<EffectResults> GetEffectResults() const;
    // Empty when DeactivationEffectId has no effects.
    std::shared_ptr<EffectResults> GetOppositeEffectResults() const;
    // The first effect row with that id.
    static std::shared_ptr<Effect> GetEffectResult(const std::string& id);

    std::shared_ptr<Rule> GetActivationRule() const;
    std::shared_ptr<Rule> GetEnableRule() const;
    bool CheckActivationRule() const;
    // The rule's timed test; false without a rule.
    bool TryActivatedWhen(const TimerEventArgs& args) const;
    bool TryEnabledWhen(const TimerEventArgs& args) const;

    // Building boosts, on the item "!" + Id.
    engine::DateTime BoostStartDate() const;
    engine::DateTime BoostAvailableDate() const;
    void ActivateBoost();
    void SetBoostAvailable();
    bool IsBoostActive(engine::DateTime now) const;
    bool IsBoostAvailable(engine::DateTime now) const;
    static void AcceptTempProdBoost(const std::string& id);

    static bool IsThisABoost(const InventoryItem& item);
    static void UpdateBoostTimer(InventoryItem& item, const EffectResult& result);

    std::unique_ptr<KeeperItem> Clone() const override;

    static void Describe(engine::reflect::TypeBuilder<Modification>& type);

private:
    bool enablingRulesPass() const;
    std::shared_ptr<InventoryItem> boostItem() const;

    std::vector<std::shared_ptr<Rule>> _cachedActivationRules;
    bool activationRulesCached = false;
};
