/*
 * Lets the session hear of unlocked achievements: adding a handler returns an id, and that id
 * later removes the handler.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Session {

// The social achievement rule's unlock callbacks.
class IAchievementUnlocks {
public:
    using Handler = std::function<void(const std::string& achievementId)>;
    virtual ~IAchievementUnlocks() = default;
    virtual uint64_t AddAchievementUnlocked(Handler handler) = 0;
    virtual void RemoveAchievementUnlocked(uint64_t id) = 0;
};

}  // namespace Session
