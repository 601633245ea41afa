#pragma once

#include <cstdint>

#include "framework/config/IAPSettingsRegistry.h"

namespace Config {

enum class SocialPlatform : int32_t { GooglePlayGames = 0, GameCenter = 1, Generic = 2 };

// Which store and game services the build talks to; fixed per build.
class PlatformConfig {
public:
    static constexpr Data::IAPSettings::MarketType CurrentMarketType = Data::IAPSettings::MarketType::android;
    static constexpr SocialPlatform CurrentSocialPlatformType = SocialPlatform::GooglePlayGames;
};

}  // namespace Config
