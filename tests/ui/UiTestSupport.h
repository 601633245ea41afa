/*
 * Builds a complete main screen for a test and lets the test drive it frame by frame. SetUp clears
 * shared state, installs the clock and log listener, loads the keeper data, binds services, builds
 * the screen, then injects it and looks up its controllers. Derived fixtures join that sequence
 * through BindMore and BuildMore. Afterwards time moves only when a test calls Frame, Escape or
 * Tap, and results are read from the members.
 */
#pragma once

// The main screen as the game builds it (the shipped templates and kingdom
// data), on a manual clock, with a container that counts the click sounds.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/anim/TweenManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/session/IAges.h"
#include "framework/signals/EventController.h"
#include "framework/signals/InstallSignals.h"
#include "tests/ui/lists/ListFixture.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/navigation/TabButton.h"
#include "ui/popups/InfoPopup.h"
#include "ui/popups/PopupsController.h"
#include "ui/root/IUiSound.h"
#include "ui/root/MainBackgroundController.h"
#include "ui/root/MainScreen.h"
#include "ui/root/UIRoot.h"
#include "ui/topbar/TopBar.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace ui_test {

// Takes the place of the real click sound, so a test can tell how many clicks were played and that
// none were.
class CountingSound final : public IUiSound {
public:
    void PlayDefaultSound() override { ++plays; }
    int plays = 0;
};

// The current age is whatever the test says; acquisitions when it raises one.
class TestAges final : public Session::IAges {
public:
    // Ids start at 1, so 0 is never handed out.
    uint64_t AddAgeChanged(AgeChangedHandler handler) override {
        handlers[++lastId] = std::move(handler);
        return lastId;
    }
    void RemoveAgeChanged(uint64_t id) override { handlers.erase(id); }
    void Init() override {}
    std::string CurrentAgeId() const override { return current; }
    void Reach(const std::string& age) {
        // Set before the handlers run, so one that asks for CurrentAgeId sees the new age.
        current = age;
        // The loop runs over a copy so that handlers may register or unregister while being told.
        // One removed during the round is still called in that round.
        auto copy = handlers;
        for (auto& [id, handler] : copy) handler(age);
    }
    std::string current = "!stone_age";

private:
    std::map<uint64_t, AgeChangedHandler> handlers;
    uint64_t lastId = 0;
};

// The lists' state and the main screen's own singletons.
inline void ResetUiState() {
    // These objects outlive a single test, so anything left in them would carry over into the
    // next. SetUp and TearDown both call this, which also covers a test that follows one with
    // another fixture.
    lists_test::ResetListState();
    PopupsController::ResetInstance();
    TopBar::ResetInstance();
    UIRoot::ResetInstance();
    MainBackgroundController::ResetInstance();
    NavigationPanel::Reset();
    TabButton::AlreadyUnlockedTabs().clear();
    EventController::ResetInstance();
}

// Reads from the source tree through a path the build must define. A file that cannot be opened
// gives an empty string and no error here, so callers have to check the result of parsing it.
inline std::string ReadShipped(const std::string& relative) {
    std::ifstream file(std::string(BRAMBLEHOLT_SOURCE_DIR) + "/assets/StreamingAssets/Keepers/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class MainScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUiState();
        clock.SetFrameStep(1.0 / 60.0);
        // Comes before any object is built, so nothing in the screen starts on another clock.
        engine::Time::SetCurrent(&clock);
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // gone.
        logListener = engine::Debug::AddListener([this](engine::LogLevel, const std::string& line) {
            logged.push_back(line);
        });
        std::string error;
        ASSERT_TRUE(Model::ReadKeepers(ReadShipped("keepers.json"), "keepers.json", error)) << error;
        ASSERT_TRUE(GameResourcesKeeper::Instance().LoadInventoryFromJson(ReadShipped("GameResourcesKeeper.json")));

        container.Bind<engine::di::SignalBus>().AsSingle();
        container.Bind<IUiSound>().FromInstance(sound);
        container.Bind<Session::IAges>().FromInstance(ages);
        // The last chance to add bindings before the container starts.
        BindMore();
        container.Start();
        Signals::InstallSignals(container.Resolve<engine::di::SignalBus>());

        root = BuildMainScreen();
        ASSERT_NE(root, nullptr);
        BuildMore(*root);
        // A failed ASSERT inside BuildMore leaves only that function. Without this check SetUp
        // would carry on with a half-built screen.
        if (HasFatalFailure()) return;
        // Injection waits until BuildMore is done, so objects added by a derived fixture get their
        // services too.
        root->InjectAll(container);
        popups = root->GetComponentInChildren<PopupsController>(true);
        host = root->GetComponentInChildren<ModificationPanelBehaviour>(true);
        panel = root->GetComponentInChildren<NavigationPanel>(true);
        topBar = root->GetComponentInChildren<TopBar>(true);
        ASSERT_TRUE(popups && host && panel && topBar);
        popups->Initialize(container);
    }
    // Screens bind the services their own popups take here.
    virtual void BindMore() {}
    // What a test adds to the shipped main screen before it is injected.
    virtual void BuildMore(engine::GameObject& /*root*/) {}
    // GoogleTest calls this even when SetUp stopped at a failed assertion, so it must not rely on
    // the screen pointers. The loop shuts down first, while the clock, the singletons and the log
    // listener are still in place.
    void TearDown() override {
        loop.Shutdown();
        ResetUiState();
        engine::Debug::RemoveListener(logListener);
        engine::Time::SetCurrent(nullptr);
    }

    // Input is processed before the frame runs. Escape and Tap repeat these two steps by hand,
    // because their events must go in between.
    void Frame() {
        events.Process();
        loop.RunFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // One press and release of the back key, and the frame that reads it.
    void Escape() {
        events.Process();
        // Down and up both arrive before the one frame, so that frame sees a complete press and no
        // key stays held for later ones.
        events.KeyDown(engine::KeyCode::Escape);
        events.KeyUp(engine::KeyCode::Escape);
        loop.RunFrame();
    }
    // A tap at the centre of an object, in screen pixels.
    void Tap(engine::GameObject& target) {
        events.Process();
        // The target must have a RectTransform, as the result is used unchecked.
        events.Tap(engine::RectTransform::Of(target)->WorldRect().Center());
        loop.RunFrame();
    }
    // Returns null when the controller opened nothing, because dynamic_cast passes a null pointer
    // through.
    InfoPopup* ShowInfo(const std::string& title = "Title", const std::string& text = "Text") {
        return dynamic_cast<InfoPopup*>(popups->Show(PopupsController::Type::InfoPopup, InfoPopup::Data{title, text}));
    }
    float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }
    void SetCount(const std::string& id, float value) {
        // The bridge takes differences, not totals. Going from 25 to 5 adds -20, so listeners see
        // the same negative change a purchase would cause.
        InventoryBridge::Instance().AddToInventory(id, value - Count(id));
    }
    // Matches part of a line and searches everything logged since SetUp; the lines are not cleared
    // between calls.
    bool Logged(const std::string& part) const {
        for (const auto& line : logged) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::EventSystem events;
    engine::di::Container container;
    CountingSound sound;
    TestAges ages;
    std::vector<std::string> logged;
    int logListener = 0;
    // The pointers from here on refer into the screen's object tree and are not owned by the
    // fixture. They stay null if SetUp stops before reaching them.
    engine::GameObject* root = nullptr;
    PopupsController* popups = nullptr;
    ModificationPanelBehaviour* host = nullptr;
    NavigationPanel* panel = nullptr;
    TopBar* topBar = nullptr;
};

}  // namespace ui_test
