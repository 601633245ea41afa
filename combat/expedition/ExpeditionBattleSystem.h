/*
 * Declares the land and sea battles that Expedition and Expansion create, each as a set of
 * overrides of BattleSystem. Both keep the base class's flow and differ in how the enemy is sized,
 * which texts are logged and what a win or loss brings. An object stands for one battle: its enemy
 * army is built on the first PresetEnemyUnits() call and kept from then on.
 */
#pragma once

#include <string>
#include <vector>

#include "combat/battle/BattleSystem.h"
#include "economy/rewards/RewardsKeeper.h"

// The land battle of an expedition.
class ExpeditionBattleSystem : public BattleSystem {
public:
    static constexpr const char* EXPEDITIONBATTLEWONREWARD = "ExpeditionBattleWonReward";

    explicit ExpeditionBattleSystem(CombatServices& services);

    // Lose() hands this effect id to RunLoseAction(), so a change must be made before the battle
    // is lost.
    std::string expeditionReclaimEffect = "saveTroops_effect";

    float GetTroopsPower() override;
    float GetTroopsHP() override;
    float GetTroopsHeal() override;
    // The returned list belongs to this object, so the pointer must not outlive it or be deleted
    // by the caller.
    const UnitList* PresetEnemyUnits() override;
    std::string GetMilitaryTagType() const override { return "Soldier"; }

    // Depends on nothing but the list passed in, so it can be used without a battle.
    static float CalculateUnitsBurst(const UnitList& list);
    // Reads _playerUnits, so the knight rule works only after PresetEnemyUnits().
    void CheckHeirloomDrop();
    // Fires the heirloom signal; the new heirloom's name, empty when none was stored.
    static std::string GrantNewHeirloom(CombatServices& services);
    void AddRewardResource(const std::shared_ptr<::Resource>& resource, float ammount, const std::string& localization,
                           bool isThatHeirloom);
    void AddResultReward(const std::vector<RewardsKeeper::RewardResult>& results);

protected:
    void BattleDraw(SimulationResult& result) override;
    void BattleBegun(SimulationResult& result) override;
    void RoundBegun(SimulationResult& result, int round) override;
    void Lose(SimulationResult& result) override;
    void LogEnemyDamage(SimulationResult& result, float enemyDamage, float enemyPower) override;
    void LogPlayerDamage(SimulationResult& result, float playerDamage, float playerPower) override;
    void RoundResult(SimulationResult& result, float playerHealth, float enemyHealth) override;
    void Win(SimulationResult& result, float playerPower, float playerHp) override;

    // Fires the heirloom signal and returns the new heirloom's name; empty
    // when none was stored.
    std::string GrantHeirloom();
};

// The sea battle of an expansion.
class ExpansionBattleSystem : public BattleSystem {
public:
    explicit ExpansionBattleSystem(CombatServices& services);

    std::string expansionReclaimEffect = "saveFleet_effect";

    // The enemy's budget: 30 x 1.3 to the number of won expansions.
    float GetTroopsPower() override;
    // Ownership is as in the land battle: the object keeps the list and the caller only looks at
    // it.
    const UnitList* PresetEnemyUnits() override;
    float GetCapturedTerritory() override;
    std::string GetMilitaryTagType() const override { return "Ship"; }

    // Logs the salvage and also adds it to the inventory, so a second call would pay it twice.
    void ShowSalvage(SimulationResult& result);
    // Moves sailors to the population; despite the name, the people are not lost.
    void KillSailors();
    void AddRewardResource(const std::shared_ptr<::Resource>& resource, float ammount, const std::string& localization,
                           bool isThatHeirloom);

protected:
    void BattleDraw(SimulationResult& result) override;
    void BattleBegun(SimulationResult& result) override;
    void RoundBegun(SimulationResult& result, int round) override;
    void Lose(SimulationResult& result) override;
    void CalculateBattleSpecificData() override;
    void LogEnemyDamage(SimulationResult& result, float enemyDamage, float enemyPower) override;
    void LogPlayerDamage(SimulationResult& result, float playerDamage, float playerPower) override;
    void RoundResult(SimulationResult& result, float playerHealth, float enemyHealth) override;
    float GetHealthBonus() override;
    void KillAllTroops() override;
    void Win(SimulationResult& result, float playerPower, float playerHp) override;
    // Changes the caller's unit as well as the inventory, so a second call with the same Loss
    // would subtract it again.
    void TryKill(MilitaryUnitData& unit) override;
};
