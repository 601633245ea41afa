#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/EnvironmentRegistryListBase.h"
#include "framework/config/IRegistryData.h"
#include "framework/config/RegistryListBase.h"

namespace Config {

// One achievement or leaderboard: the game's id and the platforms' ids.
class SocialScoreSettings : public IRegistryData {
public:
    std::string Id;
    std::string AndroidId;
    std::string IOSId;
    // The id for the platform this build runs on; empty for a generic one.
    std::string GetSocialScoreItemId() const;
    std::string GetId() const override { return Id; }
    static void Describe(engine::reflect::TypeBuilder<SocialScoreSettings>& type);
};

// The donor of the social registries. Not named by the game; its rows have
// the same shape as the registry's own.
class SocialScoreDataRegistry : public RegistryListBase<SocialScoreSettings> {
public:
    static void Describe(engine::reflect::TypeBuilder<SocialScoreDataRegistry>& type);
};

class SocialAchievementsRegistry : public EnvironmentRegistryListBase<SocialScoreDataRegistry, SocialScoreSettings> {
public:
    void UpdateEnvironmentData(const SocialScoreDataRegistry& donorDataRegistry) override;
    static void Describe(engine::reflect::TypeBuilder<SocialAchievementsRegistry>& type);
};

}  // namespace Config
