/*
 * Describes the leaderboards registry through its base, as it adds no fields itself.
 */
#include "framework/config/LeaderboardsSettingsRegistry.h"

namespace Config {

void LeaderboardsSettingsRegistry::Describe(engine::reflect::TypeBuilder<LeaderboardsSettingsRegistry>& type) {
    type.Base<SocialAchievementsRegistry>();
}

}  // namespace Config
