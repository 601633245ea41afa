/*
 * Keeps the short list of open quests and carries out a claim. A refresh filters the rows, sorts
 * them by their place in QuestsKeeper, updates the entries already shown and fills the free places
 * from the rest. A claim finds its entry by id, runs the quest's effect and drops the entry
 * whether or not it paid. What counts as claimed is read from the inventory, so it does not depend
 * on the entries held here.
 */
#include "economy/quests/QuestList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/quests/QuestsKeeper.h"
#include "engine/core/Debug.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"

namespace {

constexpr const char* questsType = "Quests";

// Sort key of a quest. Minus infinity as the default puts a quest without a row below every finite
// priority.
struct Place {
    float Priority = -std::numeric_limits<float>::infinity();
    std::string Number;
};

// The row is found by the quest's own id; the ModificationId of the row plays no part.
Place placeOf(const Modification& quest) {
    Place place;
    if (auto row = QuestsKeeper::Instance().GetById(quest.Id)) {
        place.Priority = row->Priority;
        place.Number = row->QuestNumber;
    }
    return place;
}

}  // namespace

bool QuestList::NeedProcessThisObject(Modification& row) {
    return row.ModificationType == questsType && row.CanActivate();
}

// Numbers compare as text, so at equal priority "9" comes before "10". Quests equal in both keep
// the order they came in, because the sort is stable.
void QuestList::PostprocessFoundItems(std::vector<std::shared_ptr<Modification>>& items) {
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        const Place pa = placeOf(*a);
        const Place pb = placeOf(*b);
        if (pa.Priority != pb.Priority) return pa.Priority > pb.Priority;
        return pa.Number > pb.Number;
    });
}

bool QuestList::IsClaimed(const Modification& quest) {
    return InventoryBridge::Instance().GetCountOf("!" + quest.Id) > 0;
}

bool QuestList::RewardOf(const Modification& quest, std::string& resourceId, float& amount) {
    for (const auto& effect : EffectsKeeper::Instance().GetAllById(quest.ActivationEffectId)) {
        // The first effect that passes both tests decides. When none does, resourceId and amount
        // stay as the caller set them.
        if (!effect || effect->ResultType != "Add" || effect->TargetAmount <= 0) continue;
        if (effect->TargetAttribute != "Count" || effect->TargetId.starts_with("!")) continue;
        resourceId = effect->TargetId;
        amount = effect->TargetAmount;
        return true;
    }
    return false;
}

bool QuestList::ShowBuildingsTab() {
    InventoryBridge& bridge = InventoryBridge::Instance();
    if (bridge.GetCountOf("tutorial_start") != 0) return false;
    bridge.AddToInventory("!Buildings_tab", 1, nullptr);
    bridge.AddToInventory("quests_start", 0, nullptr);
    return true;
}

void QuestList::Show(Entry& entry) { entry.IsReadyToUse = entry.Quest->CanUse(); }

void QuestList::ProcessQueryResult(const std::vector<std::shared_ptr<Modification>>& result) {
    std::vector<std::shared_ptr<Modification>> items;
    for (const auto& row : result)
        if (row && NeedProcessThisObject(*row)) items.push_back(row);
    PostprocessFoundItems(items);

    // Entries already shown come first and keep their order, even if a new quest has a higher
    // priority. Each takes over the row object from the result.
    std::vector<Entry> kept;
    for (Entry& entry : entries) {
        auto same = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item->Id == entry.Quest->Id; });
        if (same == items.end()) continue;
        entry.Quest = *same;
        Show(entry);
        kept.push_back(entry);
        // Taking the match out leaves only quests not yet listed, so the loop below cannot list
        // one twice.
        items.erase(same);
    }
    const size_t removed = entries.size() - kept.size();
    entries = std::move(kept);
    if (removed > 0)
        engine::Debug::Log("<color=#ff00ff>Remove: (" + std::to_string(entries.size()) + ") </color>");

    for (const auto& item : items) {
        // With three entries kept and four new unclaimed quests, the first two in sort order are
        // added. Claimed ones are skipped without using up a place.
        if (entries.size() >= static_cast<size_t>(MaxQuests)) break;
        if (IsClaimed(*item)) continue;
        Entry entry{item, false};
        Show(entry);
        entries.push_back(std::move(entry));
    }
}

void QuestList::Refresh() { ProcessQueryResult(ModificationsKeeper::Instance().GetByModificationType(questsType)); }

bool QuestList::ClaimButtonPressed(const std::string& questId, IQuestFeedback* feedback) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.Quest->Id == questId; });
    if (it == entries.end() || !it->IsReadyToUse) return false;
    // This holds its own reference, as the quest is still needed after its effect has run and is
    // then matched by pointer.
    const std::shared_ptr<Modification> quest = it->Quest;
    if (feedback) feedback->PlayClickSound();
    const bool paid = quest->TryDoEffect(false);
    if (paid && feedback) {
        std::string resourceId;
        float amount = 0;
        // The icon count is cut to a whole number and capped at 20: 350 gives 20, 7.9 gives 7 and
        // 0.5 gives 0.
        if (RewardOf(*quest, resourceId, amount))
            feedback->FlyRewardIcons(resourceId, static_cast<int>(std::min(20.0f, amount)));
        feedback->SendQuestCollected(quest->Id);
    }
    if (paid) engine::Debug::Log("Quest.BuySuccess.");
    entries.erase(std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.Quest == quest; }));
    return paid;
}
