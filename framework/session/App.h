/*
 * Declares the session controller's start-up steps, event handlers and state. Services come in
 * through Construct and are kept as pointers that start null, so nothing that needs a service can
 * run before injection. Start-up is split into many steps, and bool flags, all false at first,
 * record which of them have happened. Listener ids and subscription objects are kept as members so
 * that the handlers can be detached later. A failed data load is kept as text, and that text alone
 * decides what GameDataFailed answers.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/rx/Subscription.h"
#include "framework/keepers/KeeperEvent.h"
#include "framework/services/IOverlayControl.h"
#include "framework/services/ITutorial.h"
#include "framework/services/IWhiteOutCanvas.h"
#include "framework/session/IAchievementUnlocks.h"
#include "framework/session/IAges.h"
#include "framework/session/IAppAudio.h"
#include "framework/session/IHeirloomSlotService.h"
#include "framework/session/IMobileAds.h"
#include "engine/sdk/IDeepLinks.h"
#include "framework/session/IModificationBoosts.h"
#include "framework/session/INavigationPanel.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/IServerSync.h"
#include "framework/session/ISessionEvents.h"
#include "framework/session/ISessionInventory.h"
#include "framework/session/ISessionProduction.h"
#include "framework/session/ISessionProfile.h"
#include "framework/session/IWindowHost.h"
#include "framework/singletons/TesselSingleton.h"

namespace engine {
class WebRequest;
}
namespace engine::di {
class Container;
class SignalBus;
}  // namespace engine::di
namespace Network::Events {
class GameEvent;
}
class Timer;


// The game scene's session controller: turns the injected scene into a running
// game (tables, profile, inventory, production on the clock, tabs, ages,
// tutorial), then handles pause, resume, quit and the per-frame work.
// Main thread only.
class App final : public TesselSingleton<App> {
public:
    using CallbackList = KeeperEvent<>;

    // Result codes of the server sync.
    static constexpr int SyncWithServer_NotAutorized = 0;
    // Codes above 0 concern remote progress, 0 means not signed in, and negative codes mean that
    // no remote progress was obtained.
    static constexpr int SyncWithServer_RemoteProgressLoaded = 1;
    static constexpr int SyncWithServer_TryLoadFromServer = 2;
    static constexpr int SyncWithServer_ProgressNotFoundInCloud = -1;
    static constexpr int SyncWithServer_CantCommunicateWithServer = -2;

    static constexpr float BoostIntervalSeconds = 60.0f;
    // Counted in frames, so the real delay follows the frame rate: 5 frames last about 83 ms at 60
    // fps and about 167 ms at 30 fps.
    static constexpr int OverlayDelayFrames = 5;

    // The quest window registers on these while it is shown.
    CallbackList AgeChangedAction;
    CallbackList AgeChangedAfterPrestigeAction;
    CallbackList CheckQuestWindow;
    CallbackList CleanQuestSetters;

    std::string FirstSync;
    // Text, not a bool: the profile reports "TRUE" when a stored local profile was read, so
    // compare it as a string.
    std::string LocalProgressLoaded;
    bool IsProgressInit = false;
    bool IsPreLateInit = false;
    // The line breaks are part of the layout. The two literals are joined with nothing between
    // them, so the space after EXISTING must stay or the words run together.
    std::string CLOUD_DATA_LOST_MESSAGE =
        "WE COULD NOT FIND\nANY CLOUD SAVE DATA\nASSOCIATED WITH THIS\nGOOGLE PLAY ACCOUNT.\n\nCREATE TO SAVE EXISTING "
        "DATA \nPLEASE TAP THE UPLOAD\nPROGRESS BUTTON.";
    std::string LOST_CONNECTION_MESSAGE =
        "CANNOT COMMUNICATE\nWITH SERVER.\n\nPLEASE ENSURE THAT YOU\nARE CONNECTED TO\nTHE INTERNET.";
    // The publisher's ads application id; a setting of the scene.
    std::string AdsApplicationId;

    App();
    ~App() override;

    // Services are taken by reference, so each must exist when this is called and must outlive its
    // use here. Only deepLinks may be left out; it then arrives as an empty list.
    void Construct(engine::di::SignalBus& signalBus, View::IWhiteOutCanvas& whiteOutCanvas,
                   Session::ISessionProfile& profile, Session::ISessionInventory& inventory,
                   Session::ISessionProduction& production, Session::IServerSync& serverSync,
                   Session::IModificationBoosts& boosts, Session::ISessionEvents& events, Session::IAges& ages,
                   Session::IPopupsController& popups, Session::IWindowHost& windowHost,
                   Session::INavigationPanel& navigationPanel, Session::ITabButtons& tabButtons,
                   Session::ITopBar& topBar, Session::IAppAudio& audio, Session::IMobileAds& mobileAds,
                   Session::IAchievementUnlocks& achievements, Session::IHeirloomSlotService& heirloomSlots,
                   Services::ITutorial& tutorial, Services::IOverlayControl& overlayControl,
                   engine::di::Container& container, std::vector<engine::sdk::IDeepLinks*> deepLinks = {});

    bool IsNetworkPlayMode() const { return isNetworkPlayMode; }
    // Null until a bus has been injected; callers that may run earlier must check.
    engine::di::SignalBus* GetSignalBus() const { return _signalBus; }

    // Start-up steps.
    void ResourceKeeperLoad(const std::string& json);
    void OnModelInit();
    void PreLateInit();
    void LateInit();
    void LateInit_PrepareAfterLoadData();
    // GetProgressFromServer answers through a callback, so the code returned here cannot be relied
    // on to hold the outcome of a download still under way.
    int SyncWithServer();
    void CreateDefaultProgress();
    void VeryLateInit();
    void InitAfterDownloadProgress();
    // Takes one of the SyncWithServer_ codes. Passing an int is all that separates this from the
    // overload without arguments.
    void InitAfterDownloadProgress(int syncWithServer_Result);
    void PrepareInventory();
    void AddAlreadyUnlockedTabs();
    void AddTab(const std::string& id);
    void AdditionalInits();
    void WriteFirstPlayersData();
    bool IsFirstLaunch() const;
    void PluginsInit();
    void CheckMonthPurchases();
    // A second name for the same check; a change to CheckMonthPurchases changes both.
    void CheckPurchases() { CheckMonthPurchases(); }
    void AddMasterTechUnlockCounters();
    void CheckInventoryBoosts();
    void ShowPopupWithMessage(Session::PopupType type, const std::string& message);

    // The running session.
    static void TryStartTutorial(const std::function<void()>& callback);
    void InitTutorial();
    void HideOverLayCheckTutorial();
    void InstanceOnTutorialStepStarted(const Services::ITutorialStep* step);
    void InstanceOnStageFinished(const Services::ITutorialStep* step);
    // Has the signature of IAges::AgeChangedHandler, so it receives the id of the acquired age.
    void AgeChanged(const std::string& modificationId);
    void AchievementUnlocked(const std::string& achievementId);
    void InstanceOnAdAvailable();
    static void TryToAcquireAge();
    static void AcquireAgeReward();

    // Set when the game data or the icon table could not be loaded: start-up
    // then stops here, and the player is told.
    bool GameDataFailed() const { return !gameDataError.empty(); }
    // Empty means no failure. GameDataFailed tests only this text, so a failure recorded with an
    // empty message would count as success.
    const std::string& GameDataError() const { return gameDataError; }

    void LogInfo(const std::string& text) const;
    void DebugInfo(const std::string& text) const { LogInfo(text); }

    // Every "[App] -> " line's text this run, in order; what start-up did.
    const std::vector<std::string>& Road() const { return road; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void LateAwake();
    void StartGameResourceLoad();
    engine::Routine LoadGameResources(std::string path);
    void OnGameDataFailed(const std::string& error);
    void OnSyncResult(bool success);
    // Takes its own copy of the id, so the routine does not depend on the caller's string staying
    // alive.
    engine::Routine ShowOverlay(std::string stepId);
    std::string DeviceId();
    void SendEvent(const std::shared_ptr<Network::Events::GameEvent>& event, bool immediate = false);
    float RestartCount();
    Timer& timer();

    // Injection and the scene's start are tracked apart, so neither can be inferred from the
    // other.
    bool constructed = false;
    bool sceneStarted = false;
    bool _modelInit = false;
    bool resourcekeepersLoaded = false;
    bool isNetworkPlayMode = false;
    // Production's Init subscribes to the timer and its interface has no way to unsubscribe, so a
    // repeated call could run the step twice per tick.
    bool productionHooked = false;
    bool ageHandlerAdded = false;
    bool tutorialHandlersAdded = false;
    // Recursive, so a thread that already holds it can lock again without deadlock. It does not
    // stop that thread from entering the guarded step twice; that takes a flag.
    std::recursive_mutex preLateInitLock;
    std::string gameDataError;
    std::string deviceId;
    // Mutable because LogInfo is const. Road returns a reference to this list, so iterators into
    // it may be invalidated when a line is added.
    mutable std::vector<std::string> road;

    engine::di::SignalBus* _signalBus = nullptr;
    View::IWhiteOutCanvas* _whiteOutCanvas = nullptr;
    Session::ISessionProfile* profile = nullptr;
    Session::ISessionInventory* inventory = nullptr;
    Session::ISessionProduction* production = nullptr;
    Session::IServerSync* serverSync = nullptr;
    Session::IModificationBoosts* boosts = nullptr;
    Session::ISessionEvents* events = nullptr;
    Session::IAges* ages = nullptr;
    Session::IPopupsController* popups = nullptr;
    Session::IWindowHost* windowHost = nullptr;
    Session::INavigationPanel* navigationPanel = nullptr;
    Session::ITabButtons* tabButtons = nullptr;
    Session::ITopBar* topBar = nullptr;
    Session::IAppAudio* audio = nullptr;
    Session::IMobileAds* mobileAds = nullptr;
    Session::IAchievementUnlocks* achievements = nullptr;
    Session::IHeirloomSlotService* heirloomSlots = nullptr;
    Services::ITutorial* tutorial = nullptr;
    Services::IOverlayControl* overlayControl = nullptr;

    CallbackList::ListenerId modelInitedListener = 0;
    // One pointer, although Construct takes a list; it is null unless a source was supplied.
    engine::sdk::IDeepLinks* deepLinks = nullptr;
    uint64_t deepLinkListener = 0;
    CallbackList::ListenerId modelFailedListener = 0;
    uint64_t ageListener = 0;
    uint64_t achievementListener = 0;
    engine::Subscription stepStarted;
    engine::Subscription stageFinished;
    engine::Subscription boostInterval;
};
