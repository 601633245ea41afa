#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Subject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/session/App.h"
#include "framework/session/SessionStandIns.h"
#include "framework/signals/InstallSignals.h"
#include "framework/time/ITimerProfile.h"
#include "framework/time/Timer.h"
#include "tests/fixtures/TempDir.h"
#include "tests/framework/log/LogCapture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Built from the source directory given at compile time, so the tests find their data from any
// working directory.
const std::filesystem::path FixtureFolder = std::filesystem::path(BRAMBLEHOLT_SOURCE_DIR) / "tests/fixtures/session";

// Serves as both the session profile and the timer's profile, so a shutdown time written by one
// side is seen by the other.
class FakeProfile final : public Session::ISessionProfile, public ITimerProfile {
public:
    // Progress counts as initialised even when the stored profile cannot be read. The false result
    // is what sends the App down its path for a corrupt profile, and firstLaunch then keeps its
    // old value.
    bool LoadData(bool isLocal) override {
        loads.push_back(isLocal);
        progressInit = true;
        if (storedReadable) firstLaunch = firstRun;
        return storedReadable;
    }
    // Puts the fields back to those of a new player and keeps the argument, so a test can see both
    // that a new profile was made and how.
    void NewProgressInit(bool needInitInventory) override {
        newProfiles.push_back(needInitInventory);
        firstLaunch = true;
        firstLaunchPrefs = false;
        shutdown = 0;
    }
    bool IsProgressInit() const override { return progressInit; }
    std::string LocalProgressLoaded() const override { return {}; }
    bool FirstLaunch() const override { return firstLaunch; }
    void SetFirstLaunch(bool value) override { firstLaunch = value; }
    void SetSessionStartTimeStamp(const std::string& text) override { sessionStart = text; }
    void SetRegistrationTimeStamp(const std::string& text) override { registration = text; }
    void SetLastSessionTimeStamp(const std::string&) override {}
    void SetLastBoostDate(const std::string& text) override { lastBoostDate = text; }
    bool AudioActive() const override { return audioActive; }
    void InstallEvent() override { ++installEvents; }
    // Gives the timer this same object, so there is no second copy of the launch flags to keep in
    // step.
    ITimerProfile& TimerProfile() override { return *this; }
    std::optional<std::vector<Session::MonthPackState>> MonthPacks() const override { return packs; }
    // Notes the indices and leaves packs as it is, so a test sees the request and not its effect.
    void RemoveMonthPacks(const std::vector<std::size_t>& indices) override { removed = indices; }

    bool GetFirstLaunchPrefs() const override { return firstLaunchPrefs; }
    void SetFirstLaunchPrefs(bool value) override { firstLaunchPrefs = value; }
    int64_t GetShutdownTimeStamp() const override { return shutdown; }
    void SetShutdownTimeStamp(int64_t value) override { shutdown = value; }

    bool storedReadable = true;
    bool firstRun = true;
    bool progressInit = false;
    bool firstLaunch = false;
    bool firstLaunchPrefs = false;
    bool audioActive = true;
    int64_t shutdown = 0;
    int installEvents = 0;
    std::vector<bool> loads;
    std::vector<bool> newProfiles;
    // The text "unchanged" is a marker: if it is still there, no boost date was written.
    std::string sessionStart, registration, lastBoostDate = "unchanged";
    std::optional<std::vector<Session::MonthPackState>> packs;
    std::vector<std::size_t> removed;
};

class FakeInventory final : public Session::ISessionInventory {
public:
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void AddToInventory(const std::string& id, float count) override { counts[id] += count; }
    // Looks before it reads, because operator[] on a map would insert a zero entry and HasItem
    // would then report an item that was never added.
    float GetCountOf(const std::string& id) override { return counts.count(id) ? counts[id] : 0.0f; }
    bool HasItem(const std::string& id) override { return counts.count(id) > 0; }
    void ValidateMaxCounts() override { ++validations; }

    std::map<std::string, float> counts;
    int validations = 0;
};

// Records the clock's events as production would hear them.
class FakeProduction final : public Session::ISessionProduction {
public:
    // Adds two new subscriptions at each call, so a second Init would double the counted events as
    // well as raise inits.
    void Init(Timer& timer) override {
        ++inits;
        timer.SubscribeForEvent(TimerEventType::FirstLaunch, [this](const TimerEventArgs&) { ++firstLaunches; });
        timer.SubscribeForEvent(TimerEventType::Tick, [this](const TimerEventArgs& a) { ticks.push_back(a.DeltaTime); });
    }
    int inits = 0;
    int firstLaunches = 0;
    std::vector<float> ticks;
};

class FakeBoosts final : public Session::IModificationBoosts {
public:
    // Boostable means being in the list the test filled in; the list is empty by default, so
    // nothing can be boosted.
    bool CanBoost(const std::string& id) override { return std::count(boostable.begin(), boostable.end(), id) > 0; }
    bool AnyBoostActive(engine::DateTime) override { return running; }
    void SetBoostAvailable(const std::string& id) override { offered.push_back(id); }
    std::vector<std::string> boostable;
    bool running = false;
    std::vector<std::string> offered;
};

class FakeEvents final : public Session::ISessionEvents {
public:
    std::shared_ptr<Network::Events::GameEvent> StartSession(const std::string&) override { return Note("start"); }
    std::shared_ptr<Network::Events::GameEvent> EndSession(const std::string&) override { return Note("end"); }
    std::shared_ptr<Network::Events::GameEvent> GameProgress(const std::string& t) override { return Note("progress " + t); }
    std::shared_ptr<Network::Events::GameEvent> Achievement(const std::string& id) override { return Note("achievement " + id); }
    // The calls above end here. They store a readable text and return a null event, so the App has
    // to cope with getting no event back.
    std::shared_ptr<Network::Events::GameEvent> Note(std::string what) {
        made.push_back(std::move(what));
        return nullptr;
    }
    std::vector<std::string> made;
};

// Owns its two strings, since the interface returns references that must stay valid for the life
// of the step.
class FakeStep final : public Services::ITutorialStep {
public:
    FakeStep(std::string id, std::string window) : id(std::move(id)), window(std::move(window)) {}
    const std::string& Id() const override { return id; }
    const std::string& WindowName() const override { return window; }
    std::string id, window;
};

class FakeTutorial final : public Services::ITutorial {
public:
    void Init() override { ++inits; }
    void CheckTutorialStage() override { ++checks; }
    void Update() override { ++updates; }
    engine::Observable<const Services::ITutorialStep*> StepStarted() const override { return stepStarted.AsObservable(); }
    engine::Observable<const Services::ITutorialStep*> StageFinished() const override {
        return stageFinished.AsObservable();
    }
    const Services::ITutorialStep* ActiveStep() const override { return active; }

    // Public subjects let a test play the tutorial's part and announce a step or a finished stage
    // itself.
    engine::Subject<const Services::ITutorialStep*> stepStarted;
    engine::Subject<const Services::ITutorialStep*> stageFinished;
    const Services::ITutorialStep* active = nullptr;
    int inits = 0, checks = 0, updates = 0;
};

class FakeOverlay final : public Services::IOverlayControl, public Services::ITutorialOverlay {
public:
    // One object plays both the overlay control and the overlay it shows, so the steps end up in
    // the same recorder.
    Services::ITutorialOverlay* ShowTutorialOverlay() override { return this; }
    void HideOverlay() override { ++hides; }
    void SetToTutorialStep(const Services::ITutorialStep& step) override { shownSteps.push_back(step.Id()); }
    int hides = 0;
    std::vector<std::string> shownSteps;
};

class FakeCanvas final : public View::IWhiteOutCanvas {
public:
    void StartFading() override { ++fades; }
    void CloseFading() override { ++closes; }
    int fades = 0, closes = 0;
};

class FakeClaimPopup final : public Session::IClaimMonthPruchasePopup {
public:
    void Close() override {}
    // Keeps just the pack's index, which is enough to tell which claim was offered.
    void Setup(const Session::MonthPackState& purchase) override { setUp.push_back(purchase.Index); }
    std::vector<std::size_t> setUp;
};

class FakeInfoPopup final : public Session::IInfoPopup {
public:
    void Close() override {}
    void SetTitle(const std::string& t) override { title = t; }
    void SetText(const std::string& t) override { text = t; }
    std::string title, text;
};

class FakeServerConnectPopup final : public Session::IServerConnectResultPopup {
public:
    void Close() override {}
    void ShowMessage(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

class FakeServerSync final : public Session::IServerSync {
public:
    bool Authorized() const override { return authorized; }
    // Leaves the download open: the callback is stored, and a test later calls pending with true
    // or false as the server's answer.
    void GetProgressFromServer(bool apply, std::function<void(bool)> done) override {
        applied = apply;
        pending = std::move(done);
    }
    std::string RemoteProgressText() const override { return remoteText; }
    void GetRemoteProgressDate() override { ++remoteDateChecks; }
    bool authorized = false;
    bool applied = false;
    std::function<void(bool)> pending;
    std::string remoteText;
    int remoteDateChecks = 0;
};

class FakePopups final : public Session::IPopupsController {
public:
    void Initialize(engine::di::Container&) override { initialized = true; }
    // Notes the request before choosing a popup, so types without a fake are recorded too. For
    // those the result is null.
    Session::IBasePopup* Show(Session::PopupType type) override {
        shown.push_back(type);
        if (type == Session::PopupType::ClaimMonthPruchasePopup) return &claim;
        if (type == Session::PopupType::InfoPopup) return &info;
        if (type == Session::PopupType::ServerConnectResultPopup) return &serverConnect;
        return nullptr;
    }
    bool initialized = false;
    std::vector<Session::PopupType> shown;
    FakeClaimPopup claim;
    FakeInfoPopup info;
    FakeServerConnectPopup serverConnect;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets first, so singletons left by an earlier test cannot take part in this one.
        Reset();
        // A frame lasts 0.05 s here, so twenty frames make a second of game time.
        clock.SetFrameStep(0.05);
        engine::Time::SetCurrent(&clock);
        engine::PlayerPrefs::SetStore(&prefs);
        std::filesystem::create_directories(assets / "StreamingAssets/Keepers");
        engine::Application::SetAssetsPath(assets.Path());
        // With both tables in place, start-up can run to its end inside Construct. Tests that need
        // a missing or broken table change the files between SetUp and Construct.
        CopyData("keepers.json");
        CopyData("GameResourcesKeeper.json");
        container = std::make_unique<engine::di::Container>();
        Signals::InstallSignals(*container);
        container->Start();
        bus = &container->Resolve<engine::di::SignalBus>();
        // The Timer object is made before the App, which relies on the Timer singleton during
        // start-up.
        engine::GameObject::Create("Timer").AddComponent<Timer>();
        app = &engine::GameObject::Create("App").AddComponent<App>();
        // Made anew for each set-up, as it is tied to the window host.
        navigation = std::make_unique<Session::StandInNavigationPanel>(windowHost);
    }
    // Scene objects go before the container, because the App and its handlers use the bus the
    // container owns. Store and clock are detached last. The fakes are not touched, so a test that
    // repeats the set-up must replace those whose records matter.
    void TearDown() override {
        Reset();
        container.reset();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::SetCurrent(nullptr);
    }
    static void Reset() {
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        App::ResetInstance();
        Timer::ResetInstance();
        Model::ResetInstance();
        ResourcesKeeper::ResetInstance();
        GameResourcesKeeper::ResetInstance();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
    }
    // Overwrites an existing copy, because the temporary folder outlives a repeated SetUp and may
    // still hold a file that an earlier case broke.
    void CopyData(const std::string& name) {
        std::filesystem::copy_file(FixtureFolder / name, assets / ("StreamingAssets/Keepers/" + name),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void WriteData(const std::string& name, const std::string& text) {
        // Truncates the file, so no end of the longer fixture text remains behind a short
        // replacement.
        std::ofstream(assets / ("StreamingAssets/Keepers/" + name), std::ios::trunc) << text;
    }
    // Start-up happens in this call when the data is there: tests read its results right
    // afterwards without running a frame.
    void Construct() {
        app->Construct(*bus, canvas, profile, inventory, production, serverSync, boosts, events, ages, popups,
                       windowHost, *navigation, tabButtons, topBar, audio, mobileAds, achievements, heirloomSlots,
                       tutorial, overlay, *container);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    std::vector<std::string> RoadSteps() const {
        // Only the step lines, not their values.
        std::vector<std::string> steps;
        // Cuts a line at its first ":" or "=". "LateInit: isPlayerDataLoaded = True" becomes
        // "LateInit", and a line with neither sign is kept whole.
        for (const std::string& line : app->Road()) steps.push_back(line.substr(0, line.find_first_of(":=")));
        return steps;
    }
    long RoadCount(const std::string& step) const {
        const auto steps = RoadSteps();
        return std::count(steps.begin(), steps.end(), step);
    }
    // Counts lines since the log capture began, which is the whole test and not one case; compare
    // two counts to learn about a single case.
    std::size_t LogCount(const std::string& part) {
        auto lines = log.Lines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.second.find(part) != std::string::npos;
        }));
    }
    bool Logged(const std::string& part) {
        auto lines = log.Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& line) { return line.second.find(part) != std::string::npos; });
    }

    testing_support::TempDir assets{"brambleholt-app"};
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::PlayerPrefsStore prefs;
    LogCapture log;
    std::unique_ptr<engine::di::Container> container;
    // Points into the container and is fetched again at each SetUp, so a copy kept across a
    // TearDown would be stale.
    engine::di::SignalBus* bus = nullptr;
    App* app = nullptr;

    FakeProfile profile;
    FakeInventory inventory;
    FakeProduction production;
    FakeServerSync serverSync;
    FakeBoosts boosts;
    FakeEvents events;
    Session::StandInAges ages;
    FakePopups popups;
    Session::StandInWindowHost windowHost;
    std::unique_ptr<Session::StandInNavigationPanel> navigation;
    Session::StandInTabButtons tabButtons;
    Session::StandInTopBar topBar;
    Session::StandInAppAudio audio;
    Session::StandInMobileAds mobileAds;
    Session::StandInAchievementUnlocks achievements;
    Session::StandInHeirloomSlotService heirloomSlots;
    FakeTutorial tutorial;
    FakeOverlay overlay;
    FakeCanvas canvas;
};

TEST_F(AppTest, AFirstStartRunsTheWholeRoadInOrderOnce) {
    // Three starting counts with a purpose: an owned tab, a tab present with a count of zero, and
    // a counter that already has a value.
    inventory.counts["!Buildings_tab"] = 1;
    inventory.counts["!Jobs_tab"] = 0;
    inventory.counts["!MilitaryNextUnlockStep"] = 5;
    Construct();

    // Each load tries the late start; only the later one goes on.
    EXPECT_THAT(RoadSteps(), ElementsAre("PreLateInit.", "PreLateInit.", "LateInit", "AddAlreadyUnlockedTabs.", "AdditionalInits.",
                                         "InitTutorial", "LateInit", "VeryLateInit", "WriteFirstPlayersData."));
    // The road list holds full lines with values; the third entry belongs to the late start that
    // goes on.
    EXPECT_EQ(app->Road()[2], "LateInit: isPlayerDataLoaded = True");
    EXPECT_TRUE(app->IsProgressInit);
    EXPECT_TRUE(Timer::Instance()->IsRunning());
    EXPECT_EQ(production.inits, 1);
    EXPECT_EQ(production.firstLaunches, 1);
    // One load, from the local copy, despite the two attempts at a late start.
    EXPECT_THAT(profile.loads, ElementsAre(true));
    EXPECT_TRUE(profile.newProfiles.empty());
    EXPECT_FALSE(profile.firstLaunch);
    EXPECT_EQ(profile.installEvents, 1);
    EXPECT_EQ(canvas.fades, 1);
    // The same key and text that the pre-game scene reads to skip the intro on the next start.
    EXPECT_EQ(engine::PlayerPrefs::GetString("First Launch"), "TRUE");
    // Only the tab with a count above zero is passed on; being present with zero is not enough.
    EXPECT_THAT(tabButtons.AlreadyUnlockedTabs(), ElementsAre("!Buildings_tab"));
    EXPECT_TRUE(inventory.HasItem("!restart"));
    EXPECT_EQ(inventory.counts["!MilitaryNextUnlockStep"], 5) << "an existing counter is left as it is";
    // This counter was not in the inventory, so start-up adds it with its default, unlike the one
    // above.
    EXPECT_EQ(inventory.counts["!EconomicsNextUnlockStep"], 100000);
    EXPECT_EQ(inventory.counts["BoostCounter"], 1);
    EXPECT_EQ(inventory.validations, 1);
    // The marker written here is what keeps the maxima from being checked again when VeryLateInit
    // is repeated below.
    EXPECT_EQ(engine::PlayerPrefs::GetString("max_count_validation_key"), "completed");
    EXPECT_EQ(tutorial.inits, 1);
    EXPECT_EQ(tutorial.checks, 1);
    EXPECT_EQ(windowHost.CurrentWindow(), "QuestsWindow");
    EXPECT_TRUE(popups.initialized);
    EXPECT_EQ(heirloomSlots.Initiated(), 1);
    EXPECT_FALSE(app->GameDataFailed());
    achievements.RaiseAchievementUnlocked("first_house");
    EXPECT_THAT(events.made, ElementsAre("achievement first_house"));

    // A later run with the validation done changes no counts.
    app->VeryLateInit();
    EXPECT_EQ(inventory.validations, 1);
}

TEST_F(AppTest, RePreparationsSubscribeTheAgeTutorialAndProductionHandlersOnlyOnce) {
    profile.storedReadable = false;  // unreadable, and not signed in: a second, default profile
    inventory.counts["!Buildings_tab"] = 1;
    Construct();
    // Calls the step that follows a download directly, to force one more preparation on the same
    // App.
    app->InitAfterDownloadProgress();

    EXPECT_TRUE(Logged("LateInit:LOCAL_PROGRESS_CORRUPT!!!"));
    EXPECT_THAT(profile.newProfiles, ElementsAre(true));
    // Counts that stay at one show handlers protected against repeats, while the tutorial count
    // below shows work that is meant to be repeated.
    EXPECT_EQ(production.inits, 1);
    EXPECT_EQ(ages.HandlerCount(), 1u);
    EXPECT_EQ(tutorial.inits, 3) << "the stages are rebuilt at every preparation";
    EXPECT_THAT(tabButtons.AlreadyUnlockedTabs(), ElementsAre("!Buildings_tab"));
    EXPECT_EQ(inventory.validations, 2) << "a download-driven reload validates the maxima again";

    int firstAges = 0;
    app->AgeChangedAction.AddListener([&] { ++firstAges; });
    // If the App had subscribed to the ages twice, this one change would reach the listener twice.
    ages.RaiseAgeChanged("!agriculture_age");
    EXPECT_EQ(firstAges, 1);

    FakeStep step("build_house", "BuildingsWindow");
    // The event name joins the step's id and "_end". A single entry shows that the stage handler
    // was attached once.
    tutorial.stageFinished.OnNext(&step);
    EXPECT_THAT(events.made, ElementsAre("progress build_house_end"));
}

TEST_F(AppTest, TheLateStartWaitsForTheLaterOfTheTwoTablesWhicheverItIs) {
    std::ifstream keepersFile(FixtureFolder / "keepers.json");
    const std::string keepers(std::istreambuf_iterator<char>(keepersFile), {});
    std::ifstream iconsFile(FixtureFolder / "GameResourcesKeeper.json");
    const std::string icons(std::istreambuf_iterator<char>(iconsFile), {});
    for (bool iconsFirst : {true, false}) {
        SCOPED_TRACE(iconsFirst ? "icon table first" : "game data first");
        // The framework has already called SetUp, so each round first takes that state down, then
        // renews the profile and sets up again.
        TearDown();
        profile = FakeProfile{};
        SetUp();
        // Neither file is there at start; each table is then handed in on its own.
        std::filesystem::remove(assets / "StreamingAssets/Keepers/keepers.json");
        std::filesystem::remove(assets / "StreamingAssets/Keepers/GameResourcesKeeper.json");
        Construct();
        if (iconsFirst) {
            app->ResourceKeeperLoad(icons);
        } else {
            // Game data comes in through the Model singleton and icons through the App, so the two
            // orders use different entry points into the same wait.
            Model::Instance().InitKeepers(keepers);
        }
        // One table alone must not load a profile, whichever table it is.
        EXPECT_TRUE(profile.loads.empty());
        if (iconsFirst) {
            Model::Instance().InitKeepers(keepers);
        } else {
            app->ResourceKeeperLoad(icons);
        }
        EXPECT_THAT(profile.loads, ElementsAre(true));
        EXPECT_EQ(RoadCount("VeryLateInit"), 1);
        // Announces the game data once more after start-up; the list of loads must not grow.
        app->OnModelInit();
        EXPECT_THAT(profile.loads, ElementsAre(true)) << "a further load does not start again";
    }
}

TEST_F(AppTest, AnUnreadableProfileOfASignedInPlayerWaitsForTheServerCopy) {
    struct Case {
        const char* name;
        bool downloaded;
        std::string remoteText;
        std::vector<std::string> messages;
        std::vector<bool> newProfiles;
    };
    // For a case this gives the download result, the remote text, the messages expected and the
    // new profiles expected. A default profile is made when the download fails or brings nothing,
    // and not when a cloud copy is found.
    const std::vector<Case> cases = {
        {"download failed", false, "", {App().LOST_CONNECTION_MESSAGE}, {true}},
        {"no cloud copy", true, "", {App().CLOUD_DATA_LOST_MESSAGE}, {true}},
        {"cloud copy found", true, "{\"Version\": 3}", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        profile = FakeProfile{};
        // These fakes keep their records through TearDown, so they are replaced; otherwise an old
        // callback or an old count would pass for this case's.
        serverSync = FakeServerSync{};
        production = FakeProduction{};
        popups.serverConnect.messages.clear();
        SetUp();
        // Taken after SetUp, because the captured log also holds the lines of earlier cases.
        const auto corruptBefore = LogCount("LateInit:LOCAL_PROGRESS_CORRUPT!!!");
        profile.storedReadable = false;
        serverSync.authorized = true;
        serverSync.remoteText = c.remoteText;
        Construct();

        // The game runs on the loader's new profile while the download is out.
        ASSERT_TRUE(serverSync.pending);
        EXPECT_TRUE(serverSync.applied);
        EXPECT_TRUE(Timer::Instance()->IsRunning());
        // The last start-up step waits for the server's answer, although the timer is already
        // running.
        EXPECT_EQ(RoadCount("VeryLateInit"), 0);
        EXPECT_EQ(LogCount("LateInit:LOCAL_PROGRESS_CORRUPT!!!"), corruptBefore);

        // Plays the server's answer. The handling is complete when this call returns, so no frame
        // is needed.
        serverSync.pending(c.downloaded);
        EXPECT_EQ(popups.serverConnect.messages, c.messages);
        EXPECT_EQ(profile.newProfiles, c.newProfiles);
        // The corrupt-profile line is expected once for each default profile made: one in the
        // first two cases, none when a cloud copy was found.
        EXPECT_EQ(LogCount("LateInit:LOCAL_PROGRESS_CORRUPT!!!") - corruptBefore, c.newProfiles.size());
        EXPECT_EQ(serverSync.remoteDateChecks, 1);
        EXPECT_EQ(RoadCount("VeryLateInit"), 1);
        // The answer leads to another preparation, which must not initialise production or
        // subscribe to the ages a second time.
        EXPECT_EQ(production.inits, 1);
        EXPECT_EQ(ages.HandlerCount(), 1u);
    }
}

TEST_F(AppTest, AnUnreadableTableStopsStartUpWithTheGameDataMessage) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;  // null: no file
    };
    // Covers a missing file, cut-off JSON and an empty file. One case breaks the game data instead
    // of the icons, so that either table can stop the start.
    const Case cases[] = {
        {"icon table missing", "GameResourcesKeeper.json", nullptr},
        {"icon table malformed", "GameResourcesKeeper.json", "{\"Type\": \"GameResourcesKeeper\", \"Items\": ["},
        {"icon table empty", "GameResourcesKeeper.json", ""},
        {"game data malformed", "keepers.json", "[{\"Type\": \"ResourcesKeeper\", \"Items\": {"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        profile = FakeProfile{};
        popups.shown.clear();
        SetUp();
        // A null text removes the file, while an empty text writes an empty file; the two are
        // separate cases.
        if (c.text) {
            WriteData(c.file, c.text);
        } else {
            std::filesystem::remove(assets / (std::string("StreamingAssets/Keepers/") + c.file));
        }
        Construct();
        // Running frames checks that the failure is not reported again: the list below must still
        // hold a single popup.
        Frames(3);

        EXPECT_TRUE(app->GameDataFailed());
        EXPECT_THAT(app->GameDataError(), HasSubstr("Game data could not be loaded"));
        EXPECT_TRUE(Logged("[App] Game data could not be loaded"));
        EXPECT_THAT(popups.shown, ElementsAre(Session::PopupType::InfoPopup));
        EXPECT_THAT(popups.info.text, HasSubstr("could not be loaded"));
        EXPECT_TRUE(profile.loads.empty()) << "no profile is loaded on half the data";
        EXPECT_FALSE(Timer::Instance()->IsRunning());
    }
}

TEST_F(AppTest, APauseOrResumeBeforeTheProfileLeavesTheClockAlone) {
    // With the icon table gone, start-up stops before a profile is loaded, which is the state the
    // pause has to meet.
    std::filesystem::remove(assets / "StreamingAssets/Keepers/GameResourcesKeeper.json");
    Construct();
    // Pausing and resuming still note the end and start events checked at the bottom, but must not
    // start the timer.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_FALSE(Timer::Instance()->IsRunning());
    EXPECT_TRUE(Logged("no profile yet"));

    // The table arrives after all: start-up starts the clock itself, with its first-launch event.
    std::ifstream file(FixtureFolder / "GameResourcesKeeper.json");
    app->ResourceKeeperLoad(std::string(std::istreambuf_iterator<char>(file), {}));
    EXPECT_TRUE(Timer::Instance()->IsRunning());
    // Had the early resume started the timer, the first-launch event could have been lost or
    // doubled; exactly one is expected.
    EXPECT_EQ(production.firstLaunches, 1);
    EXPECT_THAT(events.made, ElementsAre("end", "start"));
}

TEST_F(AppTest, PauseRecordsTheShutdownAndResumeCatchesUpTheTimeAway) {
    Construct();
    // Drops ticks from start-up, so the count below covers the resume alone.
    production.ticks.clear();
    engine::Application::SetPaused(true);
    EXPECT_FALSE(Timer::Instance()->IsRunning());
    EXPECT_NE(profile.shutdown, 0);
    // Moves the clock without a frame, as for a paused game: an hour passes and nothing is updated
    // meanwhile.
    clock.Advance(3600);
    engine::Application::SetPaused(false);

    // The time away comes as one tick of 3600 s, not as many small ones.
    ASSERT_EQ(production.ticks.size(), 1u);
    EXPECT_FLOAT_EQ(production.ticks[0], 3600.0f);
    // The stamp is cleared once it has been used, so the same hour cannot be credited twice.
    EXPECT_EQ(profile.shutdown, 0);
    EXPECT_TRUE(Timer::Instance()->IsRunning());
    EXPECT_THAT(events.made, ElementsAre("end", "start"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("First Launch"), "TRUE");
}

TEST_F(AppTest, AgeChangesGoToTheFirstOrTheLaterAgeListByTheLegacyCounter) {
    struct Case {
        float restart;
        const char* age;
        int first, later;
    };
    // With restart at 0, both ages go to the first list. With restart at 1, the stone age reaches
    // neither list and the bronze age reaches the later one.
    const Case cases[] = {{0, "!stone_age", 1, 0}, {0, "!bronze_age", 1, 0}, {1, "!stone_age", 0, 0}, {1, "!bronze_age", 0, 1}};
    Construct();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age + std::string(" restart ") + std::to_string(c.restart));
        // Set directly in the fake, since the handler has to read the counter at the time of the
        // change and not remember it from start-up.
        inventory.counts["!restart"] = c.restart;
        int first = 0, later = 0;
        auto a = app->AgeChangedAction.AddListener([&] { ++first; });
        auto b = app->AgeChangedAfterPrestigeAction.AddListener([&] { ++later; });
        ages.RaiseAgeChanged(c.age);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(later, c.later);
        // The listeners refer to counters local to this round, so they must be removed before the
        // round ends.
        app->AgeChangedAction.RemoveListener(a);
        app->AgeChangedAfterPrestigeAction.RemoveListener(b);
    }

    // The age reward: the current age once, and five diamonds every time.
    App::AcquireAgeReward();
    App::AcquireAgeReward();
    // The reward was taken twice: the age is added the first time only and stays at 1, while the
    // diamonds come to 2 * 5 = 10.
    EXPECT_EQ(inventory.counts[ages.CurrentAgeId()], 1);
    EXPECT_EQ(inventory.counts["diamond"], 10);
}

TEST_F(AppTest, TheTutorialRunsUntilTheFirstLegacyResetAndShowsTheStepsWindowAndOverlay) {
    Construct();
    Frames(2);
    // One tutorial update per frame, as long as the restart counter is zero.
    EXPECT_EQ(tutorial.updates, 2);

    FakeStep step("build_house", "BuildingsWindow");
    tutorial.active = &step;
    tutorial.stepStarted.OnNext(&step);
    EXPECT_EQ(windowHost.CurrentWindow(), "BuildingsWindow");
    // The window opens at once, but the overlay waits OverlayDelayFrames frames; one more lets the
    // delay run out.
    Frames(App::OverlayDelayFrames + 1);
    EXPECT_THAT(overlay.shownSteps, ElementsAre("build_house"));

    inventory.counts["!restart"] = 1;
    Frames(2);
    // The two first frames plus the overlay wait. The two frames after the counter was set add
    // nothing.
    EXPECT_EQ(tutorial.updates, 2 + App::OverlayDelayFrames + 1);
    app->HideOverLayCheckTutorial();
    // Still the one check from start-up: after a reset, hiding the overlay no longer checks the
    // stage.
    EXPECT_EQ(tutorial.checks, 1);
}

TEST_F(AppTest, TheBoostRoutineOffersOneOwnedBoostableBuildingWhenNoneRuns) {
    Construct();
    struct Case {
        const char* name;
        std::vector<std::string> owned;
        std::vector<std::string> boostable;
        bool running;
        std::vector<std::string> offered;
    };
    // An offer needs a building that is both owned and boostable. In the last case house and well
    // are owned, house and wood are boostable, and house is the one left.
    const std::vector<Case> cases = {
        {"nothing owned", {}, {"house"}, false, {}},
        {"owned but not boostable", {"house"}, {"sawmill"}, false, {}},
        {"a boost runs", {"house"}, {"house"}, true, {}},
        {"one candidate", {"house", "well"}, {"house", "wood"}, false, {"house"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The inventory lives through the loop, so the counts are set to zero first; zero counts
        // as not owned.
        for (const char* id : {"house", "sawmill", "well", "wood"}) inventory.counts[id] = 0;
        for (const std::string& id : c.owned) inventory.counts[id] = 1;
        boosts = FakeBoosts{};
        boosts.boostable = c.boostable;
        boosts.running = c.running;
        profile.lastBoostDate = "unchanged";
        app->InstanceOnAdAvailable();
        EXPECT_EQ(boosts.offered, c.offered);
        // The boost date must be written exactly when an offer is made: both sides are true
        // together or false together.
        EXPECT_EQ(profile.lastBoostDate == "unchanged", c.offered.empty());
    }

    // The routine comes by itself once a minute.
    for (const char* id : {"house", "well"}) inventory.counts[id] = 1;
    boosts = FakeBoosts{};
    boosts.boostable = {"well"};
    // Turns the interval into frames of 0.05 s. A minute gives 60 / 0.05 = 1200 frames, and two
    // more allow for rounding.
    Frames(static_cast<int>(App::BoostIntervalSeconds / 0.05f) + 2);
    EXPECT_THAT(boosts.offered, ElementsAre("well"));
}

TEST_F(AppTest, MonthlyPacksGetOneClaimADayAndFinishedOnesAreRemoved) {
    // Read once, so the dates of the three packs are measured from the same moment.
    const engine::DateTime now = engine::Time::Current().Now();
    // Converts days to seconds: one day back is 86400 s.
    auto daysAgo = [&](int days) { return now - engine::TimeSpan::FromSeconds(days * 86400.0); };
    profile.packs = std::vector<Session::MonthPackState>{
        {0, daysAgo(30), daysAgo(1), 30},  // ran its 30 days: removed, no claim
        {1, daysAgo(3), now, 30},          // claimed today: nothing
        {2, daysAgo(1), daysAgo(1), 30},   // claimed yesterday: a claim
    };
    Construct();
    // Claims and removals are recorded by index. Pack 1 appears in neither list, as it still runs
    // and today's claim is taken.
    EXPECT_THAT(popups.claim.setUp, ElementsAre(2u));
    EXPECT_THAT(profile.removed, ElementsAre(0u));
}

}  // namespace
