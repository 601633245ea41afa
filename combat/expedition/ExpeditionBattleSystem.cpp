/*
 * Supplies the enemy army, the log texts and the outcome of land and sea battles on top of
 * BattleSystem. PresetEnemyUnits() has to run first: it fills _playerUnits and _battleInfo, which
 * the coin reward, the knight check and the salvage read later. The land battle sizes its enemy
 * from the player's own strength, the sea battle from the "expansion" count alone. Land rewards
 * are collected in _rewardResources, while sea rewards are written straight into the log text. Win
 * and Lose request the save last, after their inventory changes.
 */
#include "combat/expedition/ExpeditionBattleSystem.h"

#include <cmath>

#include "economy/heirlooms/HeirloomModel.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Technologies.h"
#include "economy/trade/TradeKeepers.h"
#include "engine/core/Random.h"
#include "engine/di/SignalBus.h"
#include "engine/text/Rounding.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/signals/HeirloomSignals.h"
#include "framework/signals/ProgressSignals.h"

namespace {

InventoryBridge& bridge() { return InventoryBridge::Instance(); }
float countOf(const char* id) { return bridge().GetCountOf(id); }
std::shared_ptr<::Resource> resourceRow(const std::string& id) { return ResourcesKeeper::Instance().GetById(id); }

std::string grantHeirloom(CombatServices& services) {
    // The signal is fired before the repository is asked, so a handler must have stored the
    // heirloom by the time TryFire returns for its name to be found. Callers treat an empty name
    // as nothing to show.
    if (services.SignalBus) services.SignalBus->TryFire(Signals::HeirloomSignals::GenerateHeirloom());
    if (!services.Heirlooms) return "";
    auto model = services.Heirlooms->GetLatestModel();
    return model ? model->Name : "";
}

}  // namespace

// ---------------------------------------------------------------- land

ExpeditionBattleSystem::ExpeditionBattleSystem(CombatServices& services) : BattleSystem(services) {}

// The units are read afresh through GetPlayerUnits() instead of _playerUnits, so the power is
// available before PresetEnemyUnits() has run. Expedition relies on this when it asks a newly
// built system for its power.
float ExpeditionBattleSystem::GetTroopsPower() { return CalculateUnitsPower(GetPlayerUnits(), false) * GetPowerBonus(); }
float ExpeditionBattleSystem::GetTroopsHP() { return CalculateUnitsHealth(GetPlayerUnits()) * GetHealthBonus(); }
float ExpeditionBattleSystem::GetTroopsHeal() { return CalculateUnitsHealing(GetPlayerUnits()); }

float ExpeditionBattleSystem::CalculateUnitsBurst(const UnitList& list) {
    float burst = 0;
    for (const MilitaryUnitData& unit : list) {
        // Both the unit id and the effect type must be berserk. Four such units with an effect
        // value of 5 give a burst of 20.
        if (!unit.Unit || unit.Unit->Id != "berserk") continue;
        for (const auto& effect : BuildEffects(unit.Unit->SpecialEffects)) {
            auto result = effect->GetEffectResult();
            if (result && result->EffectType == MilitaryEffectType::berserk)
                burst += result->Value * static_cast<float>(unit.Count);
        }
    }
    return burst;
}

const BattleSystem::UnitList* ExpeditionBattleSystem::PresetEnemyUnits() {
    // The army is built once and then reused, because another GetUnitsForPower() call would draw
    // new random numbers and give a different enemy.
    if (_enemyUnits) return _enemyUnits.get();
    const float x = countOf("exprew"), a = countOf("attack"), h = countOf("health");
    _playerUnits = GetPlayerUnits();
    const float hp = GetTroopsHP();
    const float heal = GetTroopsHeal();
    const float armor = CalculateUnitsArmor(_playerUnits);
    const float burst = CalculateUnitsBurst(_playerUnits);
    const float tp = GetTroopsPower();
    // The exprew factor cancels out of the troop power term and only shrinks the others. With x, a
    // and h at 0, power 100, healing 10, burst 20 and armor 4 the budget is 50 + 0 + 5 + 2 + 2 =
    // 59; with x at 1 it is (100 + 5 + 2 + 2) / 2 = 54.5. The "Soldier" tag then scales it by a
    // random factor.
    const float budget =
        (0.5f * (x + 1) * (a + 1) * tp + h * hp / 10 + 0.5f * heal + (a + 1) * burst / 10 + 0.5f * armor) / (x + 1);
    _battleInfo = BattleKeeper::Instance().GetUnitsForPower(budget, "Soldier");
    _enemyUnits = std::make_unique<UnitList>(GetEnemyUnits());
    return _enemyUnits.get();
}

void ExpeditionBattleSystem::BattleBegun(SimulationResult& result) {
    SendEvent("Expedition_started");
    result.LogWithIndent("battle_begun");
}

void ExpeditionBattleSystem::RoundBegun(SimulationResult& result, int round) {
    // Rounds are counted from 0, so the first one is shown as 1.
    result.LogWithIndent("round_text", {round + 1});
}

void ExpeditionBattleSystem::LogPlayerDamage(SimulationResult& result, float playerDamage, float playerPower) {
    BattleSystem::LogPlayerDamage(result, playerDamage, playerPower);
    LogDamageResult(result, BattleData.playerDamage, BattleData.playeHealth, "player_damage_high",
                    "player_damage_weak", "player_damage_normal");
}

void ExpeditionBattleSystem::LogEnemyDamage(SimulationResult& result, float enemyDamage, float enemyPower) {
    BattleSystem::LogEnemyDamage(result, enemyDamage, enemyPower);
    LogDamageResult(result, BattleData.enemyDamage, BattleData.enemyHealth, "enemy_damage_high", "enemy_damage_weak",
                    "enemy_damage_normal");
}

void ExpeditionBattleSystem::RoundResult(SimulationResult& result, float playerHealth, float enemyHealth) {
    BattleSystem::RoundResult(result, playerHealth, enemyHealth);
    result.Log("round_result", {BattleData.playeHealth, BattleData.enemyHealth});
}

void ExpeditionBattleSystem::BattleDraw(SimulationResult& result) {
    // A draw still has its chance of an heirloom, though it pays no coins or loot.
    CheckHeirloomDrop();
    result.Log("battle_draw");
}

void ExpeditionBattleSystem::AddRewardResource(const std::shared_ptr<::Resource>& resource, float ammount,
                                               const std::string& localization, bool isThatHeirloom) {
    // This only fills the list of rewards; the inventory is not touched, which is why Win() adds
    // the coins separately.
    _rewardResources.push_back({resource, ammount, localization, isThatHeirloom});
}

void ExpeditionBattleSystem::AddResultReward(const std::vector<RewardsKeeper::RewardResult>& results) {
    for (const auto& result : results) {
        // The list gets the amount to two decimals, while the profile counts whole diamonds: 2.75
        // is listed as 2.75 and reported as 2.
        AddRewardResource(resourceRow(result.ItemId), engine::text::RoundHalfToEven(result.Amount, 2), "", false);
        if (result.ItemId == "diamond" && services.Profile)
            services.Profile->AddHCExpedition(static_cast<int>(std::trunc(result.Amount)));
    }
}

std::string ExpeditionBattleSystem::GrantHeirloom() { return grantHeirloom(services); }
std::string ExpeditionBattleSystem::GrantNewHeirloom(CombatServices& services) { return grantHeirloom(services); }

void ExpeditionBattleSystem::CheckHeirloomDrop() {
    bool grant = false;
    // One draw in ten grants an heirloom. Failing that, the first battle with a knight in the army
    // grants one for certain and sets the marker item that ends this guarantee. A lucky draw
    // leaves the marker alone, so the guarantee is kept for a later battle. The knight's count is
    // not checked, only its entry in _playerUnits.
    if (engine::Random::Value() < 0.1f) {
        grant = true;
    } else if (countOf("!expeditionsWithKnight") == 0) {
        for (const MilitaryUnitData& unit : _playerUnits)
            if (unit.Unit && unit.Unit->Id == "knight") grant = true;
        if (grant) bridge().AddToInventory("!expeditionsWithKnight", 1, nullptr);
    }
    if (!grant) return;
    SendEvent("Expedition_heirloom_received");
    const std::string name = GrantHeirloom();
    // The event has already been sent by now, so an empty name leaves out only the list entry.
    if (!name.empty()) AddRewardResource(resourceRow("!heirloomResource"), 1, name, true);
}

void ExpeditionBattleSystem::Win(SimulationResult& result, float playerPower, float playerHp) {
    BattleSystem::Win(result, playerPower, playerHp);
    // This is the sum of the rewards of the rows that built the army, fixed when
    // PresetEnemyUnits() ran.
    const float coins = _battleInfo.Reward;
    result.LogWithIndent("combat_won");
    result.Log("Found resources:");
    AddRewardResource(resourceRow("coin"), coins, "won_coins", false);
    CheckHeirloomDrop();
    bridge().AddToInventory("coin", coins, nullptr);
    auto& loot = RewardsKeeper::Instance();
    const auto results = loot.TryApplyRewards(BattleData.playerDamage, BattleData.playeHealth,
                                              loot.GetAllByTag(EXPEDITIONBATTLEWONREWARD), true);
    if (!results.empty()) AddResultReward(results);
    IsResultAdded = true;
    if (services.Sounds) services.Sounds->PlayBattleWin();
    SendEvent("combat_won");
    RequestSave();
}

void ExpeditionBattleSystem::Lose(SimulationResult& result) {
    RunLoseAction(expeditionReclaimEffect);
    result.Log("\n");
    result.Log("combat_lost");
    // ReclaimOffer::TryPay() refuses until this is set.
    _isLoose = true;
    ShowLosses(result);
    CheckHeirloomDrop();
    SendEvent("combat_lost");
    RequestSave();
}

// ---------------------------------------------------------------- sea

ExpansionBattleSystem::ExpansionBattleSystem(CombatServices& services) : BattleSystem(services) {}

float ExpansionBattleSystem::GetTroopsPower() {
    // The player's fleet plays no part here: a count of 0 gives 30 and a count of 2 gives 30 *
    // 1.69 = 50.7. With the empty cost list of Expansion, this positive value is what lets
    // CheckPossibility() pass.
    return 30.0f * std::pow(1.3f, countOf("expansion"));
}

const BattleSystem::UnitList* ExpansionBattleSystem::PresetEnemyUnits() {
    if (_enemyUnits) return _enemyUnits.get();
    _playerUnits = GetPlayerUnits();
    // The "Ship" tag keeps the budget exact, with no random scaling, so 50.7 is compared as it is
    // with the power range of each row.
    _battleInfo = BattleKeeper::Instance().GetUnitsForPower(GetTroopsPower(), "Ship");
    _enemyUnits = std::make_unique<UnitList>(GetEnemyUnits());
    return _enemyUnits.get();
}

float ExpansionBattleSystem::GetCapturedTerritory() {
    auto& loot = RewardsKeeper::Instance();
    for (const auto& result : loot.TryApplyRewards(BattleData.playerDamage, BattleData.playeHealth,
                                                   loot.GetAllByTag("ExpansionBattleSystemReward"), false))
        if (result.ItemId == "territory") return result.Amount;
    return 0;
}

void ExpansionBattleSystem::CalculateBattleSpecificData() {
    // GetTroopsPower() is the enemy's budget in this class, so the player's own power has to be
    // summed from the units. _playerUnits must already be filled, or the sums are taken over an
    // empty list.
    BattleCurrentData.PlayerPower = CalculateUnitsPower(_playerUnits, false);
    BattleCurrentData.PlayerHealth = CalculateUnitsHealth(_playerUnits);
}

float ExpansionBattleSystem::GetHealthBonus() {
    // The result is a multiplier, so 1 means no bonus; with the technology open, a count of 0.2
    // gives 1.2.
    if (Technologies::IsOpen(Technologies::Careening)) return 1 + countOf("carying_expedition_health_bonus");
    return 1;
}

void ExpansionBattleSystem::BattleBegun(SimulationResult& result) {
    result.LogWithIndent("battle_begun_expansion");
    SendEvent("Expansion_started");
}

void ExpansionBattleSystem::RoundBegun(SimulationResult& result, int round) {
    result.LogWithIndent("round_text", {round + 1});
}

void ExpansionBattleSystem::LogPlayerDamage(SimulationResult& result, float playerDamage, float playerPower) {
    BattleSystem::LogPlayerDamage(result, playerDamage, playerPower);
    // The same key stands in all three places, so the text does not depend on how the damage is
    // graded.
    LogDamageResult(result, BattleData.playerDamage, BattleData.playeHealth, "player_damage_expansion",
                    "player_damage_expansion", "player_damage_expansion");
}

void ExpansionBattleSystem::LogEnemyDamage(SimulationResult& result, float enemyDamage, float enemyPower) {
    BattleSystem::LogEnemyDamage(result, enemyDamage, enemyPower);
    LogDamageResult(result, BattleData.enemyDamage, BattleData.enemyHealth, "enemy_damage_expansion",
                    "enemy_damage_expansion", "enemy_damage_expansion");
}

void ExpansionBattleSystem::RoundResult(SimulationResult& result, float playerHealth, float enemyHealth) {
    BattleSystem::RoundResult(result, playerHealth, enemyHealth);
    result.Log("round_result_expansion", {BattleData.playeHealth, BattleData.enemyHealth});
}

void ExpansionBattleSystem::BattleDraw(SimulationResult& result) { result.Log("battle_draw"); }

void ExpansionBattleSystem::AddRewardResource(const std::shared_ptr<::Resource>& resource, float ammount,
                                              const std::string& localization, bool isThatHeirloom) {
    _rewardResources.push_back({resource, ammount, localization, isThatHeirloom});
}

void ExpansionBattleSystem::Win(SimulationResult& result, float playerPower, float playerHp) {
    BattleSystem::Win(result, playerPower, playerHp);
    result.LogWithIndent("combat_won_expansion");
    auto& loot = RewardsKeeper::Instance();
    for (const auto& found : loot.TryApplyRewards(BattleData.playerDamage, BattleData.playeHealth,
                                                  loot.GetAllByTag("ExpansionBattleSystemReward"), true)) {
        // The "expansion" item is the counter that GetTroopsPower() reads, so it is left out of
        // the list of goods shown to the player.
        if (found.ItemId == "expansion") continue;
        // Named as the rest of the game names the good (its id is no text), in at most two places.
        std::string name = found.Localization;
        // The name is taken from the reward, then from the resource row, and at last from the bare
        // id, so the line is not left without a name.
        if (name.empty())
            if (auto row = resourceRow(found.ItemId)) name = row->NameLocId;
        if (name.empty()) name = found.ItemId;
        result.LogText += LocalizationKeeper::Format(
            "\n{0}:{1}", {LocalizationKeeper::Instance().Localize(name), engine::text::RoundHalfToEven(found.Amount, 2)});
    }
    // The sea battle has a flat chance of two in a hundred and no guarantee for a knight. The
    // heirloom is only named in the log, not added to _rewardResources.
    if (engine::Random::Value() < 0.02f) {
        SendEvent("Expansion_heirloom_received");
        const std::string name = grantHeirloom(services);
        if (!name.empty()) result.LogText += LocalizationKeeper::Format("\n Heirloom \u2014 {0}", {name});
    }
    result.Log("");
    if (services.Sounds) services.Sounds->PlayBattleWin();
    SendEvent("combat_won_expansion");
    RequestSave();
}

void ExpansionBattleSystem::ShowSalvage(SimulationResult& result) {
    // The whole fleet is counted, by Count and not by Loss. Lose() calls this before its other
    // steps, so the counts are read as the battle left them.
    std::vector<RewardsKeeper::SalvageUnit> lost;
    for (const MilitaryUnitData& unit : _playerUnits)
        if (unit.Unit) lost.push_back({unit.Unit->Id, static_cast<float>(unit.Count)});
    auto& loot = RewardsKeeper::Instance();
    // Rounding comes before both the log and the inventory, so the player receives just what is
    // shown: 7.46 is logged and added as 7.5.
    const float planks =
        engine::text::RoundHalfToEven(loot.Salvage(loot.GetAllByTag("ExpansionBattleLostPlankReward"), lost), 1);
    const float structure =
        engine::text::RoundHalfToEven(loot.Salvage(loot.GetAllByTag("ExpansionBattleLostStructReward"), lost), 1);
    result.Log("planks_expansion", {planks});
    result.Log("structs_expansion", {structure});
    bridge().AddToInventory("plank", planks, nullptr);
    bridge().AddToInventory("structure", structure, nullptr);
}

void ExpansionBattleSystem::Lose(SimulationResult& result) {
    ShowSalvage(result);
    RunLoseAction(expansionReclaimEffect);
    result.Log("\n");
    result.Log("combat_lost_expansion");
    _isLoose = true;
    ShowLosses(result);
    SendEvent("combat_lost_expansion");
    RequestSave();
}

void ExpansionBattleSystem::KillSailors() {
    // Three ships with a crew of 10 ask for 30 sailors; if only 25 exist, 25 leave "!sailor" and
    // 25 join "population", so the total of people stays the same. A negative sailor count is read
    // as 0 and ends the method early.
    float crew = 0;
    for (const auto& ship : ShipKeeper::Instance())
        if (ship) crew += ship->GetShipCount() * ship->Crew;
    // Only sailors that exist go home: a short crew must not create citizens.
    crew = std::min(crew, std::max(countOf("!sailor"), 0.0f));
    if (crew <= 0) return;
    bridge().Subtract("!sailor", crew);
    bridge().AddToInventory("population", crew, nullptr);
}

void ExpansionBattleSystem::KillAllTroops() {
    // The crew is worked out from the ship counts, so this goes before the base call; counts
    // lowered first would send too few sailors home.
    KillSailors();
    BattleSystem::KillAllTroops();
}

void ExpansionBattleSystem::TryKill(MilitaryUnitData& unit) {
    // A unit without losses, or without a unit row to name its item, is left alone. With Count 5
    // and Loss 2, Count becomes 3, the unit's own item drops by 2 and "ship" rises by 2.
    if (unit.Loss <= 0 || !unit.Unit) return;
    unit.Count -= unit.Loss;
    bridge().Subtract(unit.Unit->ResourceId, static_cast<float>(unit.Loss));
    bridge().AddToInventory("ship", static_cast<float>(unit.Loss), nullptr);
}
