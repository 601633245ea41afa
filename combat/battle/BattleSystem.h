#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatServices.h"
#include "combat/military/MilitaryKeepers.h"
#include "combat/military/MilitarySpecialEffects.h"
#include "economy/rewards/RewardResultData.h"
#include "framework/localization/LocalizationArg.h"

// Rounded figures of the last log step.
struct BattleSystemData {
    float enemyDamage = 0;
    float playerDamage = 0;
    float playeHealth = 0;
    float enemyHealth = 0;
};

// The live battle state.
struct BattleSystemCurrentData {
    float PlayerPower = 0;
    float EnemyPower = 0;
    float PlayerArmor = 0;
    float EnemyArmor = 0;
    float MaxPlayerHealth = 0;
    float PlayerHealth = 0;
    float EnemyHealth = 0;
};

// A round-based battle of the player's army against one enemy army. Made for
// one battle; Advance plays it a round at a time. Main thread only.
class BattleSystem {
public:
    struct MilitaryUnitData {
        std::shared_ptr<MilitaryUnit> Unit;
        MilitaryEffectList Effects;
        int Count = 0;
        // The loss drawn after a lost battle: what the log showed and what is removed.
        int Loss = 0;
    };
    struct SimulationResult {
        std::string LogText;
        int LostUnits = 0;
        bool Won = false;
        void Log(const std::string& localization, const std::vector<LocalizationArg>& texts = {});
        void LogWithIndent(const std::string& localization, const std::vector<LocalizationArg>& texts = {});
    };
    using UnitList = std::vector<MilitaryUnitData>;

    explicit BattleSystem(CombatServices& services);
    virtual ~BattleSystem();
    BattleSystem(const BattleSystem&) = delete;
    BattleSystem& operator=(const BattleSystem&) = delete;

    // Each handler gets the reclaim effect's id when the battle is lost.
    std::vector<std::function<void(const std::string&)>> LoseAction;
    std::unique_ptr<SimulationResult> Result;
    UnitList _playerUnits;
    std::unique_ptr<UnitList> _enemyUnits;
    CollectedBattleInfo _battleInfo;
    std::vector<RewardResultData> _rewardResources;
    bool IsResultAdded = false;
    BattleSystemData BattleData;
    BattleSystemCurrentData BattleCurrentData;
    bool _isReclaim = false;
    bool _isLoose = false;

    // One step of the round sequence: the first sets the battle up and plays
    // round 0; each further one plays the next round. False once the battle
    // has been decided (the step after the deciding round) or could not be set
    // up; then nothing more happens.
    bool Advance();
    bool Finished() const { return state == State::Ended; }
    // The game data could not build this battle; what it cost was given back.
    bool SetupFailed() const { return setupFailed; }
    const std::string& SetupError() const { return setupError; }
    // What starting this battle cost, given back when it cannot be set up.
    void SetPaidCost(std::vector<CombatCost> cost) { paidCost = std::move(cost); }

    virtual float GetTroopsPower();
    virtual float GetTroopsHP();
    virtual float GetTroopsHeal();
    // Builds the enemy (once: the army shown before the battle is the one fought).
    virtual const UnitList* PresetEnemyUnits();
    virtual float GetCapturedTerritory();
    virtual std::string GetMilitaryTagType() const;

    UnitList GetPlayerUnits() const;
    static float GetPowerBonus();
    static float GetHealthBonusStatic();
    static float GetHealingBonus();
    // The effects for figures shown before a battle; none when the text does not build.
    static MilitaryEffectList BuildEffects(const std::string& text);
    static float CalculateUnitsHealing(const UnitList& list);
    static float ReturnUnitsParameter(const UnitList& list, const std::string& paramName, bool enemyUnit);
    static float CalculateUnitsPower(const UnitList& list, bool enemyUnit);
    static float CalculateUnitsArmor(const UnitList& list);
    static float CalculateUnitsHealth(const UnitList& list);
    static float CalculateDamage(float power);
    static void LogDamageResult(SimulationResult& result, float damage, float power, const std::string& high,
                                const std::string& low, const std::string& normal);

    // The player paid to keep the troops; once only, and only for a lost battle.
    bool Reclaim();
    // The battle's popup is gone: a lost, unreclaimed battle's losses are removed
    // now, once, whichever way the popup went.
    void OnClose();
    bool Closed() const { return closed; }

protected:
    virtual void BattleDraw(SimulationResult&) {}
    virtual void BattleBegun(SimulationResult&) {}
    virtual void RoundBegun(SimulationResult&, int) {}
    virtual void Lose(SimulationResult&) {}
    virtual void CalculateBattleSpecificData();
    virtual void LogEnemyDamage(SimulationResult& result, float enemyDamage, float enemyPower);
    virtual void LogPlayerDamage(SimulationResult& result, float playerDamage, float playerPower);
    virtual void RoundResult(SimulationResult& result, float playerHealth, float enemyHealth);
    virtual float GetHealthBonus();
    virtual void KillAllTroops();
    virtual void Win(SimulationResult& result, float playerPower, float playerHp);
    virtual void TryKill(MilitaryUnitData& unit);

    void ShowLosses(SimulationResult& result);
    void RunLoseAction(const std::string& effect);
    UnitList GetEnemyUnits() const;
    void SendEvent(const std::string& name) const;
    void RequestSave() const;

    CombatServices& services;

private:
    enum class State { Created, Running, Ended };

    void PreStartBattleSetup();
    void CalculateBattleCurrentData();
    void SetRound(int roundIndex);
    std::vector<MilitarySpecialEffect::ResultPtr> CalculateEffects(int roundIndex);
    void CalculateEffectResults(const std::vector<MilitarySpecialEffect::ResultPtr>& results, float& damage,
                                float& heal, float& block);
    void AddCalulationData(float enemyDamage, float playerDamage, float heal, float block);
    float BlockDmgWithArmor(float damage, float armor, const std::string& blockText, const std::string& fullBlockText);
    void FailSetup(const std::string& error);

    State state = State::Created;
    int round = 0;
    bool setupFailed = false;
    std::string setupError;
    std::vector<CombatCost> paidCost;
    bool closed = false;
    bool decided = false;
    mutable std::string effectsError;
};
