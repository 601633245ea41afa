#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatServices.h"
#include "combat/battle/BattleSystem.h"
#include "economy/rewards/RewardsKeeper.h"

// The entry rules of an expedition: cost, possibility, the peaceful-or-battle
// decision and the peaceful find.
class Expedition {
public:
    static constexpr const char* CARRYING_EXPEDITION_POWER_BONUS = "carying_expedition_power_bonus";
    static constexpr const char* EXPEDITION_TUTORIAL = "expedition_tutorial";
    static constexpr const char* GET_REWARD_TAG = "ExpeditionReward";
    static constexpr const char* EXPEDITION_COST_FORMULA = "expedition_cost_formula";

    using Resource = CombatCost;

    struct Result {
        bool Battle = false;
        bool NotEnoughResources = false;
        std::vector<RewardsKeeper::RewardResult> FoundResources;
        // What was paid, to be given back if the battle cannot be set up.
        std::vector<Resource> Paid;
        void AddResources(const RewardsKeeper::RewardResult& result);
    };

    explicit Expedition(CombatServices& services) : services(services) {}
    virtual ~Expedition() = default;

    bool CheckPossibility();
    bool IsTutorialActive() const;
    // isSpend false: a pure test. true: every cost (summed per item) is checked
    // first, then all are paid; a failing one leaves everything unpaid.
    bool UseResources(bool isSpend);
    Result Simulate();
    void ApplyRewards(float power, Result& expeditionResult);

    virtual std::unique_ptr<BattleSystem> GetBattleSystem();
    virtual void DoStartExpedition(float power, Result& expeditionResult);
    virtual float ApplyBonuses(float power);
    virtual std::string GetRewardTag() const { return GET_REWARD_TAG; }
    virtual std::vector<Resource> GetResourcesToSpent() const;

protected:
    CombatServices& services;
    std::unique_ptr<BattleSystem> _battleSystem;

private:
    std::vector<Resource> Summed() const;
    bool Pay(const std::vector<Resource>& costs, bool isSpend);
};

// Sea expansion: free, always a battle.
class Expansion final : public Expedition {
public:
    using Expedition::Expedition;

    std::unique_ptr<BattleSystem> GetBattleSystem() override;
    void DoStartExpedition(float, Result& expeditionResult) override { expeditionResult.Battle = true; }
    float ApplyBonuses(float power) override { return power; }
    std::string GetRewardTag() const override { return "ExpansionBattleSystemReward"; }
    std::vector<Resource> GetResourcesToSpent() const override { return {}; }
};

// The offer to buy a lost battle's troops back for diamonds: paid once.
class ReclaimOffer {
public:
    ReclaimOffer(BattleSystem& battle, const std::string& effectId, CombatServices& services);

    int Price() const { return price; }
    const std::string& Description() const { return description; }
    bool CanPay() const;
    bool Paid() const { return paid; }
    // Takes the diamonds and keeps the troops; refused (nothing taken) when the
    // player cannot pay, when already paid, or when the battle is not lost.
    bool TryPay();

private:
    BattleSystem& battle;
    CombatServices& services;
    int price = 0;
    std::string description;
    bool paid = false;
};
