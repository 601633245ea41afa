/*
 * Translates in-game leaderboard ids into platform ids and passes scores and show requests on to
 * the platform. Scores come in through ReportProgress, while show requests come from a signal or a
 * direct call. Both paths stop with a log line while the player is not authenticated.
 */
#include "services/social/LeaderboardsHandler.h"

#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/sdk/IPlatformGameServices.h"
#include "engine/sdk/IPlatformSocialScores.h"
#include "framework/config/LeaderboardsSettingsRegistry.h"
#include "framework/signals/GameSignals.h"

namespace Services::SocialScore {

LeaderboardsHandler::LeaderboardsHandler(Config::LeaderboardsSettingsRegistry& registry,
                                         engine::di::SignalBus& signalBus,
                                         engine::sdk::IPlatformGameServices& gameServices,
                                         engine::sdk::IPlatformSocialScores& scores)
    : registry(registry), gameServices(gameServices), scores(scores) {
    // The lambda captures this, so the subscription is a member and ends with the handler.
    showSubscription = engine::di::ScopedSignalSubscription(signalBus.Subscribe<GameSignals::ShowLeaderboard>(
        [this](const GameSignals::ShowLeaderboard& signal) { ShowLeaderboard(signal.Id); }));
}

std::string LeaderboardsHandler::GetSocialId(const std::string& id) const {
    // The first matching row wins if an id appears twice.
    for (const auto& row : registry.GetItems())
        if (row.Id == id) return row.GetSocialScoreItemId();
    return {};
}

void LeaderboardsHandler::ReportProgress(const std::string& inGameId, int progress, std::function<void(bool)> callback) {
    // The callback runs only when the platform answers, so a caller must not wait for it after a
    // signed-out or unknown-id return.
    if (!gameServices.IsAuthenticated()) {
        engine::Debug::Log("Social service is not authorized!");
        return;
    }
    // The product in 32 bits, as the score has always been computed.
    const int32_t score = static_cast<int32_t>(static_cast<uint32_t>(progress) * 100u);
    const std::string socialId = GetSocialId(inGameId);
    engine::Debug::Log("[LeaderboardsHandler] Reporting score " + std::to_string(score) + " on leaderboard " + socialId);
    // Empty means that no row matched or that the row gave no platform id; neither may be sent.
    if (socialId.empty()) {
        engine::Debug::Log("[LeaderboardsHandler] leaderboard ID not found: " + inGameId);
        return;
    }
    // A progress of 42 is sent as 4200; the widening to 64 bits comes after the product is made.
    scores.ReportScore(static_cast<int64_t>(score), socialId, [callback = std::move(callback)](bool success) {
        engine::Debug::Log(success ? "Reported score successfully" : "Failed to report score");
        if (callback) callback(success);
    });
}

void LeaderboardsHandler::ShowLeaderboard(const std::string& inGameId) {
    if (!gameServices.IsAuthenticated()) {
        engine::Debug::Log("Social service is not authorized!");
        return;
    }
    // The id serves only this log line, as the call below takes none.
    engine::Debug::Log("Show leaderboard for: " + GetSocialId(inGameId));
    scores.ShowLeaderboardUI();
}

}  // namespace Services::SocialScore
