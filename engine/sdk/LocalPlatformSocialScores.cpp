/*
 * Keeps achievements and scores in memory. Reports change the state during the call and post their
 * outcome; with failReports set they store nothing and post false.
 */
#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Threads.h"
#include "engine/sdk/IPlatformSocialScores.h"

namespace engine::sdk {

void LocalPlatformSocialScores::LoadAchievements(std::function<void(std::vector<PlatformAchievement>)> callback) {
    if (!callback) return;
    // The list is copied now, so progress reported before the callback runs is not in it.
    MainThread::Post([callback = std::move(callback), list = achievements] { callback(list); });
}

void LocalPlatformSocialScores::ReportProgress(const std::string& achievementId, double progress,
                                               std::function<void(bool success)> callback) {
    const bool success = !failReports;
    if (success) {
        // Grows with every successful report, while achievements holds the latest progress for
        // each id.
        progressReports.push_back({achievementId, progress});
        auto it = std::find_if(achievements.begin(), achievements.end(),
                               [&](const PlatformAchievement& a) { return a.Id == achievementId; });
        // An unknown id gets a new entry at the end; insert returns its position, so both cases
        // continue alike below.
        if (it == achievements.end()) it = achievements.insert(achievements.end(), PlatformAchievement{achievementId});
        it->PercentCompleted = progress;
        // 99.5 leaves the achievement open, 100 completes it.
        it->Completed = progress >= 100;
    }
    if (!callback) return;
    MainThread::Post([callback = std::move(callback), success] { callback(success); });
}

void LocalPlatformSocialScores::ReportScore(int64_t score, const std::string& leaderboardId,
                                            std::function<void(bool success)> callback) {
    const bool success = !failReports;
    if (success) scores.push_back({score, leaderboardId});
    if (!callback) return;
    MainThread::Post([callback = std::move(callback), success] { callback(success); });
}

void LocalPlatformSocialScores::ShowLeaderboardUI() {
    ++leaderboardScreens;
    Debug::Log("[GameServices] the leaderboards screen is not available on this desktop");
}

std::vector<int64_t> LocalPlatformSocialScores::Leaderboard(const std::string& leaderboardId) const {
    std::vector<int64_t> board;
    for (const Score& score : scores)
        if (score.LeaderboardId == leaderboardId) board.push_back(score.Value);
    // Highest first, with equal scores kept: 30, 50, 30 gives 50, 30, 30.
    std::sort(board.begin(), board.end(), std::greater<>());
    return board;
}

}  // namespace engine::sdk
