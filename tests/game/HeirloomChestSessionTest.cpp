// The whole game on the manual clock: a chest appears on the home screen, is
// opened through the rewarded-ad handler and its rewards are accepted; the
// heirlooms won show in the heirloom tab, where one is worn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "economy/chests/ChestRepository.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/heirlooms/HeirloomSlotService.h"
#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Threads.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sdk/IAdsPlatform.h"
#include "engine/ui/Canvas.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/config/NetworkSettings.h"
#include "framework/sceneflow/LoadingScreenView.h"
#include "framework/session/App.h"
#include "framework/signals/HeirloomSignals.h"
#include "game/CompositionRoot.h"
#include "screens/chests/ChestScreens.h"
#include "screens/heirlooms/HeirloomScreens.h"
#include "tests/fixtures/PumpUntil.h"
#include "tests/fixtures/TempDir.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/game/BackendGameSupport.h"
#include "tests/game/GameTestSupport.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace {

// At this step the 600 frames Until allows by default come to 30 simulated seconds, and a 40-frame
// pause to 2.
constexpr double FrameSeconds = 0.05;

using game_test::WatchedAd;

// Runs the game on the base fixture's frame loop with an ad handler the test owns. Boot binds that
// very object into the game's container, so ad.played counts the ads the game really asked for.
class HeirloomChestSessionTest : public game_test::WholeGameTest {
protected:
    HeirloomChestSessionTest() : WholeGameTest(FrameSeconds, "device-chests-1") {}

    void Boot() {
        App* app = StartGame([this](Bootstrap::GameBootstrap& game) {
            return game_test::ProvideAlwaysReachable(
                game, [this](engine::di::Container& c) { c.Bind<engine::sdk::IHouseAd>().FromInstance(ad); });
        });
        ASSERT_NE(app, nullptr);
        // The loading screen goes once the login has answered or failed: in real time.
        testing_support::PumpUntil([] { return engine::FindObjectsOfType<LoadingScreenView>().empty(); },
                                   [&] { loop.RunFrame(); });
    }
    // Checks done before each frame and once more after the last, so a condition met by the final
    // frame still counts. The closing call repeats the check after a success too, so done must
    // bear being called again. A condition that is never true turns this into a plain wait of
    // exactly that many frames.
    bool Until(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) loop.RunFrame();
        return done();
    }
    // The layout is brought up to date whether or not a picture is kept; only the file depends on
    // the environment variable, and its directory has to exist already.
    void Shot(const std::string& name) {
        engine::Canvas::ForceUpdateCanvases();
        if (const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS"))
            engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / (name + ".png"), engine::ImageFormat::Png);
    }
    template <typename T>
    T& Resolve() {
        return bootstrap->Container()->Resolve<T>();
    }
    static float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }

    LogCapture log;
    WatchedAd ad;
};

// Each stage hands a live object to the next: the presenter leads to the offer, the offer to the
// reward popup. The heirloom half needs only the booted game, because its heirlooms are generated
// by signal and not taken from the chest.
TEST_F(HeirloomChestSessionTest, AChestOpenedByAnAdGivesItsRewardsAndTheHeirloomsShowInTheirTab) {
    Boot();
    // Far enough on for chests to come.
    InventoryBridge::Instance().AddToInventory("!Military_tab", 1, nullptr);
    ChestModel& chest = *Resolve<ChestRepository>().GetChestByType(ChestTypes::regular);
    // With nothing left on the timer the chest is due at once, so the wait below covers only its
    // presenter coming up.
    chest.SetAppearingTimer(0);

    ChestPresenter* presenter = nullptr;
    // Only a presenter that is of the regular type and already shown is taken, so the pointer
    // stays null until there is a button worth pressing.
    ASSERT_TRUE(Until([&] {
        for (auto* p : engine::FindObjectsOfType<ChestPresenter>())
            if (p->_chestType == ChestTypes::regular && p->IsShown()) presenter = p;
        return presenter != nullptr;
    })) << "the regular chest never showed on the home screen";
    Shot("chest-home");

    presenter->_button->OnClick.Invoke();
    RegularChestSelectionPopup* offer = nullptr;
    // The popup is looked up afresh on every check, so offer comes from the latest search and not
    // from an earlier frame.
    ASSERT_TRUE(Until([&] {
        auto found = engine::FindObjectsOfType<RegularChestSelectionPopup>();
        offer = found.empty() ? nullptr : found.front();
        return offer != nullptr;
    }));
    loop.RunFrame();
    Shot("chest-offer");
    // Both counts are read before the button is pressed, so the comparison at the end holds
    // whether rewards are credited on opening or on accepting.
    const float coins = Count("coin");
    const float boosts = Count("BoostTime");
    offer->_openChestButton->OnClick.Invoke();

    // The chest may come back on its own later (its next delay is drawn at random), so
    // watch for it leaving rather than asking once at the end.
    bool left = false;
    RewardPopup* reward = nullptr;
    ASSERT_TRUE(Until([&] {
        // Latched with its own old value: one frame without the chest is enough, even if it is
        // back by the time the popup is ready.
        left = left || !presenter->IsShown();
        auto found = engine::FindObjectsOfType<RewardPopup>();
        reward = found.empty() ? nullptr : found.front();
        // The popup can exist before it is usable, so its accept button must be active and at
        // least one reward spawned. The null test has to come first, as the other two read through
        // the pointer.
        return reward && reward->_acceptRewardsButton->GetGameObject().ActiveSelf() && reward->Spawned().size() > 0;
    })) << "no reward popup after the ad";
    EXPECT_EQ(ad.played, 1);
    EXPECT_TRUE(left) << "an opened chest leaves the home screen";
    // Never satisfied on purpose: 30 frames, or 1.5 simulated seconds, pass before the picture is
    // taken.
    Until([] { return false; }, 30);
    Shot("chest-rewards");
    reward->_acceptRewardsButton->OnClick.Invoke();
    loop.RunFrame();
    // The two counts are added together because either one may be what the chest paid; a rise in
    // one is enough as long as the other does not fall by as much.
    EXPECT_GT(Count("coin") + Count("BoostTime"), coins + boosts);
    EXPECT_TRUE(engine::FindObjectsOfType<RewardPopup>().empty());

    // Heirlooms won elsewhere, shown in their tab; the first is worn.
    auto& bus = Resolve<engine::di::SignalBus>();
    // One signal per heirloom; the number of views asserted below has to match this loop's count.
    for (int i = 0; i < 6; ++i) bus.Fire(Signals::HeirloomSignals::GenerateHeirloom{});
    auto* host = engine::FindObjectOfType<ModificationPanelBehaviour>();
    ASSERT_NE(host, nullptr);
    host->ShowWindow(HeirloomWindow::ClassName);
    Until([] { return false; }, 5);
    // The cast gives null when the panel's current window is of another type, and the assertion
    // then stops the test before the window is used.
    auto* window = dynamic_cast<HeirloomWindow*>(host->GetCurrentWindow());
    ASSERT_NE(window, nullptr);
    auto* views = window->GetGameObject().GetComponent<HeirloomViewController>();
    ASSERT_EQ(views->AllViews().size(), 6u);
    HeirloomView* first = views->AllViews().front().Get();
    first->Select();
    Until([] { return false; }, 40);
    // The hint with the equip button belongs to the pack around the view, not to the view itself,
    // so it is reached through the parent.
    HeirloomPackCtrl* pack = first->GetGameObject().GetComponentInParent<HeirloomPackCtrl>(true);
    ASSERT_TRUE(pack && pack->HintOpen());
    pack->Hint()->_equipButton->OnClick.Invoke();
    loop.RunFrame();
    // Wearing is checked on both sides: the view's slot flag and the state kept in its model.
    EXPECT_TRUE(first->IsInSlot);
    EXPECT_TRUE(first->Model->GetState());
    // Selecting a second heirloom leaves the first one worn, so the picture is taken with one worn
    // and another picked. Index 1 exists because six views were asserted.
    views->AllViews()[1]->Select();
    Until([] { return false; }, 40);
    Shot("heirlooms-tab");
}

}  // namespace
