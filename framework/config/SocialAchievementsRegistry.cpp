/*
 * Chooses the platform's id for an achievement or leaderboard, describes the rows for loading and
 * replaces them from a donor registry.
 */
#include "framework/config/SocialAchievementsRegistry.h"

#include "framework/config/PlatformConfig.h"

namespace Config {

std::string SocialScoreSettings::GetSocialScoreItemId() const {
    // The platform is a compile-time constant, currently GooglePlayGames, so a row answers with
    // its AndroidId; the other cases apply once PlatformConfig changes.
    switch (PlatformConfig::CurrentSocialPlatformType) {
        case SocialPlatform::GooglePlayGames: return AndroidId;
        case SocialPlatform::GameCenter: return IOSId;
        default: return {};
    }
}

void SocialScoreSettings::Describe(engine::reflect::TypeBuilder<SocialScoreSettings>& type) {
    type.Field("Id", &SocialScoreSettings::Id)
        .Field("AndroidId", &SocialScoreSettings::AndroidId)
        .Field("IOSId", &SocialScoreSettings::IOSId);
}

void SocialScoreDataRegistry::Describe(engine::reflect::TypeBuilder<SocialScoreDataRegistry>& type) {
    type.Field("RegistryItems", &SocialScoreDataRegistry::RegistryItems);
}

void SocialAchievementsRegistry::UpdateEnvironmentData(const SocialScoreDataRegistry& donorDataRegistry) {
    // Donor and registry share one row type, so the list is copied whole. An empty donor therefore
    // empties this registry too.
    RegistryItems = donorDataRegistry.GetItems();
}

void SocialAchievementsRegistry::Describe(engine::reflect::TypeBuilder<SocialAchievementsRegistry>& type) {
    type.Field("RegistryItems", &SocialAchievementsRegistry::RegistryItems);
}

}  // namespace Config
