/*
 * Drives the game from injection to a running session. Construct starts two loads, the model's
 * keepers and the icon table, and PreLateInit lets LateInit run once both are in. LateInit reads
 * the local progress; when that fails it asks the server, or starts new progress if the player is
 * not authorized. The paths meet in VeryLateInit, which finishes start-up. The preparation step
 * can run twice in one start, so its hooks are guarded by flags. Afterwards the class reacts to
 * frames, ticks, ages, tutorial steps, pause and quit.
 */
#include "framework/session/App.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/net/WebRequest.h"
#include "engine/rx/Rx.h"
#include "engine/sdk/DeviceInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/DateTimeFormatter.h"
#include "engine/text/NumberFormatter.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/services/Cheats.h"
#include "framework/services/IOverlayControl.h"
#include "framework/services/ITutorial.h"
#include "framework/services/IWhiteOutCanvas.h"
#include "framework/services/Tracking.h"
#include "framework/session/IAges.h"
#include "framework/session/IAppAudio.h"
#include "framework/session/IModificationBoosts.h"
#include "framework/session/INavigationPanel.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/IServerSync.h"
#include "framework/session/ISessionEvents.h"
#include "framework/session/ISessionInventory.h"
#include "framework/session/ISessionProduction.h"
#include "framework/session/ISessionProfile.h"
#include "framework/session/IWindowHost.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/EventController.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/NetworkSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "framework/time/Timer.h"
#include "framework/util/RandomTool.h"

namespace {

// These texts are the keys under which values are stored on the device, odd spelling included;
// changing one loses what was saved under it.
constexpr const char* LoginChoiceKey = "is_login_choise";
constexpr const char* FirstServerSyncKey = "is_first_server_sync";
constexpr const char* MaxCountValidationKey = "max_count_validation_key";
constexpr const char* FirstLaunchKey = "First Launch";
constexpr const char* QuestsWindow = "QuestsWindow";
constexpr const char* RestartId = "!restart";

// Inventory ids: a count above 0 means the tab is unlocked. The size is written out, so adding an
// id means raising the 14, and removing one without lowering it leaves an empty id at the end.
constexpr std::array<std::string_view, 14> TabIds = {
    "!Buildings_tab", "!Facilities_tab", "!Jobs_tab",  "!Technologies_tab", "!Crafting_tab",
    "!Military_tab",  "!Casino_tab",     "!Market_tab", "!Leaders_tab",     "!Dock_tab",
    "!Legacy_tab",    "!Store_tab",      "!Quests_tab", "!Heirloom_tab",
};
constexpr std::array<std::string_view, 3> MasterTechCounters = {
    "!MilitaryNextUnlockStep", "!EconomicsNextUnlockStep", "!ScienceNextUnlockStep"};

// Local time in the general date-and-time form of the invariant culture.
std::string NowText() { return engine::text::ToString(engine::Time::Current().Now(), "G"); }

std::string Flag(bool value) { return value ? "True" : "False"; }

engine::DateTime DateOnly(engine::DateTime value) {
    return engine::DateTime::FromParts(value.Year(), value.Month(), value.Day()).value_or(value);
}

// Counts calendar days, not spans of 24 hours, by dropping the time of day first: from 23:50 on
// the 1st to 00:10 on the 2nd is 1 day. The result is negative when the second date is earlier.
int WholeDaysBetween(engine::DateTime from, engine::DateTime to) {
    return (DateOnly(to) - DateOnly(from)).Days();
}

}  // namespace

App::App() = default;
App::~App() = default;

// Besides logging, keeps each text in road, so the steps taken can be read back in order.
void App::LogInfo(const std::string& text) const {
    road.push_back(text);
    engine::Debug::Log("[App] -> " + text);
}

Timer& App::timer() { return *Timer::Instance(); }

// Gives 0 before the inventory is injected, which callers read as a game that was not restarted.
float App::RestartCount() { return inventory ? inventory->GetCountOf(RestartId) : 0.0f; }

// The references are stored as plain pointers, so the passed services must outlive this App. A
// second call does nothing. The fields are filled before LateAwake because the start-up it begins
// uses them.
void App::Construct(engine::di::SignalBus& signalBus, View::IWhiteOutCanvas& whiteOutCanvas,
                    Session::ISessionProfile& profile, Session::ISessionInventory& inventory,
                    Session::ISessionProduction& production, Session::IServerSync& serverSync,
                    Session::IModificationBoosts& boosts, Session::ISessionEvents& events, Session::IAges& ages,
                    Session::IPopupsController& popups, Session::IWindowHost& windowHost,
                    Session::INavigationPanel& navigationPanel, Session::ITabButtons& tabButtons,
                    Session::ITopBar& topBar, Session::IAppAudio& audio, Session::IMobileAds& mobileAds,
                    Session::IAchievementUnlocks& achievements, Session::IHeirloomSlotService& heirloomSlots,
                    Services::ITutorial& tutorial, Services::IOverlayControl& overlayControl,
                    engine::di::Container& container, std::vector<engine::sdk::IDeepLinks*> deepLinkSources) {
    if (constructed) return;
    // Set before the work below, so a nested call returns at once.
    constructed = true;
    _signalBus = &signalBus;
    _whiteOutCanvas = &whiteOutCanvas;
    this->profile = &profile;
    this->inventory = &inventory;
    this->production = &production;
    this->serverSync = &serverSync;
    this->boosts = &boosts;
    this->events = &events;
    this->ages = &ages;
    this->popups = &popups;
    this->windowHost = &windowHost;
    this->navigationPanel = &navigationPanel;
    this->tabButtons = &tabButtons;
    this->topBar = &topBar;
    this->audio = &audio;
    this->mobileAds = &mobileAds;
    this->achievements = &achievements;
    this->heirloomSlots = &heirloomSlots;
    this->tutorial = &tutorial;
    this->overlayControl = &overlayControl;
    // Number and date texts all go through engine/text, which is always invariant.
    popups.Initialize(container);
    // The scene object may have started before the late injection reached it.
    if (sceneStarted) mobileAds.Initialize(AdsApplicationId);
    LateAwake();
    _signalBus->Fire(GameSignals::StartGameSignal{});
    // Listens to the first deep link source and leaves the others alone; a used link is just
    // logged.
    if (!deepLinkSources.empty()) {
        deepLinks = deepLinkSources.front();
        deepLinkListener = deepLinks->AddListener([this](const std::string& link) { LogInfo("used deep link: " + link); });
    }
}

void App::LateAwake() {
    isNetworkPlayMode = engine::PlayerPrefs::GetString(LoginChoiceKey, "") == "googleLogin";
    _signalBus->Fire(Signals::NetworkSignals::AuthorisationRequest{});

    Model& model = Model::Instance();
    // Both listeners are added before InitKeepers, so a result that arrives during that call is
    // not missed.
    modelInitedListener = model.OnInited.AddListener([this] { OnModelInit(); });
    modelFailedListener = model.OnLoadFailed.AddListener([this](const std::string& error) { OnGameDataFailed(error); });
    model.InitKeepers();

    achievementListener =
        achievements->AddAchievementUnlocked([this](const std::string& id) { AchievementUnlocked(id); });
    // Comes last: LateInit also waits for this load, so the achievement listener is in place
    // before the session starts.
    StartGameResourceLoad();
}

void App::StartGameResourceLoad() {
    StartCoroutine(LoadGameResources(GameResourcesKeeper::Instance().ConfigPath()));
}

// The path is taken by value because the coroutine can outlive the caller's string. A path with
// "://" in it is fetched as a web request, one check per frame; anything else is read as a file.
// Each failure goes to OnGameDataFailed and leaves resourcekeepersLoaded untouched, so start-up
// does not go on.
engine::Routine App::LoadGameResources(std::string path) {
    if (path.find("://") != std::string::npos) {
        std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(path);
        while (!request->IsDone()) co_await engine::NextFrame{};
        if (!request->Error().empty()) {
            OnGameDataFailed("Game data could not be loaded: " + path + ": " + request->Error());
            co_return;
        }
        ResourceKeeperLoad(request->Text());
        co_return;
    }
    // With an error code passed in, a bad path gives false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        OnGameDataFailed("Game data could not be loaded: " + path + ": no such file");
        co_return;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // Catches a file that could not be opened. An empty file passes, since copying nothing sets
    // the fail state on text and not on file; ResourceKeeperLoad then rejects the empty string.
    if (!file) {
        OnGameDataFailed("Game data could not be loaded: " + path + ": the file cannot be read");
        co_return;
    }
    ResourceKeeperLoad(text.str());
}

void App::ResourceKeeperLoad(const std::string& json) {
    // An empty text would leave the keeper as it was and look like success.
    if (json.empty() || !GameResourcesKeeper::Instance().LoadInventoryFromJson(json)) {
        OnGameDataFailed("Game data could not be loaded: GameResourcesKeeper: the icon table is empty or malformed");
        return;
    }
    // Set after a successful load and before PreLateInit, which reads it.
    resourcekeepersLoaded = true;
    PreLateInit();
}

void App::OnModelInit() {
    _modelInit = true;
    PreLateInit();
}

// Every failure is logged, but the first one alone is kept and shown to the player. Before
// Construct there is no popup controller, so the error is just stored.
void App::OnGameDataFailed(const std::string& error) {
    engine::Debug::LogError("[App] " + error);
    // One message is enough, whichever table failed first.
    if (!gameDataError.empty()) return;
    gameDataError = error;
    if (!popups) return;
    if (auto* info = dynamic_cast<Session::IInfoPopup*>(popups->Show(Session::PopupType::InfoPopup))) {
        info->SetTitle("GAME DATA");
        info->SetText("The game data could not be loaded.\nPlease reinstall the game.");
    }
}

// Called once by each of the two loads, in whichever order they finish. The first call finds one
// flag missing and returns; the second finds both and starts LateInit. IsPreLateInit then turns
// later calls away, so the session is not initialized again.
void App::PreLateInit() {
    std::lock_guard guard(preLateInitLock);
    if (IsPreLateInit) return;
    LogInfo("PreLateInit.");
    if (_modelInit && resourcekeepersLoaded) {
        IsPreLateInit = true;
        LateInit();
    }
}

void App::LateInit() {
    const bool loaded = profile->LoadData(true);
    IsProgressInit = profile->IsProgressInit();
    LocalProgressLoaded = profile->LocalProgressLoaded();
    // The timer gets its profile before LateInit_PrepareAfterLoadData calls its Init and
    // StartTimer.
    timer().SetProfile(&profile->TimerProfile());
    LogInfo("LateInit: isPlayerDataLoaded = " + Flag(loaded));
    profile->SetSessionStartTimeStamp(NowText());
    LateInit_PrepareAfterLoadData();
    if (loaded) {
        VeryLateInit();
        return;
    }
    // When a request was sent, start-up stops here and OnSyncResult picks it up once the server
    // answers. Without authorization no answer will come, so new progress is created at once.
    if (SyncWithServer() != SyncWithServer_NotAutorized) return;
    engine::Debug::LogWarning("LateInit:LOCAL_PROGRESS_CORRUPT!!!");
    CreateDefaultProgress();
}

// Brings inventory, timer, windows, tabs and tutorial in line with the current progress. It runs
// in LateInit and again after a server answer or a new progress, so steps that must not be doubled
// carry their own flags.
void App::LateInit_PrepareAfterLoadData() {
    PrepareInventory();
    timer().Init();
    // Hooked once per run: a second hook would produce twice on every tick.
    if (!productionHooked) {
        // Production is hooked up before StartTimer below, so it is in place when the clock
        // starts.
        productionHooked = true;
        production->Init(timer());
    }
    windowHost->ShowWindow(QuestsWindow);
    timer().StartTimer();
    AddAlreadyUnlockedTabs();
    AdditionalInits();
    // Read for SyncWithServer, which logs it.
    FirstSync = engine::PlayerPrefs::GetString(FirstServerSyncKey, "");
    LogInfo("LateInit: FirstSync=" + FirstSync);
}

void App::PrepareInventory() {
    inventory->BeginUpdate();
    inventory->EndUpdate();
    inventory->AddToInventory(RestartId, 0);
}

void App::AddAlreadyUnlockedTabs() {
    LogInfo("AddAlreadyUnlockedTabs.");
    for (std::string_view id : TabIds) AddTab(std::string(id));
}

void App::AddTab(const std::string& id) {
    // A tab whose count is 0 is skipped, not removed: a tab already in the list stays there.
    if (inventory->GetCountOf(id) <= 0) return;
    auto& tabs = tabButtons->AlreadyUnlockedTabs();
    // A re-preparation must not list a tab twice.
    if (std::find(tabs.begin(), tabs.end(), id) == tabs.end()) tabs.push_back(id);
}

void App::AdditionalInits() {
    LogInfo("AdditionalInits.");
    navigationPanel->UpdateActiveTabs();
    navigationPanel->Init();
    EventController::Instance().PostEvent("TabsUpdated");
    // Once per run, or every age change would be handled once per preparation.
    if (!ageHandlerAdded) {
        ageHandlerAdded = true;
        // Added before ages->Init, so an age change raised during that call reaches AgeChanged.
        ageListener = ages->AddAgeChanged([this](const std::string& id) { AgeChanged(id); });
    }
    ages->Init();
    topBar->Init();
    InitTutorial();
}

// Returns at once with a code. TryLoadFromServer means that the request is under way and
// OnSyncResult will carry on; NotAutorized means that nothing was sent and the caller must act.
int App::SyncWithServer() {
    LogInfo("SyncWithServer.");
    LogInfo("SyncWithServer: logintype=" + engine::PlayerPrefs::GetString(LoginChoiceKey, ""));
    if (!serverSync->Authorized()) {
        LogInfo("SyncWithServer: GetProgressFromServer - NotAuthorized.");
        return SyncWithServer_NotAutorized;
    }
    LogInfo("SyncWithServer: firstSyncValue=" + FirstSync);
    LogInfo("SyncWithServer: LocalProgressLoadedValue=" + LocalProgressLoaded);
    // The App may be gone when the answer comes, so the callback holds a handle and checks it
    // instead of capturing this.
    serverSync->GetProgressFromServer(true, [handle = engine::Handle<App>(this)](bool success) {
        if (App* app = handle.Get()) app->OnSyncResult(success);
    });
    return SyncWithServer_TryLoadFromServer;
}

// Turns the answer into one of three results: no contact, contact but no saved progress, or
// progress loaded. The first two also show a message.
void App::OnSyncResult(bool success) {
    int result = SyncWithServer_RemoteProgressLoaded;
    if (!success) {
        LogInfo("SyncWithServer: GetProgressFromServer - NOT SUCCESS");
        ShowPopupWithMessage(Session::PopupType::ServerConnectResultPopup, LOST_CONNECTION_MESSAGE);
        result = SyncWithServer_CantCommunicateWithServer;
    } else {
        LogInfo("SyncWithServer: GetProgressFromServer - SUCCESS");
        if (serverSync->RemoteProgressText().empty()) {
            LogInfo("SyncWithServer: GetProgressFromServer - SUCCESS - NOT_FIND_ANY_CLOUD_SAVED_DATA.");
            ShowPopupWithMessage(Session::PopupType::ServerConnectResultPopup, CLOUD_DATA_LOST_MESSAGE);
            result = SyncWithServer_ProgressNotFoundInCloud;
        } else {
            LogInfo("SyncWithServer: GetProgressFromServer - SUCCESS - InitAfterDownloadProgress.");
        }
    }
    // Start-up goes on for all three results, so a lost connection does not leave the player stuck
    // on loading.
    if (App* app = Instance()) app->InitAfterDownloadProgress(result);
}

void App::InitAfterDownloadProgress(int syncWithServer_Result) {
    // Clearing the key makes VeryLateInit validate the maximum counts again, as the progress may
    // have changed.
    engine::PlayerPrefs::SetString(MaxCountValidationKey, "");
    LogInfo("<color=#ff00ff>InitAfterDownloadProgress2.</color>");
    // Results 0 and 1 keep the progress; others replace it with a new one. The cast covers
    // negative codes too: -1 becomes a huge unsigned number and so takes the reset.
    if (static_cast<unsigned>(syncWithServer_Result) >= 2u) {
        engine::Debug::LogWarning("LateInit:LOCAL_PROGRESS_CORRUPT!!!");
        profile->NewProgressInit(true);
    }
    // The second preparation in this start: LateInit ran the first one before it asked the server.
    LateInit_PrepareAfterLoadData();
    serverSync->GetRemoteProgressDate();
    VeryLateInit();
}

void App::CreateDefaultProgress() {
    profile->NewProgressInit(true);
    LateInit_PrepareAfterLoadData();
    VeryLateInit();
}

// Unlike the overload with a result, this one reads the profile again and does not create new
// progress. It repeats the preparation steps itself, without the production hook and the FirstSync
// read, and calls the CleanQuestSetters listeners before the last stage.
void App::InitAfterDownloadProgress() {
    engine::PlayerPrefs::SetString(MaxCountValidationKey, "");
    LogInfo("<color=00ffff>InitAfterDownloadProgress</color>");
    profile->LoadData(false);
    IsProgressInit = profile->IsProgressInit();
    profile->SetSessionStartTimeStamp(NowText());
    PrepareInventory();
    timer().Init();
    windowHost->ShowWindow(QuestsWindow);
    timer().StartTimer();
    AddAlreadyUnlockedTabs();
    AdditionalInits();
    if (CleanQuestSetters.ListenerCount() > 0) {
        CleanQuestSetters.Invoke([](const std::string& what) { engine::Debug::LogError("[App] " + what); });
    }
    VeryLateInit();
}

// The last stage, shared by local, downloaded and new progress. It can run more than once in a
// process, so the steps that add items check first whether they are there.
void App::VeryLateInit() {
    LogInfo("VeryLateInit: IsFirstLaunch=" + Flag(profile->FirstLaunch()));
    if (profile->FirstLaunch()) {
        // Clears the profile's first-launch flag, so IsFirstLaunch answers false from here on.
        WriteFirstPlayersData();
        _whiteOutCanvas->StartFading();
    } else {
        _whiteOutCanvas->CloseFading();
    }
    navigationPanel->MoveToQuestWindow();
    HideOverLayCheckTutorial();
    PluginsInit();
    CheckMonthPurchases();
    AddMasterTechUnlockCounters();
    CheckInventoryBoosts();
    heirloomSlots->InitiateSlotService();
    audio->SetMasterVolume(profile->AudioActive() ? 1.0f : 0.0f);
    // A non-empty key means that the counts were validated before, so both the validation and the
    // save request are skipped. InitAfterDownloadProgress empties the key to force another round.
    if (!engine::PlayerPrefs::GetString(MaxCountValidationKey, "").empty()) return;
    engine::PlayerPrefs::SetString(MaxCountValidationKey, "completed");
    inventory->ValidateMaxCounts();
    _signalBus->Fire(Signals::ProgressSignals::SaveRequest{});
}

void App::WriteFirstPlayersData() {
    LogInfo("WriteFirstPlayersData.");
    engine::PlayerPrefs::SetString(FirstLaunchKey, "TRUE");
    profile->SetFirstLaunch(false);
    // Read once, so the three stamps below are identical.
    const std::string now = NowText();
    profile->SetRegistrationTimeStamp(now);
    profile->SetLastSessionTimeStamp(now);
    profile->SetSessionStartTimeStamp(now);
    profile->InstallEvent();
}

bool App::IsFirstLaunch() const { return profile && profile->FirstLaunch(); }

void App::PluginsInit() { Tracking::Init(); }

// Offers the daily claim for running month packs and removes the finished ones. With DaysOfWork
// 30, a pack started on 1 March runs through 30 March (29 days apart) and is finished on 31 March
// (30 days apart).
void App::CheckMonthPurchases() {
    std::optional<std::vector<Session::MonthPackState>> packs = profile->MonthPacks();
    if (!packs) return;
    const engine::DateTime today = engine::Time::Current().Now();
    std::vector<std::size_t> finished;
    for (const Session::MonthPackState& pack : *packs) {
        if (WholeDaysBetween(pack.StartDate, today) < pack.DaysOfWork) {
            // At most one claim per calendar day: a pack last added to today gives 0 and shows no
            // popup.
            if (WholeDaysBetween(pack.LastAddDate, today) >= 1) {
                if (auto* popup = dynamic_cast<Session::IClaimMonthPruchasePopup*>(
                        popups->Show(Session::PopupType::ClaimMonthPruchasePopup))) {
                    popup->Setup(pack);
                }
            }
        } else {
            finished.push_back(pack.Index);
        }
    }
    // Removed in one call after the loop, so the collected indexes all refer to the list as it was
    // read.
    if (!finished.empty()) profile->RemoveMonthPacks(finished);
}

void App::AddMasterTechUnlockCounters() {
    for (std::string_view id : MasterTechCounters) {
        // Tests for the item and not its count, so a counter that has been used is not filled up
        // again.
        if (!inventory->HasItem(std::string(id))) inventory->AddToInventory(std::string(id), 100000);
    }
}

void App::CheckInventoryBoosts() {
    if (!inventory->HasItem("BoostCounter")) inventory->AddToInventory("BoostCounter", 1);
}

void App::ShowPopupWithMessage(Session::PopupType type, const std::string& message) {
    Session::IBasePopup* popup = popups->Show(type);
    // The cast gives null for a missing popup as well as for one of another type; the message is
    // then dropped.
    if (auto* result = dynamic_cast<Session::IServerConnectResultPopup*>(popup)) result->ShowMessage(message);
}

// --- the running session ---

void App::Start() {
    sceneStarted = true;
    // The subscription captures this, so OnDestroy must dispose of it.
    boostInterval = engine::rx::Interval(BoostIntervalSeconds).Subscribe([this](int64_t) { InstanceOnAdAvailable(); });
    // The other half of the check in Construct: whichever of Start and Construct comes second
    // initializes the ads.
    if (constructed) mobileAds->Initialize(AdsApplicationId);
}

void App::Update() {
    // Frames can come before Construct has filled the services used below.
    if (!constructed) return;
    Cheats::UpdateCheats();
    Tracking::Update();
    TryStartTutorial([this] { tutorial->Update(); });
}

// Runs the callback unless the game has been restarted at least once, which keeps the tutorial to
// the first playthrough. With no App instance the callback still runs.
void App::TryStartTutorial(const std::function<void()>& callback) {
    App* app = Instance();
    if (app && app->RestartCount() > 0) return;
    if (callback) callback();
}

void App::InitTutorial() {
    const float restart = RestartCount();
    LogInfo("InitTutorial: restartRes=" + engine::text::ToString(restart));
    // After a restart neither Init nor the subscriptions below happen.
    if (restart > 0) return;
    tutorial->Init();
    // Once per run, or each step would show its window and overlay once per preparation.
    if (tutorialHandlersAdded) return;
    tutorialHandlersAdded = true;
    stepStarted = tutorial->StepStarted().Subscribe(
        [this](const Services::ITutorialStep* step) { InstanceOnTutorialStepStarted(step); });
    stageFinished = tutorial->StageFinished().Subscribe(
        [this](const Services::ITutorialStep* step) { InstanceOnStageFinished(step); });
}

void App::HideOverLayCheckTutorial() {
    // The old overlay goes first, so that one shown for a newly triggered stage is not hidden
    // again.
    overlayControl->HideOverlay();
    TryStartTutorial([this] { tutorial->CheckTutorialStage(); });
}

// Moves the player to the window the step needs, then queues the overlay. A window name the host
// does not know is ignored, and the player stays where they are.
void App::InstanceOnTutorialStepStarted(const Services::ITutorialStep* step) {
    if (!step) return;
    const std::string& window = step->WindowName();
    if (windowHost->HasWindowClass(window) && windowHost->CurrentWindow() != window) windowHost->ShowWindow(window);
    // ShowOverlay gets a copy of the id and not the step, because it waits some frames before
    // using it.
    if (!tutorial->disableTutorial) StartCoroutine(ShowOverlay(step->Id()));
}

engine::Routine App::ShowOverlay(std::string stepId) {
    co_await engine::WaitFrames(OverlayDelayFrames);
    // The step handed to the handler may be gone by now: show only the one still active.
    const Services::ITutorialStep* step = tutorial->ActiveStep();
    // Compares ids, as the active step may have changed during the wait. That step's own start
    // event queues its own overlay.
    if (!step || step->Id() != stepId) co_return;
    if (Services::ITutorialOverlay* overlay = overlayControl->ShowTutorialOverlay()) overlay->SetToTutorialStep(*step);
}

void App::InstanceOnStageFinished(const Services::ITutorialStep* step) {
    overlayControl->HideOverlay();
    // The event name is the step id plus a suffix: "intro" is sent as "intro_end". A missing step
    // still hides the overlay but sends nothing.
    if (step) SendEvent(events->GameProgress(step->Id() + "_end"));
}

void App::AgeChanged(const std::string& modificationId) {
    DebugInfo("AgeChanged() -> " + modificationId);
    auto onError = [](const std::string& what) { engine::Debug::LogError("[App] " + what); };
    // Every age reached before the first restart takes this branch, not just the first one,
    // despite the log text.
    if (RestartCount() == 0) {
        DebugInfo("AgeChanged() -> First acquired age!");
        navigationPanel->MoveToQuestWindow();
        AgeChangedAction.Invoke(onError);
        return;
    }
    // After a restart the starting age is not treated as progress, so it moves no window and calls
    // no listener.
    if (modificationId == "!stone_age") return;
    DebugInfo("AgeChanged() -> Another acquired age!");
    navigationPanel->MoveToQuestWindow();
    AgeChangedAfterPrestigeAction.Invoke(onError);
}

void App::AchievementUnlocked(const std::string& achievementId) { SendEvent(events->Achievement(achievementId)); }

// Runs on each boost interval tick. It collects the buildings the player owns that can be boosted
// now and makes a random one available. Ticks before the progress is ready are dropped.
void App::InstanceOnAdAvailable() {
    if (!constructed || !IsProgressInit) return;
    std::vector<std::string> kept;
    for (const auto& row : ResourcesKeeper::Instance()) {
        if (!row || row->Tag != "building") continue;
        if (inventory->GetCountOf(row->Id) <= 0) continue;
        if (boosts->CanBoost(row->Id)) kept.push_back(row->Id);
    }
    if (kept.empty()) return;
    // One boost at a time.
    if (boosts->AnyBoostActive(engine::Time::Current().Now())) return;
    // The empty check above guarantees that there is something to choose from.
    const std::string chosen = RandomTool::NextChoice(kept);
    profile->SetLastBoostDate(NowText());
    boosts->SetBoostAvailable(chosen);
}

void App::TryToAcquireAge() {
    App* app = Instance();
    if (!app || !app->constructed) return;
    const std::string age = app->ages->CurrentAgeId();
    // Tops up from 0 to 1, so repeated calls do not raise the count of an age already owned.
    if (app->inventory->GetCountOf(age) < 1) app->inventory->AddToInventory(age, 1);
}

void App::AcquireAgeReward() {
    TryToAcquireAge();
    App* app = Instance();
    // The diamonds are added on each call, even when the age was owned before.
    if (app && app->constructed) app->inventory->AddToInventory("diamond", 5);
}

std::string App::DeviceId() {
    // Asked for on first use and then kept; an empty answer is not kept, so the next call asks
    // again.
    if (deviceId.empty()) deviceId = engine::sdk::DeviceInfo::DeviceUniqueIdentifier();
    return deviceId;
}

// Queues nothing itself: the event goes out as a signal with the immediate flag passed along. A
// null event is dropped here, so callers can pass on what the event factory returns without a
// check.
void App::SendEvent(const std::shared_ptr<Network::Events::GameEvent>& event, bool immediate) {
    if (!event) return;
    _signalBus->Fire(Signals::AnalyticsSignals::SendEventRequest(event, immediate));
}

void App::OnApplicationPause(bool pauseStatus) {
    if (!constructed) return;
    LogInfo("OnApplicationPause: pauseStatus=" + Flag(pauseStatus));
    engine::PlayerPrefs::SetString(FirstLaunchKey, "TRUE");
    // Before a profile is in place the clock has nothing to record or catch up;
    // start-up starts it itself.
    if (!IsProgressInit) {
        LogInfo("OnApplicationPause: no profile yet; the clock is left as it is");
    } else if (pauseStatus) {
        timer().StopTimer();
    } else {
        timer().StartPauseTimer();
    }
    // Leaving the foreground ends the analytics session and coming back starts a new one, so one
    // run of the game can hold several sessions.
    SendEvent(pauseStatus ? events->EndSession(DeviceId()) : events->StartSession(DeviceId()));
    if (!pauseStatus) _signalBus->Fire(Signals::AnalyticsSignals::ActivateApp{});
}

void App::OnApplicationQuit() {
    if (!constructed) return;
    // Paced events are lost at quit; this one goes out at once so the backend sink keeps it.
    SendEvent(events->EndSession(DeviceId()), true);
}

// Takes back the listeners and subscriptions that captured this, so that none of them calls a
// destroyed App. The pointer checks cover an App destroyed before Construct ran.
void App::OnDestroy() {
    // Asked first, because the Model may already be gone at shutdown.
    if (Model::HasInstance()) {
        Model::Instance().OnInited.RemoveListener(modelInitedListener);
        Model::Instance().OnLoadFailed.RemoveListener(modelFailedListener);
    }
    if (ageHandlerAdded && ages) ages->RemoveAgeChanged(ageListener);
    if (achievements) achievements->RemoveAchievementUnlocked(achievementListener);
    stepStarted.Dispose();
    stageFinished.Dispose();
    boostInterval.Dispose();
    if (deepLinks) deepLinks->RemoveListener(deepLinkListener);
    deepLinks = nullptr;
    // The base class goes last, after this App's own hooks are released.
    TesselSingleton<App>::OnDestroy();
}
