#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/di/SignalBus.h"
#include "framework/session/IAchievementUnlocks.h"

class Modification;

namespace Gameplay {

// On every age change, asks for the achievement the kingdom now qualifies
// for to be reported, while the player does not own it.
class SocialAchievementGameRule final : public Session::IAchievementUnlocks {
public:
    static constexpr double MaxProgress = 100.0;

    explicit SocialAchievementGameRule(engine::di::SignalBus& signalBus);

    void Initialize();
    void Dispose();

    void Check();
    // A developer tool: every achievement reported as not started and its count back to 0.
    void ResetAchievements();

    // Session::IAchievementUnlocks: AchievementUnlocked.
    uint64_t AddAchievementUnlocked(Handler handler) override;
    void RemoveAchievementUnlocked(uint64_t id) override { unlockHandlers.erase(id); }

private:
    // The achievement rows in keeper order, read when first needed: the game
    // data may not have loaded when the container initialises the rule.
    const std::vector<std::shared_ptr<Modification>>& Achievements();

    std::optional<std::vector<std::shared_ptr<Modification>>> achievements;
    engine::di::SignalBus& signalBus;
    std::map<uint64_t, Handler> unlockHandlers;
    uint64_t lastHandlerId = 0;
    engine::di::ScopedSignalSubscription resetSubscription;
    engine::di::ScopedSignalSubscription ageSubscription;
};

}  // namespace Gameplay
