/*
 * Connects the game's achievement rows with the platform's achievements. Initializing asks the
 * platform for its list, works out which rows are still open and then listens for progress
 * signals. The list arrives through a callback into achievementsList, and the refresh uses
 * whatever that member holds at the time. Reports go the other way: a signal's id is looked up in
 * the registry and sent on under the platform's id.
 */
#include "services/social/AchievementsHandlers.h"

#include "engine/core/Debug.h"
#include "engine/sdk/IPlatformGameServices.h"
#include "engine/text/Format.h"
#include "framework/signals/GameSignals.h"

namespace Services::SocialScore {

namespace {

std::string Number(double value) { return engine::text::Format("{0}", value); }

}  // namespace

AbstractAchievementsHandler::AbstractAchievementsHandler(Config::SocialAchievementsRegistry& registry,
                                                         engine::di::SignalBus& signalBus,
                                                         engine::sdk::IPlatformGameServices& gameServices,
                                                         engine::sdk::IPlatformSocialScores& scores)
    : registry(registry), scores(scores), signalBus(signalBus), gameServices(gameServices) {}

// Asked anew on each call, so signing in or out during play counts from the next load or report.
bool AbstractAchievementsHandler::Authenticated() const { return gameServices.IsAuthenticated(); }

void AbstractAchievementsHandler::SubscribeToCollect() {
    // Initializing a second time keeps the existing subscription.
    if (collect.Get().Active()) return;
    collect = engine::di::ScopedSignalSubscription(signalBus.Subscribe<GameSignals::ReportAchievementProgress>(
        [this](const GameSignals::ReportAchievementProgress& signal) { ReportProgress(signal.Id, signal.Progress); }));
}

void AbstractAchievementsHandler::LoadRemoteAchievements() {
    // When not signed in, a list loaded earlier stays as it was.
    if (!Authenticated()) return;
    // The callback holds a bare this, so the handler must still exist when the platform answers.
    scores.LoadAchievements(
        [this](std::vector<engine::sdk::PlatformAchievement> loaded) { FillAchievementsList(loaded); });
}

// Each answer replaces the previous list instead of merging with it, and an empty answer clears
// it.
void AbstractAchievementsHandler::FillAchievementsList(const std::vector<engine::sdk::PlatformAchievement>& loaded) {
    if (loaded.empty()) {
        LogInfo("FillAchievementsList() -> No achievements was loaded");
        achievementsList.clear();
        return;
    }
    achievementsList = loaded;
    LogInfo(engine::text::Format("FillAchievementsList() -> Loaded {0} achievements", loaded.size()));
    for (const auto& achievement : loaded) {
        LogInfo(engine::text::Format("Achievement {0} completed:{1}", achievement.Id,
                                     achievement.Completed ? "True" : "False") +
                " progress:" + Number(achievement.PercentCompleted));
    }
}

// An empty list means nothing is known about the player's achievements, so all rows count as
// available. Otherwise a row needs an unfinished match: of three rows, one completed, one open and
// one unknown to the platform, only the open one stays.
void AbstractAchievementsHandler::RefreshAvailableAchievements() {
    availableAchievements.clear();
    if (achievementsList.empty()) {
        LogInfo("RefreshAvailableAchievements() -> No achievements was loaded");
        availableAchievements = registry.GetItems();
        return;
    }
    for (const auto& row : registry.GetItems()) {
        const std::string platformId = row.GetSocialScoreItemId();
        for (const auto& achievement : achievementsList) {
            if (achievement.Id == platformId && !achievement.Completed) {
                availableAchievements.push_back(row);
                // Stops at the first match, so a platform id listed twice does not add the row
                // twice.
                break;
            }
        }
    }
    LogInfo("RefreshAvailableAchievements() -> Available achievements " +
            engine::text::Format("count is {0}", availableAchievements.size()));
}

// Looks through the whole registry, not availableAchievements, so progress on a completed
// achievement is still sent. The progress value is passed on unchanged.
void AbstractAchievementsHandler::ReportProgress(const std::string& achievementId, double progress) {
    const Config::SocialScoreSettings* row = nullptr;
    for (const auto& item : registry.GetItems()) {
        if (item.Id == achievementId) {
            row = &item;
            break;
        }
    }
    // An id without a row is dropped without a log line.
    if (!row) return;
    const std::string platformId = row->GetSocialScoreItemId();
    LogInfo("ReportProgress() -> Try to report achievement " + platformId + " with progress " + Number(progress));
    if (!Authenticated()) {
        LogInfo("ReportProgress() -> Social network is not Active!");
        return;
    }
    // The id and progress are captured by value because the answer may come after this call has
    // returned.
    scores.ReportProgress(platformId, progress,
                          [this, platformId, progress](bool result) { ReportCallback(platformId, progress, result); });
}

// The outcome is only logged; a failed report is not sent again from here.
void AbstractAchievementsHandler::ReportCallback(const std::string& id, double progress, bool result) {
    LogInfo("Achievement " + id + " with progress " + Number(progress) + " report is " + (result ? "True" : "False"));
}

void AbstractAchievementsHandler::LogInfo(const std::string& text) const {
    engine::Debug::Log(std::string("[") + ClassName() + "] -> " + text);
}

// Loading comes first so that a platform answering at once is already reflected in the refresh. If
// nothing has been loaded by then, all rows start out as available.
void PlayMarketAchievementsHandler::InitializeAchievements() {
    LoadRemoteAchievements();
    RefreshAvailableAchievements();
    SubscribeToCollect();
}

void StandAloneAchievementsHandler::InitializeAchievements() {
    LoadRemoteAchievements();
    RefreshAvailableAchievements();
    SubscribeToCollect();
}

// Ignores both arguments and calls no platform function, so an id missing from the registry logs
// the same line as a known one.
void StandAloneAchievementsHandler::ReportProgress(const std::string&, double) {
    LogInfo("ReportProgress() -> Achievement was successfully posted in offline standalone mode!");
}

}  // namespace Services::SocialScore
