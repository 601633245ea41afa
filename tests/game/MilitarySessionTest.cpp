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
    // Gives the lowest allowed result whatever the upper bound: a range of 3 to 9 yields 3 every
    // time.
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float minInclusive, float) override { return minInclusive; }
    // A constant low value: a check of the form "value below chance" succeeds for any chance above
    // 0.1.
    float Value() override { return 0.1f; }
    // Ignored, so seeding by the game cannot change the draws.
    void Seed(uint32_t) override {}
};

class MilitarySessionTest : public game_test::WholeGameTest {
protected:
    MilitarySessionTest() : WholeGameTest(0.05, "device-e2e-military") {}
    void SetUp() override {
        // The base set-up runs first, so nothing it installs can replace the low draws; the test
        // starts the game only afterwards, so all of its play uses them.
        WholeGameTest::SetUp();
        engine::Random::SetCurrent(&random);
    }
    void TearDown() override {
        // The game is torn down while the random source is still in place. The pointer is cleared
        // after that, before the fixture and its member go away.
        WholeGameTest::TearDown();
        engine::Random::SetCurrent(nullptr);
    }
    float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }
    void Give(const std::string& id, float amount) { InventoryBridge::Instance().AddToInventory(id, amount, nullptr); }
    void Shot(const char* name) {
        // Canvases are brought up to date even when no picture is kept, so a run with pictures and
        // one without do the same layout work.
        engine::Canvas::ForceUpdateCanvases();
        // The variable names the folder for the pictures; when it is unset nothing is written.
        if (const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS"))
            engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / name, engine::ImageFormat::Png);
    }

    // Only its address is handed to the engine, so it has to live until TearDown has cleared it.
    LowRandom random;
};

TEST_F(MilitarySessionTest, TrainSendLoseAndBuyTheTroopsBackAllInTheMilitaryWindow) {
    App* app = StartGame();
    ASSERT_NE(app, nullptr);
    Seconds(8);  // past the loading screen

    // A kingdom that has researched its way to expeditions and owns a banner.
    for (const char* tech : {"!Basicweapons", "!Exploration", "!Military_tab", "!banner"}) Give(tech, 1);
    // Room for five more people is made before they are added.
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
    // Each archer uses up one citizen: from 5 citizens, 3 would be left.
    EXPECT_EQ(Count("population"), citizens - 2);
    Give("!hp", -0.95f);
    // Makes sure the inventory kept the amount below zero. Had it been cut to zero, the battle
    // could be won and the test would fail much later, far from the cause.
    ASSERT_LT(Count("!hp"), 0);
    Seconds(0.5);
    // OnBuy is called directly below and does not go through the button, so whether a player could
    // press it is checked separately.
    ASSERT_TRUE(panel->_startExpeditionButton->IsInteractable());
    Shot("game-military.png");

    // Set out: the expedition meets an enemy, and the prompt lists it.
    const float food = Count("food");
    panel->OnBuy();
    Seconds(0.2);
    EXPECT_LT(Count("food"), food) << "the expedition's cost is paid";
    ASSERT_TRUE(panel->LastBattle());
    // The cast gives null for no popup as well as for one of another kind, and both mean that no
    // enemy was met.
    auto* prompt = dynamic_cast<PromptPopup*>(panel->LastBattle()->LastPopup());
    ASSERT_NE(prompt, nullptr) << "the expedition met no enemy";
    prompt->OnYesClick();
    Seconds(0.2);
    BattleInfoPopup* popup = panel->LastBattle()->BattlePopup();
    ASSERT_NE(popup, nullptr);
    Shot("game-battle.png");
    // Waits at most 60 times 3, or 180 seconds, and stops as soon as the rounds end. The next
    // check tells a battle that never ended from one that ended the wrong way.
    for (int i = 0; i < 60 && panel->LastBattle()->RoundsRunning(); ++i) Seconds(3);
    ASSERT_FALSE(panel->LastBattle()->RoundsRunning());
    ASSERT_TRUE(panel->LastBattle()->Battle()._isLoose) << popup->MainText()->GetText();
    ReclaimTroopsPopup* reclaim = popup->reclaimPopup.Get();
    // The offer has to be open by itself once the battle is lost; nothing is pressed to bring it
    // up.
    ASSERT_TRUE(reclaim && reclaim->GetGameObject().ActiveSelf());
    Shot("game-battle-lost.png");

    // Taken before the payment, because afterwards it answers whether the popup still exists,
    // which a plain pointer cannot.
    engine::Handle<BattleInfoPopup> shown(popup);
    const float diamonds = Count("diamond");
    // The ransom total in the profile may not start at zero, so its growth is compared with the
    // price.
    const int ransomBefore = PlayerDataHandler::Instance().PlayerData().HCRansom;
    reclaim->OnReclaimClicked();
    Seconds(0.2);
    EXPECT_EQ(Count("diamond"), diamonds - reclaim->Price());
    EXPECT_EQ(PlayerDataHandler::Instance().PlayerData().HCRansom, ransomBefore + reclaim->Price());
    EXPECT_FALSE(shown.Get()) << "paid after the last round: the popup closes itself";
    EXPECT_EQ(Count("!archer"), 2) << "bought back: nobody fell";
}

}  // namespace
