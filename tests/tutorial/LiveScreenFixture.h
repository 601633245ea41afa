/*
 * Prepares a running main screen for tutorial tests and gives them helpers to tap it, look things
 * up and display one step. SetUp unlocks four tabs and opens the quests window. BuildMore hangs
 * the overlay layer on the screen, and ShowStep later draws on that layer. Tutorial state is reset
 * both before and after each test, so nothing carries over.
 */
#pragma once

// The shipped main screen with the home window, the shipped kingdom data, the
// tutorial's overlay layer and one stage of hand-made steps.

#include "screens/quests/HomeScreen.h"
#include "tests/screens/WindowFixture.h"
#include "tests/tutorial/TutorialTestSupport.h"

namespace tutorial_test {

class LiveScreenTest : public ui_test::MainScreenTest {
protected:
    void SetUp() override {
        ResetTutorialState();
        KeepScreenClassesLinked();
        // The store is a member of this fixture, so TearDown clears the pointer again before the
        // member dies.
        engine::PlayerPrefs::SetStore(&prefs);
        MainScreenTest::SetUp();
        // A failed ASSERT only leaves the function it stands in, so without this check the lines
        // below would run on a half-built screen.
        if (HasFatalFailure()) return;
        for (const char* tab : {"!Buildings_tab", "!Quests_tab", "!Jobs_tab", "!Store_tab"})
            InventoryBridge::Instance().AddToInventory(tab, 1, nullptr);
        // Runs after the tab items are in the inventory, so that the refresh finds them owned.
        panel->Init();
        panel->UpdateActiveTabs();
        host->ShowWindow("QuestsWindow");
        Frames(3);
    }
    void BindMore() override {
        // Only the test's own steps.
        TutorialKeeper::ResetInstance();
        container.Bind<IHintPanelServices>().FromInstance(panelServices);
        container.Bind<Services::ITutorial>().FromInstance(static_cast<Services::ITutorial&>(Tutorial::Instance()));
    }
    void BuildMore(engine::GameObject& screen) override {
        ASSERT_TRUE(InstallQuestsWindow(screen));
        overlays = &OverlayControl::CreateIn(screen);
    }
    void TearDown() override {
        MainScreenTest::TearDown();
        ResetTutorialState();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    void TapAt(engine::Vector2 point) {
        events.Process();
        events.Tap(point);
        loop.RunFrame();
    }
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* found = root->FindChild(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    TabButton& Tab(const std::string& id) { return *panel->GetTab(id); }
    // The tutorial overlay showing step, as App shows it.
    TutorialOverlay& ShowStep(const std::shared_ptr<TutorialStep>& step) {
        TutorialOverlay* overlay = overlays->ShowOverlay<TutorialOverlay>();
        EXPECT_NE(overlay, nullptr);
        overlay->SetToTutorialStep(step);
        Frame();
        return *overlay;
    }
    // The step is built in memory only and is not added to the tutorial's rows. Tests change its
    // fields before or after showing it.
    static std::shared_ptr<TutorialStep> Step(const std::string& highlight, const std::string& data = "",
                                              const std::string& pivot = "0,0") {
        auto step = std::make_shared<TutorialStep>();
        step->Id = "live";
        step->StepNumber = 1;
        step->HighlightType = highlight;
        step->HIghlightData = data;
        step->HighlightPivot = pivot;
        step->Arrow = "Top";
        step->LocId = "Okay_loc";
        step->TextPanelAnchor = "Top";
        return step;
    }

    engine::PlayerPrefsStore prefs;
    screens_test::QuietHintServices panelServices;
    OverlayControl* overlays = nullptr;
};

}  // namespace tutorial_test
