#pragma once

#include <functional>
#include <string>

#include "engine/di/SignalBus.h"

namespace Config {
class LeaderboardsSettingsRegistry;
}
namespace engine::sdk {
class IPlatformGameServices;
class IPlatformSocialScores;
}

namespace Services::SocialScore {

inline constexpr const char* TECH_LEADERBOARD = "leaderboard_technologies_opened";

// Reports leaderboard scores under the platform's ids and opens the platform's leaderboard screen.
class LeaderboardsHandler {
public:
    LeaderboardsHandler(Config::LeaderboardsSettingsRegistry& registry, engine::di::SignalBus& signalBus,
                        engine::sdk::IPlatformGameServices& gameServices, engine::sdk::IPlatformSocialScores& scores);

    // The reported score is progress x 100; callback (when given) gets the platform's answer.
    void ReportProgress(const std::string& inGameId, int progress, std::function<void(bool)> callback = {});
    // Empty when the registry has no row of that id.
    std::string GetSocialId(const std::string& id) const;
    void ShowLeaderboard(const std::string& inGameId);

private:
    Config::LeaderboardsSettingsRegistry& registry;
    engine::sdk::IPlatformGameServices& gameServices;
    engine::sdk::IPlatformSocialScores& scores;
    engine::di::ScopedSignalSubscription showSubscription;
};

}  // namespace Services::SocialScore
