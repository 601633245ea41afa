/*
 * Restarts the player's inventory while carrying chosen items across, and grants the legacy gain.
 * Explore copies everything that must survive, clears and rebuilds the inventory through NewWorld,
 * then restores and reapplies the saved parts in a fixed order before it notifies listeners.
 * AddLegacyWithoutRestart uses the same granting step with no clear. The state worked on is the
 * shared inventory, reached through both the bridge and the keeper; the session may be null, so
 * calls to it are guarded.
 */
#include "economy/legacy/ExploreNewContinent.h"

#include "economy/ages/Age.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryItem.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Debug.h"
#include "engine/di/SignalBus.h"
#include "engine/text/NumberFormatter.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectResult.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/signals/EventController.h"
#include "framework/signals/ProgressSignals.h"

namespace {

InventoryBridge& Bridge() { return InventoryBridge::Instance(); }
InventoryKeeper& Inventory() { return InventoryKeeper::Instance(); }

// Copies of the matching items, so the clear cannot change what is put back.
std::vector<ExploreNewContinent::ItemPtr> ItemsWhere(const std::function<bool(const std::string&)>& match) {
    std::vector<ExploreNewContinent::ItemPtr> items;
    for (const auto& item : Inventory()) {
        if (!item || !match(item->Id)) continue;
        items.push_back(std::make_shared<InventoryItem>(*item));
    }
    return items;
}

}  // namespace

// Reads the live inventory, so a reset must call it before NewWorld. The items are copies and keep
// their counts through the clear.
ExploreNewContinent::LegacyEffects ExploreNewContinent::GetLegacyEffects() const {
    LegacyEffects record;
    record.legacy = Bridge().GetCountOf("legacy");
    for (const auto& item : Inventory()) {
        if (!item) continue;
        // An item counts as legacy by the tag of its resource row; an item without such a row is
        // left out.
        auto resource = ResourcesKeeper::Instance().GetById(item->Id);
        if (resource && resource->Tag == "legacy") record.legacyItems.push_back(std::make_shared<InventoryItem>(*item));
    }
    record.effectResults = std::make_shared<EffectResults>(EffectsKeeper::Instance().GetAllById("legacy_bonus_effect"));
    return record;
}

// A preview that adds nothing to the inventory. Gains for other targets are left out of the sum,
// and with no matching result it is 0.
float ExploreNewContinent::GetLegacyCount() {
    LegacyEffects record = GetLegacyEffects();
    float sum = 0;
    for (const auto& result : record.effectResults->Results) {
        if (!result || result->TargetId != "legacy") continue;
        const float gain = result->CalculateAddResult();
        engine::Debug::Log("[ExploreNewContinent] legacy bonus " + engine::text::ToString(gain));
        sum += gain;
    }
    return sum;
}

std::vector<ExploreNewContinent::ItemPtr> ExploreNewContinent::GetQuests() const {
    // The match is case-sensitive and may fall anywhere in the id, so "old_tutorial_1" would be
    // kept as well.
    return ItemsWhere([](const std::string& id) {
        return id.find("!Quest") != std::string::npos || id.find("tutorial") != std::string::npos;
    });
}

std::vector<ExploreNewContinent::ItemPtr> ExploreNewContinent::GetHeirloomSlots() const {
    return ItemsWhere([](const std::string& id) { return id.find("!heirloomslot") != std::string::npos; });
}

std::vector<ExploreNewContinent::ItemPtr> ExploreNewContinent::GetBoosts() const {
    return ItemsWhere([](const std::string& id) { return id.find("!boost_") != std::string::npos; });
}

void ExploreNewContinent::Explore(engine::di::SignalBus& signalBus, HeirloomRepository& heirloomRepository) {
    _signalBus = &signalBus;
    _heirloomRepository = &heirloomRepository;
    // Read now because NewWorld empties the inventory; AddLegacyResources adds this old count
    // back.
    const float currentRestart = Bridge().GetCountOf("!restart");
    engine::Debug::Log("ExploreNewContinent: currentRestart=" + engine::text::ToString(currentRestart));

    // All five snapshots must be taken before NewWorld, after which the old rows are gone.
    const LegacyEffects record = GetLegacyEffects();
    const std::vector<ItemPtr> quests = GetQuests();
    const std::vector<ItemPtr> boosts = GetBoosts();
    const std::vector<ItemPtr> slots = GetHeirloomSlots();
    const std::vector<HeirloomRepository::ModelPtr> heirlooms = heirloomRepository.GetAllHeirlooms();

    NewWorld();
    AddLegacyResources(record, currentRestart, true);
    ResetResources(quests);
    // Slots, like the boosts below, return after ResetResources, whose sweep would remove those
    // that have a resource row with no start count.
    AddHeirloomSlots(slots);
    // Heirlooms whose state is set apply their bonus again, now to the rebuilt inventory.
    for (const auto& heirloom : heirlooms)
        if (heirloom->GetState()) heirloom->ActivateHeirloomBonus();
    PutBack(boosts);
    if (session) session->DisableTutorial();
    UpdateNewWorld();
    if (session) {
        session->PlayPrestigeSound();
        session->SetPrestigeGained();
    }
    UpdateTabsAfterRestart();
    if (!heirlooms.empty()) {
        Bridge().AddToInventory("!Heirloom_tab", 1, nullptr);
        // The tabs were refreshed in UpdateTabsAfterRestart before this tab's item existed, so
        // they need a second refresh.
        if (session) session->UpdateActiveTabs();
    }
    if (session) session->PrestigeResetButtons();
    Age::Instance().ResetAge();
    // The request in UpdateNewWorld was fired before the heirloom tab and the age reset; this one
    // follows them.
    signalBus.TryFire(Signals::ProgressSignals::ServerSaveRequest{});
    if (session) session->VeryLateInit();
    // Sent last, so that listeners read the finished state and not a half-built one.
    Bridge().OnChangeAll.OnNext(engine::Unit{});
}

// Diamond and shard counts and dates are taken out as values before the clear; a missing item
// counts as 0 with no dates. Resources with a start count of 0 get no row here.
void ExploreNewContinent::NewWorld() {
    const ItemPtr diamond = Inventory().GetById("diamond");
    const ItemPtr shard = Inventory().GetById("shard");
    const float diamonds = diamond ? diamond->Count.Value() : 0;
    const float shards = shard ? shard->Count.Value() : 0;
    const std::vector<engine::DateTime> diamondDates = diamond ? diamond->ExpirationDates : std::vector<engine::DateTime>{};
    const std::vector<engine::DateTime> shardDates = shard ? shard->ExpirationDates : std::vector<engine::DateTime>{};
    Bridge().Clear();
    for (const auto& resource : ResourcesKeeper::Instance().GetAllItems()) {
        if (!resource || resource->CountAtStart == 0) continue;
        // The maximum is set up before the count, since adds are clamped at the maximum.
        Bridge().DefaultAddMaxCount(resource->Id, resource->MaxCountAtStart, false);
        Bridge().AddToInventoryIfNotExist(resource->Id, resource->CountAtStart, nullptr);
    }
    Bridge().AddToInventory("diamond", diamonds, &diamondDates);
    Bridge().AddToInventory("shard", shards, &shardDates);
}

// Grants the legacy effect's results. With a restart it also puts back the restart count, the
// legacy and the legacy items that the clear removed; without one these are still held, and adding
// them again would double them.
void ExploreNewContinent::AddLegacyResources(const LegacyEffects& record, float currentRestart, bool withRestart) {
    for (const auto& result : record.effectResults->Results) {
        // Bought without a reset, the legacy counts no reset: the age rewards key on it.
        if (!result || (!withRestart && result->TargetId == "!restart")) continue;
        Bridge().AddToInventory(result->TargetId, result->CalculateAddResult(), nullptr);
    }
    if (withRestart) {
        // This comes on top of any "!restart" result granted above: a result of 1 with an old
        // count of 4 ends at 5.
        Bridge().AddToInventory("!restart", currentRestart, nullptr);
        Bridge().AddToInventory("legacy", record.legacy, nullptr);
    }
    if (session) session->AddHCPurchaseEvent("legacy", record.legacy);
    if (!withRestart) return;
    for (const auto& item : record.legacyItems) Bridge().AddToInventory(item->Id, item->Count.Value(), nullptr);
    // A separate loop, so that every legacy item is back before the effects of any level run.
    for (const auto& item : record.legacyItems)
        if (item->Count.Value() > 0) ApplyLegacyLevels(*item);
}

// Replays each whole level owned: a count of 3 applies the "Less" effects once and the "More"
// effects twice, and 2.5 applies two levels. The chain runs from rule to modification to effects,
// using the first match at each step; a broken link skips that level and not the rest.
void ExploreNewContinent::ApplyLegacyLevels(const InventoryItem& item) {
    const float count = item.Count.Value();
    for (int level = 1; static_cast<float>(level) <= count; ++level) {
        const std::string type = level == 1 ? "Less" : "More";
        auto rules = RulesKeeper::Instance().FindAll([&](const std::shared_ptr<Rule>& rule) {
            return rule && rule->ResourceId == item.Id && rule->RuleType == type;
        });
        if (rules.empty()) continue;
        auto mods = ModificationsKeeper::Instance().FindAll([&](const std::shared_ptr<Modification>& row) {
            return row && row->ActivationRuleId == rules.front()->Id;
        });
        if (mods.empty()) continue;
        const auto& effects = EffectsKeeper::Instance().GetAllById(mods.front()->ActivationEffectId);
        if (effects.empty()) continue;
        // Built anew for each level because TryDoEffect merges into the object it is given.
        EffectResults results(effects);
        // Passing the item's own id as the alias stops its count being raised again. Otherwise an
        // item restored at 3, whose levels each add 1 to itself, would end at 6.
        TryDoEffect(results, EffectResults{}, item.Id, true);
    }
}

// Changes mainResult by merging additiveParams into it. The return value tells whether there was
// any result, not whether a count changed.
bool ExploreNewContinent::TryDoEffect(EffectResults& mainResult, const EffectResults& additiveParams,
                                      const std::string& bonusAlias, bool isBonusCall) {
    mainResult.CombineEffectResults(additiveParams);
    for (const auto& result : mainResult.Results) {
        if (!result) continue;
        // Expiration dates go only onto an existing item, so a missing target first gets a row at
        // 0.
        if (!Inventory().GetById(result->TargetId)) Bridge().AddToInventory(result->TargetId, 0, nullptr);
        AddResult(*result, bonusAlias, isBonusCall);
    }
    return !mainResult.Results.empty();
}

void ExploreNewContinent::AddResult(const EffectResult& result, const std::string& bonusAlias, bool /*isBonusCall*/) {
    // Legacy is never spent here.
    if (result.TargetId == "legacy" && result.Add < 0) return;
    if (result.Attribute == "Count" && result.TargetId != bonusAlias)
        Bridge().AddToInventory(result.TargetId, result.CalculateAddResult(), &result.ExpirationDates);
    // Runs for each result that passes the legacy check, even when no count was added.
    Bridge().AddDepotBonuses();
}

void ExploreNewContinent::ResetResources(const std::vector<ItemPtr>& questItems) {
    for (const auto& resource : ResourcesKeeper::Instance().GetAllItems()) {
        if (!resource) continue;
        const std::string& id = resource->Id;
        if (id == "legacy" || id == "shard" || id == "diamond" || id == "globalproduction_effect") continue;
        if (resource->Tag == "legacy" || resource->Tag == "Explore new continent") continue;
        // Resources with a start count keep the rows NewWorld has just given them.
        if (resource->CountAtStart != 0) continue;
        Bridge().Remove(id);
    }
    // Quests go back after the sweep, which could otherwise remove them again.
    AddQuests(questItems);
}

// Restores whole items, not just counts. Another copy is stored, so the inventory does not share
// objects with the caller's list. The inner loop ends when the lookup finds nothing, so it relies
// on Remove taking the row out.
void ExploreNewContinent::PutBack(const std::vector<ItemPtr>& items) {
    for (const auto& saved : items) {
        // The saved row wins over one the fresh start made: one row per id, never two.
        for (auto existing = Inventory().GetById(saved->Id); existing; existing = Inventory().GetById(saved->Id))
            Inventory().Remove(existing);
        Inventory().Add(std::make_shared<InventoryItem>(*saved));
    }
}

void ExploreNewContinent::UpdateNewWorld() {
    Bridge().AddToInventory("!Legacy_tab", 1, nullptr);
    EventController::Instance().PostEvent("TabsUpdated");
    EventController::Instance().PostEvent("GameReset");
    // The bus is set by Explore; called on its own, this method fires no save request.
    if (_signalBus) _signalBus->TryFire(Signals::ProgressSignals::ServerSaveRequest{});
}

void ExploreNewContinent::UpdateTabsAfterRestart() {
    Bridge().AddToInventory("!Buildings_tab", 1, nullptr);
    Bridge().AddToInventory("!Store_tab", 1, nullptr);
    if (session) session->UpdateActiveTabs();
}

// The inventory is not cleared, and the restart count handed over goes unused in this mode.
// Without a session the gain is still granted and just the sound and windows are skipped.
void ExploreNewContinent::AddLegacyWithoutRestart() {
    const float currentRestart = Bridge().GetCountOf("!restart");
    AddLegacyResources(GetLegacyEffects(), currentRestart, false);
    if (!session) return;
    session->PlayPrestigeSound();
    session->SetPrestigeGained();
    session->MoveToQuestWindow();
    session->CheckQuestWindow();
}
