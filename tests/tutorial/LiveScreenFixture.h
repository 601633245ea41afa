#pragma once

// The shipped main screen with the home window, the shipped kingdom data, the
// tutorial's overlay layer and one stage of hand-made steps.

#include "screens/ScreenClasses.h"
#include "screens/panel/IHintPanelServices.h"
#include "screens/quests/HomeScreen.h"
#include "tests/tutorial/TutorialTestSupport.h"
#include "tests/ui/UiTestSupport.h"

namespace tutorial_test {

class QuietPanelServices final : public IHintPanelServices {
public:
    void RecordPurchase(const std::string&, const std::string&) override {}
    void ShowNewTechnology(const std::shared_ptr<Modification>&, bool) override {}
    void ShowBoostOffer(const std::shared_ptr<Modification>&) override {}
    void PlayPurchaseSound(const std::string&) override {}
    void PlayClickSound() override {}
    void RequestSave() override {}
};

class LiveScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui_test::ResetUiState();
        ResetTutorialState();
        KeepScreenClassesLinked();
        clock.SetFrameStep(1.0 / 60.0);
        engine::Time::SetCurrent(&clock);
        engine::PlayerPrefs::SetStore(&prefs);
        logListener = engine::Debug::AddListener([this](engine::LogLevel, const std::string& line) { logged.push_back(line); });
        std::string error;
        ASSERT_TRUE(Model::ReadKeepers(ui_test::ReadShipped("keepers.json"), "keepers.json", error)) << error;
        ASSERT_TRUE(GameResourcesKeeper::Instance().LoadInventoryFromJson(ui_test::ReadShipped("GameResourcesKeeper.json")));
        // Only the test's own steps.
        TutorialKeeper::ResetInstance();

        container.Bind<engine::di::SignalBus>().AsSingle();
        container.Bind<IUiSound>().FromInstance(sound);
        container.Bind<Session::IAges>().FromInstance(ages);
        container.Bind<IHintPanelServices>().FromInstance(panelServices);
        container.Bind<Services::ITutorial>().FromInstance(static_cast<Services::ITutorial&>(Tutorial::Instance()));
        container.Start();
        Signals::InstallSignals(container.Resolve<engine::di::SignalBus>());

        root = BuildMainScreen();
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(InstallQuestsWindow(*root));
        overlays = &OverlayControl::CreateIn(*root);
        root->InjectAll(container);
        popups = root->GetComponentInChildren<PopupsController>(true);
        host = root->GetComponentInChildren<ModificationPanelBehaviour>(true);
        panel = root->GetComponentInChildren<NavigationPanel>(true);
        ASSERT_TRUE(popups && host && panel);
        popups->Initialize(container);
        for (const char* tab : {"!Buildings_tab", "!Quests_tab", "!Jobs_tab", "!Store_tab"})
            InventoryBridge::Instance().AddToInventory(tab, 1, nullptr);
        panel->Init();
        panel->UpdateActiveTabs();
        host->ShowWindow("QuestsWindow");
        Frames(3);
    }
    void TearDown() override {
        loop.Shutdown();
        ResetTutorialState();
        ui_test::ResetUiState();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Debug::RemoveListener(logListener);
        engine::Time::SetCurrent(nullptr);
    }

    void Frame() {
        events.Process();
        loop.RunFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void TapAt(engine::Vector2 point) {
        events.Process();
        events.Tap(point);
        loop.RunFrame();
    }
    void Tap(engine::GameObject& target) { TapAt(engine::RectTransform::Of(target)->WorldRect().Center()); }
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* found = root->FindChild(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    TabButton& Tab(const std::string& id) { return *panel->GetTab(id); }
    bool Logged(const std::string& part) const {
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // The tutorial overlay showing step, as App shows it.
    TutorialOverlay& ShowStep(const std::shared_ptr<TutorialStep>& step) {
        TutorialOverlay* overlay = overlays->ShowOverlay<TutorialOverlay>();
        EXPECT_NE(overlay, nullptr);
        overlay->SetToTutorialStep(step);
        Frame();
        return *overlay;
    }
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

    engine::ManualClock clock;
    engine::PlayerPrefsStore prefs;
    engine::FrameLoop loop;
    engine::EventSystem events;
    engine::di::Container container;
    ui_test::CountingSound sound;
    ui_test::TestAges ages;
    QuietPanelServices panelServices;
    std::vector<std::string> logged;
    int logListener = 0;
    engine::GameObject* root = nullptr;
    OverlayControl* overlays = nullptr;
    PopupsController* popups = nullptr;
    ModificationPanelBehaviour* host = nullptr;
    NavigationPanel* panel = nullptr;
};

}  // namespace tutorial_test
