/*
 * Prices and carries out the trade of owned leaders back into titles. DoRespec takes its price
 * from GetDiamondsCost, pays it, snapshots the owned leader items, then walks that snapshot twice:
 * once to swap items for titles, once to withdraw their bonuses. No state is held here; the respec
 * count that drives the price is itself an inventory item.
 */
#include "economy/leaders/Leaders.h"

#include <cmath>
#include <utility>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Debug.h"
#include "engine/text/NumberFormatter.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectResult.h"
#include "framework/effects/EffectsKeeper.h"

namespace {

constexpr const char* leaderType = "Leader";
constexpr const char* leaderGettedType = "LeaderGetted";
constexpr const char* diamondRes = "diamond";

InventoryBridge& bridge() { return InventoryBridge::Instance(); }

std::string number(float value) { return engine::text::ToString(value); }

}  // namespace

bool Leaders::NeedProcessThisObject(Modification& row) {
    return row.ModificationType == leaderType && row.CanActivate();
}

// The id is looked up as given, so callers pass the owned item's id with its "!", as in Khrysos.
bool Leaders::HasLeader(const std::string& id) {
    const auto item = bridge().GetById(id);
    return item && item->Count.Value() >= 1;
}

// Two respecs already counted give 1.7^3 = 4.913, times 5 = 24.565, so 24 diamonds.
int Leaders::GetDiamondsCost() {
    const float respecs = bridge().GetCountOf(std::string(reespecRes));
    const float power = std::pow(1.7f, respecs + 1.0f);
    return static_cast<int>(std::floor(power * 5.0f));
}

bool Leaders::DoRespec(IRespecReports* reports) {
    const int price = GetDiamondsCost();
    const auto spend = Effect::CreateSpentResource(diamondRes, static_cast<float>(price));
    // Payment comes before any other change, so a refused payment leaves leaders, titles and
    // bonuses as they were.
    if (!EffectsKeeper::Instance().TryUseEffect(spend, true)) return false;

    // Ids and counts are copied first because the loops below change the inventory, which must not
    // happen while it is being iterated, and the second loop still needs the counts after the
    // items are subtracted.
    std::vector<std::pair<std::string, float>> owned;
    for (const auto& item : bridge()) {
        if (!item) continue;
        const auto row = ModificationsKeeper::Instance().GetById(item->Id);
        if (!row || row->ModificationType != leaderGettedType) continue;
        const float count = item->Count.Value();
        engine::Debug::Log("[LeadersWindow] Respec function() Resource ID: " + item->Id + ", Count: " + number(count) +
                           " ");
        owned.emplace_back(item->Id, count);
    }

    for (const auto& [id, count] : owned) {
        bridge().AddToInventory(std::string(titlesRes), count, nullptr);
        bridge().Subtract(id, count);
    }
    // What the owned leaders gave, from their own rows: a record kept as
    // leaders were shown or bought would count failed buys and survive a
    // legacy reset.
    for (const auto& [id, count] : owned) {
        if (count <= 0) continue;
        // The owned item's id leads to its "Leader" row by dropping the "!": "!khrysos" becomes
        // "khrysos".
        const auto leader = ModificationsKeeper::Instance().GetById(id.substr(id.starts_with("!") ? 1 : 0));
        if (!leader || leader->ModificationType != leaderType) continue;
        for (const auto& effect : EffectsKeeper::Instance().GetAllById(leader->ActivationEffectId)) {
            if (!effect) continue;
            const EffectResult given(*effect);
            if (given.Failed()) continue;
            // Bonuses scale with the number owned: an Add of 50 with 3 owned takes back 150.
            const float amount = given.Add * count;
            if (effect->TargetAttribute == "MaxCount") {
                engine::Debug::Log("[LeadersWindow] Max count before bonus removing: " +
                                   number(bridge().GetMaxCountOf(effect->TargetId)));
                engine::Debug::Log("[LeadersWindow] Max count changing value: " + number(-amount));
                bridge().DefaultAddMaxCount(effect->TargetId, -amount, false);
                engine::Debug::Log("[LeadersWindow] Max count after bonus removing: " +
                                   number(bridge().GetMaxCountOf(effect->TargetId)));
            } else if (effect->BonusToResource == "TRUE") {
                bridge().Subtract(effect->TargetId, amount);
            }
        }
    }

    bridge().AddToInventory(std::string(reespecRes), 1, nullptr);
    // Raising the maximum too leaves room for the next respec's add, which the clamp at the
    // maximum could otherwise swallow, holding the price still.
    bridge().DefaultAddMaxCount(std::string(reespecRes), 1, false);
    if (reports) reports->RecordRespec(static_cast<float>(price));
    bridge().ClearLeaderDictionary();
    bridge().ClearLeaderMaxCountDictionary();
    return true;
}
