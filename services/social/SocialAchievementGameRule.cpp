/*
 * Picks one qualifying achievement on each age change and, if the inventory count for it is 0,
 * calls the unlock listeners and then fires a full-progress report. The signals have an effect
 * only between Initialize and Dispose. Nothing here adds the achievement to the inventory, so
 * repeated checks announce it again until other code does.
 */
#include "services/social/SocialAchievementGameRule.h"

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Debug.h"
#include "framework/config/Constants.h"
#include "framework/rules/Rule.h"
#include "framework/signals/GameSignals.h"

namespace Gameplay {

SocialAchievementGameRule::SocialAchievementGameRule(engine::di::SignalBus& signalBus) : signalBus(signalBus) {}

void SocialAchievementGameRule::Initialize() {
    resetSubscription = engine::di::ScopedSignalSubscription(
        signalBus.Subscribe<GameSignals::ResetAchievementsProgress>([this] { ResetAchievements(); }));
    ageSubscription =
        engine::di::ScopedSignalSubscription(signalBus.Subscribe<GameSignals::AgeUpdated>([this] { Check(); }));
}

void SocialAchievementGameRule::Dispose() {
    resetSubscription = {};
    ageSubscription = {};
}

const std::vector<std::shared_ptr<Modification>>& SocialAchievementGameRule::Achievements() {
    // An empty list does not count as loaded, so the keeper is asked again on each call until it
    // returns rows.
    if (!achievements || achievements->empty()) {
        achievements.emplace();
        for (const auto& row :
             ModificationsKeeper::Instance().GetByModificationType(std::string(Constants::achievementType)))
            if (row) achievements->push_back(row);
    }
    return *achievements;
}

void SocialAchievementGameRule::Check() {
    std::shared_ptr<Modification> candidate;
    for (const auto& row : Achievements()) {
        const std::shared_ptr<Rule> rule = row->GetActivationRule();
        // The loop runs to the end, so the last passing row wins: if A and B pass and C fails, B
        // is chosen. A row without a rule always passes.
        if (!rule || rule->Try()) candidate = row;
    }
    if (!candidate) return;
    if (InventoryBridge::Instance().GetCountOf(candidate->Id) != 0) return;
    // Iterating over a copy lets a listener add or remove handlers without invalidating the loop.
    const auto handlers = unlockHandlers;
    for (const auto& [id, handler] : handlers) {
        if (!handler) continue;
        // One listener's exception must not stop the others or the report below.
        try {
            handler(candidate->Id);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("[SocialAchievementGameRule] an unlock listener failed: ") + e.what());
        }
    }
    signalBus.Fire(GameSignals::ReportAchievementProgress(candidate->Id, static_cast<float>(MaxProgress)));
}

void SocialAchievementGameRule::ResetAchievements() {
    InventoryBridge& inventory = InventoryBridge::Instance();
    for (const auto& row : Achievements()) {
        signalBus.Fire(GameSignals::ReportAchievementProgress(row->Id, 0.0f));
        // Back to 0, not one lower: a count below 0 would block the report for good.
        const float count = inventory.GetCountOf(row->Id);
        // Adding the negated count gives 0 from either side: 3 gets -3, and -2 gets 2.
        if (count != 0) inventory.AddToInventory(row->Id, -count, nullptr);
    }
}

uint64_t SocialAchievementGameRule::AddAchievementUnlocked(Handler handler) {
    // Ids start at 1 and are not reused after a removal.
    unlockHandlers.emplace(++lastHandlerId, std::move(handler));
    return lastHandlerId;
}

}  // namespace Gameplay
