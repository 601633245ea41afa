#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::sdk {

// One achievement as the platform describes it.
struct PlatformAchievement {
    std::string Id;
    bool Completed = false;
    double PercentCompleted = 0;
};

// The achievements and leaderboards of the platform's game services. Whether
// anyone is signed in is the game services' own question (IPlatformGameServices).
// Answers come on the main thread.
class IPlatformSocialScores {
public:
    virtual ~IPlatformSocialScores() = default;
    virtual void LoadAchievements(std::function<void(std::vector<PlatformAchievement>)> callback) = 0;
    // progress: a percentage, 100 = complete.
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                std::function<void(bool success)> callback) = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> callback) = 0;
    // The platform's screen of all the game's leaderboards.
    virtual void ShowLeaderboardUI() = 0;
};

// The desktop's game services: every report is recorded and each leaderboard
// keeps its scores locally, best first.
class LocalPlatformSocialScores final : public IPlatformSocialScores {
public:
    struct ProgressReport {
        std::string AchievementId;
        double Progress = 0;
    };
    struct Score {
        int64_t Value = 0;
        std::string LeaderboardId;
    };

    void LoadAchievements(std::function<void(std::vector<PlatformAchievement>)> callback) override;
    void ReportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool success)> callback) override;
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool success)> callback) override;
    void ShowLeaderboardUI() override;

    // The platform's achievement list (ids it knows); reports of unknown ids still succeed and add one.
    void SetAchievements(std::vector<PlatformAchievement> list) { achievements = std::move(list); }
    const std::vector<PlatformAchievement>& Achievements() const { return achievements; }
    const std::vector<ProgressReport>& ProgressReports() const { return progressReports; }
    const std::vector<Score>& Scores() const { return scores; }
    // The scores of one leaderboard, highest first.
    std::vector<int64_t> Leaderboard(const std::string& leaderboardId) const;
    int LeaderboardScreensShown() const { return leaderboardScreens; }
    // The next answers fail (a platform that refuses).
    void SetFailReports(bool fail) { failReports = fail; }

private:
    std::vector<PlatformAchievement> achievements;
    std::vector<ProgressReport> progressReports;
    std::vector<Score> scores;
    int leaderboardScreens = 0;
    bool failReports = false;
};

}  // namespace engine::sdk
