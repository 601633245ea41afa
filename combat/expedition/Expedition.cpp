/*
 * Decides whether an expedition may start, takes its cost and settles it as a peaceful find or a
 * battle still to be fought. Simulate() builds a battle system to learn the troop power, pays the
 * summed costs and hands the power to the virtual DoStartExpedition(), which fills in the Result.
 * Expansion overrides the cost, the battle system and that decision but keeps the same path.
 * ReclaimOffer comes in after a lost battle and sells the troops back.
 */
#include "combat/expedition/Expedition.h"

#include <cmath>

#include "combat/expedition/ExpeditionBattleSystem.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Technologies.h"
#include "engine/core/Random.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectResults.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/services/ITutorial.h"

namespace {
InventoryBridge& bridge() { return InventoryBridge::Instance(); }
}  // namespace

void Expedition::Result::AddResources(const RewardsKeeper::RewardResult& result) {
    // Entries merge on item and IsMax together: 3 and then 2 of one item become 5, but the same
    // item with a different IsMax gets its own entry.
    for (RewardsKeeper::RewardResult& found : FoundResources)
        if (found.ItemId == result.ItemId && found.IsMax == result.IsMax) {
            found.Amount += result.Amount;
            return;
        }
    FoundResources.push_back(result);
}

std::unique_ptr<BattleSystem> Expedition::GetBattleSystem() {
    return std::make_unique<ExpeditionBattleSystem>(services);
}

std::vector<Expedition::Resource> Expedition::GetResourcesToSpent() const {
    const auto& rows = EffectsKeeper::Instance().GetAllById(EXPEDITION_COST_FORMULA);
    std::vector<Resource> costs;
    for (const auto& row : rows) {
        if (!row) continue;
        EffectResults results({row});
        for (const auto& result : results.Results)
            if (result) costs.push_back({result->TargetId, result->Add});
    }
    return costs;
}

std::vector<Expedition::Resource> Expedition::Summed() const {
    // Costs of 5 and 3 for one item have to be tested as 8, because with 6 in stock each would
    // pass alone.
    std::vector<Resource> summed;
    for (const Resource& cost : GetResourcesToSpent()) {
        bool merged = false;
        for (Resource& one : summed)
            if (one.Id == cost.Id) {
                one.Amount += cost.Amount;
                merged = true;
            }
        if (!merged) summed.push_back(cost);
    }
    return summed;
}

bool Expedition::UseResources(bool isSpend) { return Pay(Summed(), isSpend); }

bool Expedition::Pay(const std::vector<Resource>& costs, bool isSpend) {
    // Nothing is taken until each cost has passed its test. An empty list counts as paid.
    for (const Resource& cost : costs)
        if (!EffectsKeeper::Instance().TryUseEffect(Effect::CreateSpentResource(cost.Id, cost.Amount), false))
            return false;
    if (!isSpend) return true;
    for (const Resource& cost : costs)
        EffectsKeeper::Instance().TryUseEffect(Effect::CreateSpentResource(cost.Id, cost.Amount), true);
    return true;
}

bool Expedition::IsTutorialActive() const {
    if (!services.Tutorial) return false;
    const auto* step = services.Tutorial->ActiveStep();
    return step && step->Id() == EXPEDITION_TUTORIAL;
}

bool Expedition::CheckPossibility() {
    // The tutorial is let in before power or cost is looked at, and no battle system is built for
    // it here.
    if (IsTutorialActive()) return true;
    _battleSystem = GetBattleSystem();
    return _battleSystem->GetTroopsPower() > 0 && UseResources(false);
}

Expedition::Result Expedition::Simulate() {
    _battleSystem = GetBattleSystem();
    const float power = _battleSystem->GetTroopsPower();
    Result result;
    // Evaluated once: what is paid is what is given back if the battle cannot start.
    const std::vector<Resource> costs = Summed();
    const bool paid = Pay(costs, true);
    if (paid) result.Paid = costs;
    // The tutorial starts even when unpaid; Paid then stays empty, so there is nothing to give
    // back.
    if (IsTutorialActive() || paid) DoStartExpedition(power, result);
    else result.NotEnoughResources = true;
    return result;
}

float Expedition::ApplyBonuses(float power) {
    if (Technologies::IsOpen(Technologies::Carrying)) return bridge().GetCountOf(CARRYING_EXPEDITION_POWER_BONUS) * power;
    return power;
}

void Expedition::DoStartExpedition(float power, Result& expeditionResult) {
    const float p = ApplyBonuses(power);
    // The tutorial skips the draw and goes to battle; otherwise a draw above 0.4, about six in
    // ten, is peaceful. With exprew 1, power 0.5 and p 100 the find is worth 2 * 100 * 1.5 = 300.
    if (!IsTutorialActive() && engine::Random::Value() > 0.4f) {
        ApplyRewards((bridge().GetCountOf("exprew") + 1) * p * (bridge().GetCountOf("power") + 1), expeditionResult);
        return;
    }
    expeditionResult.Battle = true;
}

void Expedition::ApplyRewards(float power, Result& expeditionResult) {
    auto& loot = RewardsKeeper::Instance();
    for (const auto& found : loot.TryApplyRewards(power, 0, loot.GetAllByTag(GetRewardTag()), true))
        expeditionResult.AddResources(found);
}

std::unique_ptr<BattleSystem> Expansion::GetBattleSystem() { return std::make_unique<ExpansionBattleSystem>(services); }

ReclaimOffer::ReclaimOffer(BattleSystem& battle, const std::string& effectId, CombatServices& services)
    : battle(battle), services(services) {
    if (auto row = EffectsKeeper::Instance().GetById(effectId)) {
        // Sign and fraction are dropped, so an amount of -25.7 gives a price of 25.
        price = static_cast<int>(std::trunc(std::fabs(row->TargetAmount)));
        description = row->DescriptionLocId;
    }
}

bool ReclaimOffer::CanPay() const { return bridge().GetCountOf("diamond") >= static_cast<float>(price); }

bool ReclaimOffer::TryPay() {
    // Each refusal comes before the first change, so a refused call alters nothing. Setting paid
    // ahead of the inventory call turns away a repeated or nested call.
    if (paid || !CanPay() || !battle._isLoose || battle._isReclaim || battle.Closed()) return false;
    paid = true;
    bridge().AddToInventory("diamond", -static_cast<float>(price), nullptr);
    if (services.Profile) services.Profile->AddHCRansom(price);
    battle.Reclaim();
    return true;
}
