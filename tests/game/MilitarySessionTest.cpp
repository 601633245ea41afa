// The whole game on the manual clock: an army trained in the military window,
// an expedition sent from it, the battle shown round by round in its popup and
// lost, and the troops bought back there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "combat/military/MilitaryKeepers.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Threads.h"
#include "engine/di/Container.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sdk/DeviceInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/session/App.h"
#include "game/CompositionRoot.h"
#include "screens/military/BattlePresentation.h"
#include "screens/military/ExpeditionHintPanelController.h"
#include "screens/military/MilitaryWindow.h"
#include "tests/fixtures/PumpUntil.h"
#include "tests/fixtures/TempDir.h"
#include "tests/game/GameTestSupport.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/popups/PromptPopup.h"

namespace {

// Low draws: the expedition meets an enemy.
class LowRandom final : public engine::IRandomSource {
public:
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float minInclusive, float) override { return minInclusive; }
    float Value() override { return 0.1f; }
    void Seed(uint32_t) override {}
};

class MilitarySessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_test::ResetGameState();
        MilitaryKeeper::ResetInstance();
        BattleKeeper::ResetInstance();
        clock.SetFrameStep(0.05);
        engine::Time::SetCurrent(&clock);
        engine::Random::SetCurrent(&random);
        engine::MainThread::BindToCurrentThread();
        engine::Application::SetPersistentDataPath(dataDir.Path());
        engine::PlayerPrefs::Open(dataDir.Path());
        engine::sdk::DeviceInfo::SetDeviceUniqueIdentifierForTests(std::string("device-e2e-military"));
    }
    void TearDown() override {
        loop.Shutdown();
        bootstrap.reset();
        game_test::ResetGameState();
        MilitaryKeeper::ResetInstance();
        BattleKeeper::ResetInstance();
        engine::PlayerPrefs::Close();
        engine::sdk::DeviceInfo::SetDeviceUniqueIdentifierForTests(std::nullopt);
        engine::Random::SetCurrent(nullptr);
        engine::Time::SetCurrent(nullptr);
    }
    float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }
    void Give(const std::string& id, float amount) { InventoryBridge::Instance().AddToInventory(id, amount, nullptr); }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.05) + 1; ++i) loop.RunFrame();
    }
    void Shot(const char* name) {
        engine::Canvas::ForceUpdateCanvases();
        if (const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS"))
            engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / name, engine::ImageFormat::Png);
    }

    testing_support::TempDir dataDir{"brambleholt-e2e-military"};
    engine::ManualClock clock;
    engine::FrameLoop loop;
    LowRandom random;
    std::unique_ptr<Bootstrap::GameBootstrap> bootstrap;
};

TEST_F(MilitarySessionTest, TrainSendLoseAndBuyTheTroopsBackAllInTheMilitaryWindow) {
    bootstrap = std::make_unique<Bootstrap::GameBootstrap>();
    Game::CompositionRoot::Compose(*bootstrap);
    ASSERT_TRUE(bootstrap->Start());
    App* app = nullptr;
    testing_support::PumpUntil(
        [&] {
            app = engine::FindObjectOfType<App>();
            return app && app->IsProgressInit;
        },
        [&] { loop.RunFrame(); });
    ASSERT_TRUE(app && app->IsProgressInit);
    ASSERT_FALSE(app->GameDataFailed()) << app->GameDataError();
    Seconds(8);  // past the loading screen

    // A kingdom that has researched its way to expeditions and owns a banner.
    for (const char* tech : {"!Basicweapons", "!Exploration", "!Military_tab", "!banner"}) Give(tech, 1);
    InventoryBridge::Instance().DefaultAddMaxCount("population", 5, false);
    Give("population", 5);
    Give("food", 90);
    Give("wood", 90);
    Give("supplies", 2);
    Give("diamond", 10);
    ASSERT_NE(NavigationPanel::Current(), nullptr);
    NavigationPanel::Current()->MoveToMilitaryWindow();
    Seconds(1);
    auto* window = engine::FindObjectOfType<MilitaryWindow>();
    ASSERT_NE(window, nullptr);
    auto* panel = engine::FindObjectOfType<ExpeditionHintPanelController>();
    ASSERT_NE(panel, nullptr);

    // Two archers, trained through their row; a curse on the army's health (the
    // health bonus far below none) makes sure they fall.
    const float citizens = Count("population");
    auto archer = ModificationsKeeper::Instance().GetById("archer");
    ASSERT_TRUE(archer);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(archer->TryDoEffect(false));
    EXPECT_EQ(Count("!archer"), 2);
    EXPECT_EQ(Count("population"), citizens - 2);
    Give("!hp", -0.95f);
    ASSERT_LT(Count("!hp"), 0);
    Seconds(0.5);
    ASSERT_TRUE(panel->_startExpeditionButton->IsInteractable());
    Shot("game-military.png");

    // Set out: the expedition meets an enemy, and the prompt lists it.
    const float food = Count("food");
    panel->OnBuy();
    Seconds(0.2);
    EXPECT_LT(Count("food"), food) << "the expedition's cost is paid";
    ASSERT_TRUE(panel->LastBattle());
    auto* prompt = dynamic_cast<PromptPopup*>(panel->LastBattle()->LastPopup());
    ASSERT_NE(prompt, nullptr) << "the expedition met no enemy";
    prompt->OnYesClick();
    Seconds(0.2);
    BattleInfoPopup* popup = panel->LastBattle()->BattlePopup();
    ASSERT_NE(popup, nullptr);
    Shot("game-battle.png");
    for (int i = 0; i < 60 && panel->LastBattle()->RoundsRunning(); ++i) Seconds(3);
    ASSERT_FALSE(panel->LastBattle()->RoundsRunning());
    ASSERT_TRUE(panel->LastBattle()->Battle()._isLoose) << popup->MainText()->GetText();
    ReclaimTroopsPopup* reclaim = popup->reclaimPopup.Get();
    ASSERT_TRUE(reclaim && reclaim->GetGameObject().ActiveSelf());
    Shot("game-battle-lost.png");

    engine::Handle<BattleInfoPopup> shown(popup);
    const float diamonds = Count("diamond");
    const int ransomBefore = PlayerDataHandler::Instance().PlayerData().HCRansom;
    reclaim->OnReclaimClicked();
    Seconds(0.2);
    EXPECT_EQ(Count("diamond"), diamonds - reclaim->Price());
    EXPECT_EQ(PlayerDataHandler::Instance().PlayerData().HCRansom, ransomBefore + reclaim->Price());
    EXPECT_FALSE(shown.Get()) << "paid after the last round: the popup closes itself";
    EXPECT_EQ(Count("!archer"), 2) << "bought back: nobody fell";
}

}  // namespace
