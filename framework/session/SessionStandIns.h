#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/session/IAchievementUnlocks.h"
#include "framework/session/IAges.h"
#include "framework/session/IAppAudio.h"
#include "framework/session/IHeirloomSlotService.h"
#include "framework/session/IMobileAds.h"
#include "framework/session/INavigationPanel.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/IWindowHost.h"

// Until the interface and the screens exist: these keep the little state the
// session reads back and log what a player would have seen.
namespace Session {

class StandInPopupsController : public IPopupsController {
public:
    void Initialize(engine::di::Container&) override { initialized = true; }
    // Nothing is opened: the request is logged and null returned.
    IBasePopup* Show(PopupType type) override;

    bool Initialized() const { return initialized; }
    const std::vector<PopupType>& Requested() const { return requested; }

private:
    bool initialized = false;
    std::vector<PopupType> requested;
};

// Knows the main windows by name and remembers the one shown.
class StandInWindowHost : public IWindowHost {
public:
    bool HasWindowClass(const std::string& className) const override;
    void ShowWindow(const std::string& className) override;
    std::string CurrentWindow() const override { return current; }

    // Every window ever shown, in order.
    const std::vector<std::string>& Shown() const { return shown; }

private:
    std::string current;
    std::vector<std::string> shown;
};

class StandInNavigationPanel : public INavigationPanel {
public:
    explicit StandInNavigationPanel(IWindowHost& windowHost) : windowHost(windowHost) {}
    void UpdateActiveTabs() override {}
    void Init() override {}
    // Shows the quest window through the host, as the real tab bar does.
    void MoveToQuestWindow() override;

private:
    IWindowHost& windowHost;
};

class StandInTabButtons : public ITabButtons {
public:
    std::vector<std::string>& AlreadyUnlockedTabs() override { return alreadyUnlockedTabs; }

private:
    std::vector<std::string> alreadyUnlockedTabs;
};

class StandInTopBar : public ITopBar {
public:
    void Init() override {}
};

// No age data yet: the first age, and acquisitions only when a caller raises one.
class StandInAges : public IAges {
public:
    uint64_t AddAgeChanged(AgeChangedHandler handler) override;
    void RemoveAgeChanged(uint64_t id) override { handlers.erase(id); }
    void Init() override {}
    std::string CurrentAgeId() const override { return "!stone_age"; }

    // Runs every handler with the acquired age's id.
    void RaiseAgeChanged(const std::string& modificationId);
    std::size_t HandlerCount() const { return handlers.size(); }

private:
    std::map<uint64_t, AgeChangedHandler> handlers;
    uint64_t lastId = 0;
};

class StandInAppAudio : public IAppAudio {
public:
    void SetMasterVolume(float volume) override { masterVolume = volume; }
    float MasterVolume() const { return masterVolume; }

private:
    float masterVolume = 1.0f;
};

// No achievement rule yet: unlocks come only when a caller raises one.
class StandInAchievementUnlocks : public IAchievementUnlocks {
public:
    uint64_t AddAchievementUnlocked(Handler handler) override;
    void RemoveAchievementUnlocked(uint64_t id) override { handlers.erase(id); }
    void RaiseAchievementUnlocked(const std::string& achievementId);
    std::size_t HandlerCount() const { return handlers.size(); }

private:
    std::map<uint64_t, Handler> handlers;
    uint64_t lastId = 0;
};

class StandInHeirloomSlotService : public IHeirloomSlotService {
public:
    void InitiateSlotService() override { ++initiated; }
    int Initiated() const { return initiated; }

private:
    int initiated = 0;
};

class StandInMobileAds : public IMobileAds {
public:
    void Initialize(const std::string& applicationId) override;
};

}  // namespace Session
