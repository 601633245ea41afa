/*
 * Plays a battle one round per Advance call and settles its losses afterwards. The first call
 * builds both armies and turns them into total power, armor and health; after that each round
 * works on those totals in BattleCurrentData, not on single units. A round draws both damages,
 * adds the player's special effects, applies armor and lowers both healths, after which Advance
 * looks for a loss, a win or a draw. Derived battles hook in through the virtual methods. Unit
 * counts stay untouched until ShowLosses has drawn the losses and OnClose removes them from a lost
 * battle that was not reclaimed.
 */
#include "combat/battle/BattleSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/di/SignalBus.h"
#include "engine/text/Rounding.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/signals/ProgressSignals.h"

namespace {

InventoryBridge& bridge() { return InventoryBridge::Instance(); }
float countOf(const char* id) { return bridge().GetCountOf(id); }
float oneDecimal(float value) { return engine::text::RoundHalfToEven(value, 1); }
// Rounds count from 0, so an undecided battle ends as a draw after 50 rounds.
constexpr int lastRound = 49;

std::string localize(const std::string& id, const std::vector<LocalizationArg>& args) {
    return LocalizationKeeper::Instance().Localize(id, LocalizationKeeper::Args(args.data(), args.size()));
}

}  // namespace

void BattleSystem::SimulationResult::Log(const std::string& localization, const std::vector<LocalizationArg>& texts) {
    LogText += localize(localization, texts) + "\n";
}

void BattleSystem::SimulationResult::LogWithIndent(const std::string& localization,
                                                   const std::vector<LocalizationArg>& texts) {
    LogText += "\n" + localize(localization, texts) + "\n";
}

BattleSystem::BattleSystem(CombatServices& services) : services(services) {}
BattleSystem::~BattleSystem() = default;

float BattleSystem::GetTroopsPower() { return 0; }
float BattleSystem::GetTroopsHP() { return 0; }
float BattleSystem::GetTroopsHeal() { return 0; }
// The base builds no enemy, so setup fails unless a derived class fills _enemyUnits or it was
// filled beforehand.
const BattleSystem::UnitList* BattleSystem::PresetEnemyUnits() { return nullptr; }
float BattleSystem::GetCapturedTerritory() { return 0; }
std::string BattleSystem::GetMilitaryTagType() const { return ""; }
float BattleSystem::GetHealthBonus() { return GetHealthBonusStatic(); }

// The stored count is the bonus alone; adding 1 makes it a factor, so a count of 0.2 gives 1.2 and
// a count of 0 changes nothing.
float BattleSystem::GetPowerBonus() { return countOf("!power") + 1; }
float BattleSystem::GetHealthBonusStatic() { return countOf("!hp") + 1; }
float BattleSystem::GetHealingBonus() { return countOf("healing") + 1; }

BattleSystem::UnitList BattleSystem::GetPlayerUnits() const {
    UnitList units;
    // This const method reports a failure through the mutable effectsError. It is cleared on each
    // call and a later bad row overwrites an earlier one, so read it before calling again.
    effectsError.clear();
    const std::string tag = GetMilitaryTagType();
    for (const auto& row : MilitaryKeeper::Instance()) {
        if (!row || row->Tag != tag || !bridge().GetById(row->ResourceId)) continue;
        const float count = bridge().GetCountOf(row->ResourceId);
        if (count == 0) continue;
        MilitaryUnitData unit;
        unit.Unit = row;
        try {
            unit.Effects = MilitarySpecialEffectsFabric::Create(row->SpecialEffects);
        } catch (const BattleDataError& error) {
            // The figures go on without the effects; the battle itself refuses to start.
            effectsError = row->Id + ": " + error.what();
        }
        // A float cast to int is undefined outside the int range, so the count is limited first;
        // 2147483520 is the largest float below 2^31. Fractions are dropped: 3.9 becomes 3, and
        // 0.5 is listed with a Count of 0.
        unit.Count = static_cast<int>(std::clamp(std::trunc(count), -2147483648.0f, 2147483520.0f));
        units.push_back(std::move(unit));
    }
    return units;
}

// Effects stay empty here; the round step reads special effects from the player's units only.
BattleSystem::UnitList BattleSystem::GetEnemyUnits() const {
    UnitList units;
    for (const auto& [unit, count] : _battleInfo.Units) {
        MilitaryUnitData data;
        data.Unit = unit;
        data.Count = count;
        units.push_back(std::move(data));
    }
    return units;
}

// Sums one figure over the list; an unknown parameter name gives 0. For attack and health, the
// player's soldiers and ships also gain a share of their base: 10 soldiers with attack 5 and an
// "attack" count of 0.2 give 50 + 10 = 60, while the same enemy units give 50.
float BattleSystem::ReturnUnitsParameter(const UnitList& list, const std::string& paramName, bool enemyUnit) {
    const bool attack = paramName == "attack", health = paramName == "health", armor = paramName == "armor";
    if (!attack && !health && !armor) return 0;
    float sum = 0;
    for (const MilitaryUnitData& unit : list) {
        if (!unit.Unit) continue;
        const float c = static_cast<float>(unit.Count);
        const MilitaryUnit& row = *unit.Unit;
        if (armor) {
            // Armor is scaled by the "armor" count alone, with no base share added, so a count of
            // 0 leaves no armor at all.
            sum += row.Armor * countOf("armor") * c;
            continue;
        }
        const float base = attack ? row.Attack : row.Health;
        sum += base * c;
        if (enemyUnit) continue;
        float m = 0;
        if (row.Tag == "Soldier") m = countOf(attack ? "attack" : "health");
        else if (row.Tag == "Ship") m = countOf(attack ? "power" : "shipstructure");
        sum += base * m * c;
    }
    return sum;
}

float BattleSystem::CalculateUnitsPower(const UnitList& list, bool enemyUnit) {
    return ReturnUnitsParameter(list, "attack", enemyUnit);
}
float BattleSystem::CalculateUnitsArmor(const UnitList& list) { return ReturnUnitsParameter(list, "armor", false); }
float BattleSystem::CalculateUnitsHealth(const UnitList& list) { return ReturnUnitsParameter(list, "health", false); }

MilitaryEffectList BattleSystem::BuildEffects(const std::string& text) {
    try {
        return MilitarySpecialEffectsFabric::Create(text);
    } catch (const BattleDataError&) {
        return {};
    }
}

float BattleSystem::CalculateUnitsHealing(const UnitList& list) {
    float healing = 0;
    for (const MilitaryUnitData& unit : list) {
        if (!unit.Unit) continue;
        for (const auto& effect : BuildEffects(unit.Unit->SpecialEffects)) {
            // One result is taken per effect and multiplied by the unit count, unlike in a round,
            // where every copy of the unit yields its own.
            auto result = effect->GetEffectResult();
            if (result && result->EffectType == MilitaryEffectType::healer)
                healing += GetHealingBonus() * result->Value * static_cast<float>(unit.Count);
        }
    }
    return healing;
}

// Two independent draws push the damage up and down by at most a quarter of the power each, if
// they lie in 0 to 1. Power 100 with draws 0.8 and 0.2 gives 100 + 20 - 5 = 115.
float BattleSystem::CalculateDamage(float power) {
    const float r1 = engine::Random::Value();
    const float r2 = engine::Random::Value();
    return power + 0.25f * power * r1 - 0.25f * power * r2;
}

void BattleSystem::LogDamageResult(SimulationResult& result, float damage, float power, const std::string& high,
                                   const std::string& low, const std::string& normal) {
    // For power 100, a damage of 115 is logged as high, 95 as normal and 80 as low.
    const std::string& id = damage > 1.1f * power ? high : damage > 0.9f * power ? normal : low;
    result.Log(id, {damage});
}

void BattleSystem::CalculateBattleSpecificData() {
    BattleCurrentData.PlayerPower = CalculateUnitsPower(_playerUnits, false) * GetPowerBonus();
    BattleCurrentData.PlayerHealth = CalculateUnitsHealth(_playerUnits) * GetHealthBonus();
}

void BattleSystem::CalculateBattleCurrentData() {
    BattleCurrentData = {};
    const UnitList& enemy = *_enemyUnits;
    BattleCurrentData.EnemyPower = CalculateUnitsPower(enemy, true);
    BattleCurrentData.PlayerArmor = CalculateUnitsArmor(_playerUnits);
    BattleCurrentData.EnemyArmor = CalculateUnitsArmor(enemy);
    BattleCurrentData.EnemyHealth = ReturnUnitsParameter(enemy, "health", true);
    CalculateBattleSpecificData();
    // Taken after the overridable step above, so whatever health a derived battle sets there also
    // becomes the ceiling for healing.
    BattleCurrentData.MaxPlayerHealth = BattleCurrentData.PlayerHealth;
}

void BattleSystem::PreStartBattleSetup() {
    // The result must exist before anything else runs, because BattleBegun and every round write
    // to its log.
    Result = std::make_unique<SimulationResult>();
    _playerUnits = GetPlayerUnits();
    // A bad effects text is tolerated in figures shown before a battle, but here it becomes an
    // exception that Advance turns into a refund.
    if (!effectsError.empty()) throw BattleDataError(effectsError);
    // An enemy already built for display is kept, so the player fights the army that was shown.
    if (!_enemyUnits) PresetEnemyUnits();
    if (!_enemyUnits) throw BattleDataError("the battle has no enemy");
    CalculateBattleCurrentData();
    BattleBegun(*Result);
}

void BattleSystem::FailSetup(const std::string& error) {
    setupFailed = true;
    setupError = error;
    state = State::Ended;
    // Nothing was fought: what the battle cost is given back.
    for (const CombatCost& cost : paidCost)
        if (cost.Amount != 0) bridge().AddToInventory(cost.Id, cost.Amount, nullptr);
    // Emptied after the refund so that the same cost cannot be paid back twice.
    paidCost.clear();
    engine::Debug::LogError("[BattleSystem] the battle cannot be set up: " + error + "; its cost was given back");
    RequestSave();
}

bool BattleSystem::Advance() {
    if (state == State::Ended) return false;
    if (state == State::Created) {
        state = State::Running;
        round = 0;
        try {
            PreStartBattleSetup();
        } catch (const std::exception& error) {
            FailSetup(error.what());
            return false;
        }
    } else if (decided) {
        state = State::Ended;
        return false;
    } else {
        ++round;
    }
    SetRound(round);
    // The player's health is tested first, so if both sides fall in the same round the battle is
    // lost. A win or loss in the last round also takes precedence over the draw.
    if (BattleCurrentData.PlayerHealth <= 0) {
        decided = true;
        Lose(*Result);
    } else if (BattleCurrentData.EnemyHealth <= 0) {
        decided = true;
        Win(*Result, BattleCurrentData.PlayerPower, BattleCurrentData.PlayerHealth);
    } else if (round == lastRound) {
        decided = true;
        BattleDraw(*Result);
    }
    return true;
}

void BattleSystem::SetRound(int roundIndex) {
    RoundBegun(*Result, roundIndex);
    // Effects are added to the player's damage after the random spread, so they are not varied by
    // it, but before armor, which can still absorb them.
    float d = CalculateDamage(BattleCurrentData.PlayerPower);
    const float e = CalculateDamage(BattleCurrentData.EnemyPower);
    const auto effects = CalculateEffects(roundIndex);
    float heal = 0, block = 0;
    CalculateEffectResults(effects, d, heal, block);
    AddCalulationData(e, d, heal, block);
}

std::vector<MilitarySpecialEffect::ResultPtr> BattleSystem::CalculateEffects(int roundIndex) {
    // A vector of pairs keeps effects in the order they are first met, which fixes the order of
    // their log lines; a map keyed by pointer would order them by address.
    std::vector<std::pair<MilitarySpecialEffect*, std::vector<MilitarySpecialEffect::ResultPtr>>> byEffect;
    auto listOf = [&byEffect](MilitarySpecialEffect* effect) -> std::vector<MilitarySpecialEffect::ResultPtr>& {
        for (auto& entry : byEffect)
            if (entry.first == effect) return entry.second;
        return byEffect.emplace_back(effect, std::vector<MilitarySpecialEffect::ResultPtr>{}).second;
    };
    for (MilitaryUnitData& unit : _playerUnits) {
        if (unit.Effects.empty() || unit.Count < 1) continue;
        // Every copy of a unit steps the shared effect and adds a result: 3 units with 2 effects
        // give two lists of 3. The cost of a round therefore grows with army size.
        for (int copy = 0; copy < unit.Count; ++copy)
            for (const auto& effect : unit.Effects) {
                effect->OnStepStart(roundIndex);
                listOf(effect.get()).push_back(effect->GetEffectResult());
            }
    }
    std::vector<MilitarySpecialEffect::ResultPtr> output;
    const float missing = BattleCurrentData.MaxPlayerHealth - BattleCurrentData.PlayerHealth;
    const bool fullHealth = BattleCurrentData.PlayerHealth == BattleCurrentData.MaxPlayerHealth;
    for (auto& [effect, results] : byEffect) {
        auto r = effect->ProcessResults(results);
        if (!r) continue;
        if (effect->EffectType() == MilitaryEffectType::healer) {
            // At full health a healer's result is dropped entirely, so it leaves no log line
            // either.
            if (fullHealth) continue;
            // Healing is cut to the health that is missing, then rounded to two decimals, so the
            // log shows what can be restored: 12 healed with 8.5 missing becomes 8.5.
            r->Value = std::nearbyint(std::clamp(r->Value, 0.0f, std::max(missing, 0.0f)) * 100) / 100;
        }
        output.push_back(std::move(r));
    }
    return output;
}

void BattleSystem::CalculateEffectResults(const std::vector<MilitarySpecialEffect::ResultPtr>& results,
                                          float& damage, float& heal, float& block) {
    for (const auto& result : results) {
        switch (result->EffectType) {
        case MilitaryEffectType::berserk:
        case MilitaryEffectType::firedamage: damage += result->Value; break;
        case MilitaryEffectType::healer: heal += result->Value; break;
        case MilitaryEffectType::block: block += result->Value; break;
        case MilitaryEffectType::disobey:
        // These two change none of the totals here, but their text is still logged below.
        case MilitaryEffectType::reload: break;
        }
        if (result->Text.empty()) continue;
        if (result->Value != 0) Result->Log(result->Text, {result->Value});
        else Result->Log(result->Text);
    }
}

// Returns the damage left after armor and logs how it was blocked. Damage 12 against armor 5
// leaves 7; damage 3 against armor 5 leaves 0 with the full-block text. Without armor nothing is
// logged.
float BattleSystem::BlockDmgWithArmor(float damage, float armor, const std::string& blockText,
                                      const std::string& fullBlockText) {
    if (damage < 0) damage = 0;
    if (armor <= 0) return damage;
    const float rest = damage - armor;
    if (rest < 0) {
        Result->Log(fullBlockText);
        return 0;
    }
    Result->Log(blockText, {armor});
    return rest;
}

void BattleSystem::AddCalulationData(float enemyDamage, float playerDamage, float heal, float block) {
    BattleSystemCurrentData& now = BattleCurrentData;
    // Healing comes before the blow, and the cap is still needed because several healers were each
    // limited against the same missing health and can exceed it together.
    now.PlayerHealth = std::min(now.PlayerHealth + heal, now.MaxPlayerHealth);
    const float dealt = BlockDmgWithArmor(playerDamage, now.EnemyArmor, "enemy_block", "enemy_full_block");
    LogPlayerDamage(*Result, dealt, now.PlayerPower);
    const float taken =
        BlockDmgWithArmor(enemyDamage - block, oneDecimal(now.PlayerArmor), "player_block", "player_full_block");
    LogEnemyDamage(*Result, taken, now.EnemyPower);
    now.PlayerHealth -= taken;
    now.EnemyHealth -= dealt;
    // Only the reported figures are floored at 0; the stored healths may go negative, and Advance
    // tests for zero or less.
    RoundResult(*Result, std::max(now.PlayerHealth, 0.0f), std::max(now.EnemyHealth, 0.0f));
}

void BattleSystem::LogEnemyDamage(SimulationResult&, float enemyDamage, float enemyPower) {
    BattleData.enemyDamage = oneDecimal(enemyDamage);
    BattleData.enemyHealth = oneDecimal(enemyPower);
}

void BattleSystem::LogPlayerDamage(SimulationResult&, float playerDamage, float playerPower) {
    BattleData.playerDamage = oneDecimal(playerDamage);
    BattleData.playeHealth = oneDecimal(playerPower);
}

void BattleSystem::RoundResult(SimulationResult&, float playerHealth, float enemyHealth) {
    BattleData.enemyHealth = oneDecimal(enemyHealth);
    BattleData.playeHealth = oneDecimal(playerHealth);
}

void BattleSystem::Win(SimulationResult&, float playerPower, float playerHp) {
    BattleData.playerDamage = oneDecimal(playerPower);
    BattleData.playeHealth = oneDecimal(playerHp);
}

void BattleSystem::ShowLosses(SimulationResult& result) {
    for (MilitaryUnitData& unit : _playerUnits) {
        const float r = engine::Random::Value();
        // Never more than the unit has, and nothing from a unit with nothing to lose.
        const double drawn = std::nearbyint(static_cast<double>(r) * (unit.Count - 1.0)) + 1;
        unit.Loss = static_cast<int>(std::clamp(drawn, 0.0, static_cast<double>(std::max(unit.Count, 0))));
        if (unit.Loss == 0 || !unit.Unit) continue;
        std::string name = unit.Unit->ResourceId;
        if (auto row = ResourcesKeeper::Instance().GetById(unit.Unit->ResourceId))
            name = LocalizationKeeper::Instance().Localize(row->NameLocId);
        result.Log("losses_text", {unit.Loss, name});
    }
}

void BattleSystem::RunLoseAction(const std::string& effect) {
    // Empty handlers are skipped because calling one would throw. A handler must not add to or
    // remove from LoseAction, since that can invalidate this loop.
    for (const auto& handler : LoseAction)
        if (handler) handler(effect);
}

// Removes the loss drawn earlier and returns the same number to the population. Loss is not reset,
// so a second call would remove it again; OnClose prevents that by running once.
void BattleSystem::TryKill(MilitaryUnitData& unit) {
    if (unit.Loss <= 0 || !unit.Unit) return;
    unit.Count -= unit.Loss;
    bridge().Subtract(unit.Unit->ResourceId, static_cast<float>(unit.Loss));
    bridge().AddToInventory("population", static_cast<float>(unit.Loss), nullptr);
}

void BattleSystem::KillAllTroops() {
    for (MilitaryUnitData& unit : _playerUnits) TryKill(unit);
}

bool BattleSystem::Reclaim() {
    // Refused once the battle is closed, because the losses have been removed by then.
    if (!_isLoose || _isReclaim || closed) return false;
    _isReclaim = true;
    return true;
}

void BattleSystem::OnClose() {
    if (closed) return;
    // Set before the losses are applied, so a repeated or nested close does nothing.
    closed = true;
    if (_isLoose && !_isReclaim) {
        KillAllTroops();
        RequestSave();
    }
}

void BattleSystem::SendEvent(const std::string& name) const { services.Events.Send(name); }

void BattleSystem::RequestSave() const {
    if (services.SignalBus) services.SignalBus->TryFire(Signals::ProgressSignals::SaveRequest());
}
