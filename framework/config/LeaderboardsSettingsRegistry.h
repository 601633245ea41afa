#pragma once

#include "engine/reflect/TypeInfo.h"
#include "framework/config/SocialAchievementsRegistry.h"

namespace Config {

// The leaderboard rows; the same shape as the achievements.
class LeaderboardsSettingsRegistry : public SocialAchievementsRegistry {
public:
    static void Describe(engine::reflect::TypeBuilder<LeaderboardsSettingsRegistry>& type);
};

}  // namespace Config
