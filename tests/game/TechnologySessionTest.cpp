/*
 * Plays one research from start to finish in the composed game. The test grants the items, opens
 * the technologies window, clicks the research cell, buys through the hint panel and closes the
 * popup by its button. Age, PlayerDataHandler and InventoryBridge are reached through their shared
 * instances, so state set by one step is what the next one reads. The order matters, because each
 * screen object is looked up after the step that shows it.
 */
#include <gtest/gtest.h>

#include "economy/ages/Age.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Threads.h"
#include "engine/sdk/DeviceInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/session/App.h"
#include "game/CompositionRoot.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "screens/technologies/NewTechPopup.h"
#include "screens/technologies/TechnologiesWindow.h"
#include "tests/fixtures/PumpUntil.h"
#include "tests/fixtures/TempDir.h"
#include "tests/game/GameTestSupport.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace {

// The whole game: a technology that opens an age, researched in the window.
class TechnologySessionTest : public game_test::WholeGameTest {
protected:
    TechnologySessionTest() : WholeGameTest(0.05, "device-e2e-technology") {}
    void Give(const std::string& id, float amount) { InventoryBridge::Instance().AddToInventory(id, amount, nullptr); }
    template <typename T>
    static T* Shown(const std::string& rowId) {
        // The panel may show nothing yet, so the pointer is tested before Id is read. The first
        // match wins, and no match gives null for the caller to assert on.
        for (T* found : engine::FindObjectsOfType<T>())
            if (found->ShowedModification() && found->ShowedModification()->Id == rowId) return found;
        return nullptr;
    }

};

TEST_F(TechnologySessionTest, TheAgeATechnologyOpensWaitsForItsPopupToClose) {
    App* app = StartGame();
    ASSERT_NE(app, nullptr);
    Seconds(8);  // past the loading screen

    // A library, knowledge, and fifty invested in the economy: agriculture can be researched.
    Give("!library", 1);
    Give("!Technologies_tab", 1);
    Give("knowledge", 200);
    Give("!Economy", 50);
    auto* host = engine::FindObjectOfType<ModificationPanelBehaviour>();
    ASSERT_NE(host, nullptr);
    host->ShowWindow("TechnologiesWindow");
    Seconds(1);
    TechSetter* cell = nullptr;
    // There is no break, so with several matching cells the last one found is used.
    for (TechSetter* found : engine::FindObjectsOfType<TechSetter>())
        if (found->CurrentModification() && found->CurrentModification()->Id == "Agriculture") cell = found;
    ASSERT_NE(cell, nullptr) << "agriculture is in the research list";
    cell->GetGameObject().GetComponent<OpenHintCellButton>()->OnButtonClick();
    Seconds(2);
    HintPanelController* panel = Shown<HintPanelController>("Agriculture");
    ASSERT_NE(panel, nullptr);

    // Taken before the purchase, so the final check measures a difference of one and does not
    // depend on the number in the starting profile.
    const int opened = PlayerDataHandler::Instance().PlayerData().NumberOfTechnologiesOpened;
    panel->OnBuy();
    Seconds(0.5);
    auto* popup = engine::FindObjectOfType<NewTechPopup>();
    ASSERT_NE(popup, nullptr) << "the game's panel services open the popup";
    EXPECT_EQ(popup->techTitle->GetText(), "Agriculture");
    // While the popup is open the unlock is only marked as deferred and the current age stays the
    // old one. Closing the popup applies the age and clears the mark.
    EXPECT_TRUE(Age::Instance().DeferredTechAgeUnlock());
    EXPECT_EQ(Age::Instance().CurrentAge()->Id, "!stone_age") << "the age waits for the popup";

    popup->okButton->OnClick.Invoke();
    Seconds(0.5);
    EXPECT_EQ(Age::Instance().CurrentAge()->Id, "!agriculture_age");
    EXPECT_FALSE(Age::Instance().DeferredTechAgeUnlock());
    EXPECT_EQ(PlayerDataHandler::Instance().PlayerData().NumberOfTechnologiesOpened, opened + 1);
}

}  // namespace
