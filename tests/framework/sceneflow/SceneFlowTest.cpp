/*
 * Drives the way from the pre-game scene to the main scene, with real services on a manual clock.
 * The presenter asks either for preloading or for the intro, depending on a stored preference; the
 * intro asks for preloading after a second; the game-state service runs the preload steps and has
 * the level loader open the main level, while the preloader rule shows and hides the loading
 * screen. Signals and preload steps are written to one shared list, Events, so their relative
 * order can be compared. Services are constructed on the bus before any signal is fired and
 * disposed before the scenes are reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Rx.h"
#include "engine/rx/Subscription.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/config/LevelRegistry.h"
#include "framework/sceneflow/GameStateService.h"
#include "framework/sceneflow/ILoadingScreen.h"
#include "framework/sceneflow/LevelLoaderService.h"
#include "framework/sceneflow/PreGameScenePresenter.h"
#include "framework/sceneflow/PreloaderRule.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/InstallSignals.h"
#include "framework/signals/LevelSignals.h"
#include "framework/signals/ViewSignals.h"
#include "tests/framework/log/LogCapture.h"

namespace {

using Signals::LevelSignals;

// Builds a level row. By default it replaces the open scene; passing false for both flags gives
// the embedded kind that has to be reloaded before it is left.
Data::LevelData Level(std::string name, std::string path, bool single = true, bool additive = false) {
    Data::LevelData level;
    level.Name = std::move(name);
    level.ScenePath = std::move(path);
    level.IsSingleScene = single;
    level.Additive = additive;
    return level;
}

// In place of the intro, which lives above the framework: a second, then preloading.
class IntroScene final : public engine::Component {
public:
    // Has to run before the first frame, since the timer begun in Start fires on this bus. With no
    // bus the timer ends silently.
    void Construct(engine::di::SignalBus& signalBus) { bus = &signalBus; }
    void Start() override {
        fade = engine::rx::Timer(1.0).Subscribe([this](int64_t) {
            if (bus) bus->Fire(LevelSignals::PreloadingRequestSignal{});
        });
    }
    // The timer callback captures this, so the subscription must end with the component; otherwise
    // it could fire into a destroyed object.
    void OnDestroy() override { fade.Dispose(); }

    static void Register(const std::string& scenePath, engine::di::SignalBus& signalBus) {
        // The builder keeps a reference to the bus and runs later, when the scene is loaded, so
        // the bus has to outlive that load.
        engine::SceneManager::Register(scenePath, [&signalBus](engine::Scene& scene) {
            engine::GameObject::CreateIn(scene, "Intro").AddComponent<IntroScene>().Construct(signalBus);
        });
    }

private:
    engine::di::SignalBus* bus = nullptr;
    engine::Subscription fade;
};

// Appends to a list owned by the caller, which puts the preload steps in the same sequence as the
// signals.
class RecordingSteps : public SceneFlow::IPreloadSteps {
public:
    explicit RecordingSteps(std::vector<std::string>& events) : events(events) {}
    void SendStartSessionEvent() override { events.push_back("session event"); }
    void InitializeAds() override { events.push_back("ads"); }
    void InitializeSocialServices() override { events.push_back("social"); }
    void InitializeBackendAccess() override { events.push_back("backend"); }

private:
    std::vector<std::string>& events;
};

// The scene flow on a manual clock that moves only when told: the pre-game
// presenter, the game-state service over the level loader, the preloader
// rule with the stand-in loading screen, and a stand-in intro scene.
class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.SetFrameStep(0);
        engine::Time::SetCurrent(&clock);
        engine::MainThread::BindToCurrentThread();
        engine::PlayerPrefs::SetStore(&prefs);
        Signals::InstallSignals(bus);
        // These recorders are subscribed before the services, so that a request is noted ahead of
        // the signals the services fire in answer to it.
        bus.Subscribe<LevelSignals::PreloadingRequestSignal>([this] { Events.push_back("preloading request"); });
        bus.Subscribe<LevelSignals::LoadIntroRequestSignal>([this] { Events.push_back("intro request"); });
        bus.Subscribe<LevelSignals::PreloadingSignal>([this] { Events.push_back("preloading"); });
        bus.Subscribe<LevelSignals::LoadingCompleted>(
            [this](const LevelSignals::LoadingCompleted& s) { Events.push_back("loaded " + s.Data); });

        // A row's name and its scene path are different things: the level named "Main" opens the
        // scene "Game". Loader events carry the name, while IsOpen takes the scene.
        registry.SetItems({Level("Intro_8_26", "Intro_8_26"), Level("Main", "Game")});
        IntroScene::Register("Intro_8_26", bus);
        // The scene is built in three steps, so loading it is not a single action; the tests allow
        // five frames for it.
        engine::SceneManager::Register("Game", std::vector<engine::SceneBuildStep>{
                                                   [](engine::Scene&) {}, [](engine::Scene&) {},
                                                   [](engine::Scene& scene) { engine::GameObject::CreateIn(scene, "App"); }});

        // The loader comes first because the game-state service is handed a reference to it and
        // uses the same bus.
        loader.Construct(bus);
        gameState.Construct(bus, loader, registry, steps);
        gameState.Initialize();
        preloader.Construct(bus, screens);
        preloader.Initialize();
    }
    // Services are disposed in the reverse order of their construction, while the bus, clock and
    // scenes they use are still there. The globals that point at fixture members are cleared last.
    void TearDown() override {
        preloader.Dispose();
        gameState.Dispose();
        loader.Dispose();
        engine::SceneManager::ResetForTests();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::SetCurrent(nullptr);
    }

    // Runs frames without moving the clock: pending loads can progress, but a timer with time left
    // does not elapse.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    void Advance(double seconds) {
        clock.Advance(seconds);
        loop.RunFrame();
    }
    // Construct comes before the frame, so the presenter has its bus when Start decides where to
    // go.
    void OpenPreGameScene() {
        engine::GameObject& object = engine::GameObject::Create("PreGame");
        object.AddComponent<View::Presenters::PreGameScenePresenter>().Construct(bus, {});
        Frames(1);  // Start
    }
    bool IsOpen(const char* scene) { return engine::SceneManager::GetSceneByName(scene) != nullptr; }

    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::PlayerPrefsStore prefs;
    engine::di::SignalBus bus;
    std::vector<std::string> Events;
    // Holds a reference to Events, so clearing that list in a test also clears the steps recorded
    // so far.
    RecordingSteps steps{Events};
    Config::LevelRegistry registry;
    SceneFlow::StandInLoadingScreenLoader screens;
    Services::LevelLoaderService loader;
    Services::GameStateService gameState;
    GameRules::PreloaderRule preloader;
};

TEST_F(SceneFlowTest, APlayerWhoPlayedBeforePreloadsAtOnceAndMainLoadsTwoSecondsLater) {
    // The stored text "TRUE" marks a player who has been here before, so the intro is skipped.
    engine::PlayerPrefs::SetString("First Launch", "TRUE");
    OpenPreGameScene();
    EXPECT_EQ(Events, (std::vector<std::string>{"preloading request", "preloading", "session event", "ads", "social",
                                                "backend"}));
    // The loading screen is already up at this point, although the main scene has not begun to
    // load.
    ASSERT_NE(preloader.View(), nullptr);
    EXPECT_TRUE(preloader.View()->IsActive());

    // The wait is two seconds: at 1.9 s five more frames change nothing, and the last 0.1 s starts
    // the load, which then needs frames to complete.
    Advance(1.9);
    Frames(5);
    EXPECT_FALSE(IsOpen("Game"));
    Advance(0.1);
    Frames(5);
    EXPECT_TRUE(IsOpen("Game"));
    EXPECT_EQ(Events.back(), "loaded Main");
    EXPECT_FALSE(IsOpen("Intro_8_26"));
    ASSERT_TRUE(loader.LoadedLevel().has_value());
    EXPECT_EQ(loader.LoadedLevel()->Name, "Main");
    EXPECT_TRUE(preloader.View()->Exists()) << "the loading screen survives the scene change";
    EXPECT_TRUE(preloader.View()->IsActive());
}

TEST_F(SceneFlowTest, AFirstRunPlaysTheIntroWhichAsksForPreloading) {
    // Covers two forms of a first run: no stored value at all, where the empty string means that
    // nothing is written, and the stored text "FALSE".
    for (const char* stored : {"", "FALSE"}) {
        SCOPED_TRACE(stored);
        engine::PlayerPrefs::DeleteAll();
        if (*stored) engine::PlayerPrefs::SetString("First Launch", stored);
        Events.clear();
        OpenPreGameScene();
        ASSERT_FALSE(Events.empty());
        EXPECT_EQ(Events.front(), "intro request");
        // No preloading may be asked for yet; that request has to come from the intro when its
        // timer ends.
        for (const auto& e : Events) EXPECT_NE(e, "preloading request");
    }
    // These frames load the intro scene and run its Start, which begins the one-second timer. As
    // no time passes here, the 0.9 s and 0.1 s below add up to exactly that second.
    Frames(2);
    EXPECT_TRUE(IsOpen("Intro_8_26"));
    Events.clear();
    Advance(0.9);
    EXPECT_TRUE(Events.empty());
    Advance(0.1);
    ASSERT_FALSE(Events.empty());
    EXPECT_EQ(Events.front(), "preloading request");
    // Two more seconds cover the delay between preloading and the main level, and the frames after
    // it cover the load.
    Advance(2);
    Frames(5);
    EXPECT_TRUE(IsOpen("Game"));
}

TEST_F(SceneFlowTest, LoadingScreenHidesTwoSecondsAfterTheGameIsInitialised) {
    // Fired directly, without the pre-game scene, because the signal alone is enough to make the
    // rule show its screen.
    bus.Fire(LevelSignals::PreloadingSignal{});
    ASSERT_NE(preloader.View(), nullptr);
    // The first signal comes at 0 s and the second at 1 s. The screen is still up at 1.9 s and
    // gone at 2.0 s, so the second signal does not extend the wait. At 3.0 s the second timer ends
    // on a screen that is already hidden.
    bus.Fire(GameSignals::GameInitialized{});
    Advance(1);
    bus.Fire(GameSignals::GameInitialized{});  // a second one: its own timer, harmless
    Advance(0.9);
    EXPECT_TRUE(preloader.View()->IsActive());
    Advance(0.1);
    EXPECT_FALSE(preloader.View()->IsActive());
    EXPECT_TRUE(preloader.View()->Exists()) << "hidden, not destroyed";
    Advance(1);
    EXPECT_FALSE(preloader.View()->IsActive());
}

TEST_F(SceneFlowTest, LevelLoaderSkipsAnOpenSceneAndReportsAFailedLoad) {
    std::vector<float> progress;
    std::optional<std::string> failure;
    // The signal carries a stream of progress values, not a value. The first function collects
    // progress and the second takes the error that ends a failed load.
    bus.Subscribe<LevelSignals::LoadingStarted>([&](const LevelSignals::LoadingStarted& s) {
        s.Data.Subscribe([&](float p) { progress.push_back(p); },
                         [&](const engine::StreamError& e) { failure = e.Message; });
    });
    loader.LoadLevel(Level("Main", "Game"));
    Frames(5);
    EXPECT_EQ(Events, (std::vector<std::string>{"loaded Main"}));
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);

    // Emptied so that a single new progress value would reveal a second load of the same scene.
    progress.clear();
    loader.LoadLevel(Level("Main", "Game"));
    Frames(3);
    EXPECT_TRUE(progress.empty()) << "an open scene is not loaded again";

    LogCapture log;
    loader.LoadLevel(Level("Lost", "NoSuchScene"));
    Frames(3);
    // The failure reaches listeners through the error side of the progress stream, and the log as
    // well.
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(loader.LoadedLevel()->Name, "Main") << "a failed load marks nothing loaded";
    bool logged = false;
    // Looks for the scene name alone, so the wording of the log line may change freely.
    for (const auto& [level, line] : log.Lines()) logged |= line.find("NoSuchScene") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A level loaded neither single nor additive is reloaded first; the asked-for
// one follows 0.3 s later, with no completion reported.
TEST_F(SceneFlowTest, LeavingAnEmbeddedLevelReloadsItThenLoadsTheNext) {
    // Both flags are false, which makes this the embedded case; the rest of the test depends on
    // it.
    loader.LoadLevel(Level("Hub", "Game", false, false));
    Frames(5);
    ASSERT_EQ(loader.LoadedLevel()->Name, "Hub");
    Events.clear();
    loader.LoadLevel(Level("Intro_8_26", "Intro_8_26"));
    // With the clock standing still, frames alone bring the reload of "Game" but not the next
    // level, since the 0.3 s delay has not run.
    Frames(5);
    EXPECT_TRUE(IsOpen("Game"));
    EXPECT_FALSE(IsOpen("Intro_8_26"));
    Advance(0.3);
    Frames(2);
    EXPECT_TRUE(IsOpen("Intro_8_26"));
    EXPECT_FALSE(IsOpen("Game"));
    // The list was cleared after "Hub" was loaded, so it would show a completion for either the
    // reload or the intro. LoadedLevel likewise still names "Hub" although the intro scene is the
    // open one.
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(loader.LoadedLevel()->Name, "Hub");
}

TEST_F(SceneFlowTest, AMissingLevelRowStopsWithAnError) {
    // Leaves the registry without a "Main" row, the one Game() needs, so the lookup fails before
    // any scene is loaded.
    registry.SetItems({Level("Intro_8_26", "Intro_8_26")});
    LogCapture log;
    gameState.Game();
    Frames(3);
    EXPECT_FALSE(IsOpen("Game"));
    bool logged = false;
    for (const auto& [level, line] : log.Lines())
        logged |= level == engine::LogLevel::Error && line.find("\"Main\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SceneFlowTest, DeclinedLoginPutsTheGameInTheGuestState) {
    engine::GameObject& object = engine::GameObject::Create("PreGame");
    // No frame follows, so the presenter must listen for the login signals from Construct on,
    // without waiting for Start.
    object.AddComponent<View::Presenters::PreGameScenePresenter>().Construct(bus, {});
    // Shows that the value read below was written by the signal and was not there beforehand.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("is_login_choise"));
    bus.Fire(Signals::ViewSignals::SkipAuth{});
    EXPECT_EQ(engine::PlayerPrefs::GetString("is_login_choise"), "guestLogin");
}

}  // namespace
