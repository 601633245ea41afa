/*
 * Splits achievement reporting between an abstract base, which keeps the registry, the platform
 * interfaces and two lists, and two final handlers that supply the sign-in step and a class name.
 * The Play Market handler keeps the base ReportProgress, while the stand-alone one replaces it.
 * Both inherit the base constructor, so they are built from the same four references and can stand
 * in for each other behind IAchievementsHandler.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/di/SignalBus.h"
#include "engine/sdk/IPlatformSocialScores.h"
#include "framework/config/SocialAchievementsRegistry.h"
#include "framework/services/IAchievementsHandler.h"

namespace engine::sdk {
// A forward declaration is enough because this header only keeps a reference; code that calls the
// interface needs its full definition.
class IPlatformGameServices;
}

namespace Services::SocialScore {

// Reports the game's achievements to the platform under the platform's ids,
// once the player is signed in to the game services.
class AbstractAchievementsHandler : public Authentication::IAchievementsHandler {
public:
    static constexpr double MaxProgress = 100.0;

    // The handler stores all four arguments as references and owns none of them, so each must
    // outlive it.
    AbstractAchievementsHandler(Config::SocialAchievementsRegistry& registry, engine::di::SignalBus& signalBus,
                                engine::sdk::IPlatformGameServices& gameServices,
                                engine::sdk::IPlatformSocialScores& scores);
    ~AbstractAchievementsHandler() override = default;

    // After each successful sign-in.
    void InitializeAchievements() override = 0;
    virtual void ReportProgress(const std::string& achievementId, double progress);

    void SubscribeToCollect();
    void RefreshAvailableAchievements();
    void LoadRemoteAchievements();
    void FillAchievementsList(const std::vector<engine::sdk::PlatformAchievement>& achievements);
    void ReportCallback(const std::string& id, double progress, bool result);

    // Refers to the handler's own list, so a caller that needs the rows beyond the handler's life
    // must copy them.
    const std::vector<engine::sdk::PlatformAchievement>& Achievements() const { return achievementsList; }
    const std::vector<Config::SocialScoreSettings>& AvailableAchievements() const { return availableAchievements; }

protected:
    void LogInfo(const std::string& text) const;
    // Pure virtual, so it must not be called while the base constructor or destructor runs, when
    // no derived override is in place.
    virtual const char* ClassName() const = 0;
    bool Authenticated() const;

    Config::SocialAchievementsRegistry& registry;
    engine::sdk::IPlatformSocialScores& scores;

private:
    std::vector<engine::sdk::PlatformAchievement> achievementsList;
    std::vector<Config::SocialScoreSettings> availableAchievements;
    engine::di::SignalBus& signalBus;
    engine::sdk::IPlatformGameServices& gameServices;
    // One subscription for the life of the handler, however often the player signs in.
    engine::di::ScopedSignalSubscription collect;
};

class PlayMarketAchievementsHandler final : public AbstractAchievementsHandler {
public:
    using AbstractAchievementsHandler::AbstractAchievementsHandler;
    void InitializeAchievements() override;

protected:
    const char* ClassName() const override { return "Services.SocialScore.PlayMarketAchievementsHandler"; }
};

// Offline builds: reports are only logged.
class StandAloneAchievementsHandler final : public AbstractAchievementsHandler {
public:
    using AbstractAchievementsHandler::AbstractAchievementsHandler;
    void InitializeAchievements() override;
    void ReportProgress(const std::string& achievementId, double progress) override;

protected:
    const char* ClassName() const override { return "Services.SocialScore.StandAloneAchievementsHandler"; }
};

}  // namespace Services::SocialScore
