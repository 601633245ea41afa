/*
 * Works out which rows a purchase opens by following rules and effects backwards through the
 * keepers. The direct search goes from a resource name to its activation rules and on to the rows
 * they gate; the indirect one first goes through the flags that the purchase's effects set. The
 * quest check is independent of both and reads the inventory.
 */
#include "economy/modifications/ModificationsSeekerService.h"

#include <cctype>
#include <unordered_set>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/rules/RulesKeeper.h"

namespace {

constexpr const char* activationMarker = "activation";

// Strips one leading "!" only, turning an owned-effect id into the purchase row's id.
std::string withoutBang(const std::string& name) { return !name.empty() && name.front() == '!' ? name.substr(1) : name; }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void appendGatedBy(const std::string& ruleId, ModificationsSeekerService::Rows& rows) {
    for (const auto& row : ModificationsKeeper::Instance().GetByRule(ruleId)) rows.push_back(row);
}

}  // namespace

ModificationsSeekerService::Rows ModificationsSeekerService::GetDirectUnlockedModifications(const std::string& name) {
    const std::string bare = withoutBang(name);
    Rows rows;
    for (const auto& rule : RulesKeeper::Instance()) {
        // Compared with the name as given, "!" included, so "house" and "!house" can give
        // different lists.
        if (!rule || rule->ResourceId != name) continue;
        // A rule named after the item itself is left out: for "!house", the id "house_activation"
        // contains "house" and is skipped. An empty name finds nothing, since each id contains the
        // empty string.
        if (!contains(rule->Id, activationMarker) || contains(rule->Id, bare)) continue;
        appendGatedBy(rule->Id, rows);
    }
    return rows;
}

ModificationsSeekerService::Rows ModificationsSeekerService::GetIndirectUnlockedModifications(const std::string& name) {
    Rows rows;
    // The effects belong to the plain purchase row, so the "!" is removed before the lookup.
    const auto purchase = ModificationsKeeper::Instance().GetById(withoutBang(name));
    if (!purchase || purchase->ActivationEffectId.empty()) return rows;

    std::vector<std::string> ruleIds;
    for (const auto& effect : EffectsKeeper::Instance().GetAllById(purchase->ActivationEffectId)) {
        if (!effect) continue;
        const std::string& target = effect->TargetId;
        // An unlock flag: "!" then a capital, set to exactly 1.
        if (!contains(target, "!") || target.size() < 2 ||
            !std::isupper(static_cast<unsigned char>(target[1])))
            continue;
        if (effect->ResultType != "Add" || effect->TargetAmount != 1.0f) continue;
        for (const auto& rule : RulesKeeper::Instance())
            if (rule && rule->ResourceId == target && contains(rule->Id, activationMarker)) ruleIds.push_back(rule->Id);
    }
    // Two effects may lead to the same rule, so this list can hold repeats; the combined search
    // removes them.
    for (const std::string& ruleId : ruleIds) appendGatedBy(ruleId, rows);
    return rows;
}

ModificationsSeekerService::Rows ModificationsSeekerService::GetTechUnlockedModifications(const std::string& name) {
    Rows rows = GetDirectUnlockedModifications(name);
    for (const auto& row : GetIndirectUnlockedModifications(name)) rows.push_back(row);
    return RemoveDublications(rows);
}

bool ModificationsSeekerService::GetClaimedQuests(const std::string& /*name*/) {
    InventoryBridge& bridge = InventoryBridge::Instance();
    for (const auto& quest : ModificationsKeeper::Instance().GetByModificationType("Quests")) {
        // A count on the "!" item means the quest is already claimed.
        if (bridge.GetCountOf("!" + quest->Id) != 0) continue;
        // This also refreshes the progress values on the quest row.
        if (!quest->CanUse()) continue;
        if (!RulesKeeper::Instance().CheckAllRules(quest->ActivationRuleId)) continue;
        return true;
    }
    return false;
}

ModificationsSeekerService::Rows ModificationsSeekerService::RemoveDublications(const Rows& list) {
    Rows unique;
    std::unordered_set<const Modification*> seen;
    // Rows are compared by address, not by id. The set only tracks what was seen, and the vector
    // keeps the order.
    for (const auto& row : list)
        if (seen.insert(row.get()).second) unique.push_back(row);
    return unique;
}
