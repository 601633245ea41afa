/*
 * Checks what the top bar shows and what its buttons open, using the main screen fixture. Tests
 * call Init themselves, then change counts, the age, the support desk or the connection, and read
 * the labels and images. Count, age and support changes are checked without running a frame, as
 * the bar is told of them directly. The offline notice and the safe area depend on time, so their
 * tests move the clock.
 */
#include <gtest/gtest.h>

#include <map>

#include "framework/services/ISupportDeskAnswers.h"

#include "engine/ui/Screen.h"
#include "tests/ui/UiTestSupport.h"

using namespace ui_test;

namespace {

class TopBarTest : public MainScreenTest {};

// A support desk whose unread flag the test sets.
class FakeSupportDesk final : public Settings::ISupportDeskAnswers {
public:
    // Reports the present flag at once, so a new listener need not wait for a change. That call
    // comes before the move, which would leave the handler unusable. Ids start at 1.
    uint64_t AddUnreadListener(Listener listener) override {
        listener(unread);
        listeners[++lastId] = std::move(listener);
        return lastId;
    }
    void RemoveUnreadListener(uint64_t id) override { listeners.erase(id); }
    void Set(bool value) {
        unread = value;
        // Walks the live map, so a listener must not unregister itself while it is being told.
        for (auto& [id, listener] : listeners) listener(value);
    }
    std::map<uint64_t, Listener> listeners;
    uint64_t lastId = 0;
    // Starts true, so the mark appearing right after Init shows that the first answer was used.
    bool unread = true;
};

class TopBarSupportTest : public MainScreenTest {
protected:
    // Runs before the container starts and the screen is injected, so the bar finds the desk when
    // it is built.
    void BindMore() override { container.Bind<Settings::ISupportDeskAnswers>().FromInstance(desk); }
    FakeSupportDesk desk;
};

}  // namespace

TEST_F(TopBarSupportTest, TheSupportMarkFollowsTheDesksUnreadAnswer) {
    EXPECT_FALSE(topBar->_newCommentNotificationPrefab->ActiveSelf());
    topBar->Init();
    EXPECT_TRUE(topBar->_newCommentNotificationPrefab->ActiveSelf());
    desk.Set(false);
    EXPECT_FALSE(topBar->_newCommentNotificationPrefab->ActiveSelf());
    topBar->Init();  // a second start does not listen twice
    EXPECT_EQ(desk.listeners.size(), 1u);
    // Destruction takes effect with the next frame. The bar must unregister by then, or the desk
    // would keep a handler into a dead object.
    engine::Destroy(&topBar->GetGameObject());
    Frame();
    EXPECT_TRUE(desk.listeners.empty());
}

TEST_F(TopBarTest, ItShowsTheAgeAndCountsAndFollowsEveryChangeAtOnce) {
    // Set before Init, so the first assertions cover the initial reading and the later ones the
    // change events.
    SetCount("diamond", 25);
    topBar->Init();
    EXPECT_EQ(topBar->ageLabel->GetText(), LocalizationKeeper::Instance().Localize("stone_age_loc"));
    EXPECT_EQ(topBar->DiamondsCountLabel->GetText(), "25");
    EXPECT_EQ(topBar->ShardsCountLabel->GetText(), "0");
    auto stoneIcon = topBar->ageImage->GetSprite();

    SetCount("diamond", 5);  // a purchase: the negative change updates the bar at once
    EXPECT_EQ(topBar->DiamondsCountLabel->GetText(), "5");
    SetCount("shard", 1500);
    EXPECT_EQ(topBar->ShardsCountLabel->GetText(), "1.5K");

    ages.Reach("!bronze_age");
    EXPECT_EQ(topBar->ageLabel->GetText(), LocalizationKeeper::Instance().Localize("bronze_age_loc"));
    EXPECT_NE(topBar->ageImage->GetSprite(), stoneIcon);
}

// The views write only when their value changed.
TEST_F(TopBarTest, AnUnchangedCountIsNotWrittenAgain) {
    topBar->Init();
    // A text no count can produce: if UpdateView wrote the unchanged count, it would be replaced.
    topBar->ShardsCountLabel->SetText("kept");
    topBar->UpdateView();
    EXPECT_EQ(topBar->ShardsCountLabel->GetText(), "kept");
}

// A quick offline/online flip ends with the notice hidden, not shown.
TEST_F(TopBarTest, AQuickFlipBackOnlineLeavesTheOfflineNoticeHidden) {
    topBar->Init();
    topBar->SetOnline(false);
    Frames(30);  // half a second into the show sequence
    topBar->SetOnline(true);
    clock.SetFrameStep(0.1);
    // Four seconds, enough for any leftover of the show sequence to finish and reveal itself.
    Frames(40);
    EXPECT_FLOAT_EQ(topBar->_offlineNotificationRect->GetColor().a, 0);
    EXPECT_FLOAT_EQ(topBar->_offlineNotificationText->GetColor().a, 0);

    // The same four seconds bring the notice fully up, which shows that the zero above was not
    // read too early.
    topBar->SetOnline(false);
    Frames(40);
    EXPECT_FLOAT_EQ(topBar->_offlineNotificationRect->GetColor().a, 1);
    EXPECT_FLOAT_EQ(topBar->_offlineNotificationText->GetColor().a, 1);
}

TEST_F(TopBarTest, TheDiamondButtonOpensTheShopOnlyOnceItIsUnlocked) {
    topBar->Init();
    host->ShowWindow("QuestsWindow");
    topBar->_diamondsButton->Press();
    EXPECT_EQ(host->CurrentWindow(), "QuestsWindow");
    EXPECT_EQ(sound.plays, 0);
    // The unlock is an ordinary inventory count, read when the button is pressed.
    SetCount("!Store_tab", 1);
    topBar->_diamondsButton->Press();
    EXPECT_EQ(host->CurrentWindow(), "ShopWindow");
    EXPECT_EQ(sound.plays, 1);
}

TEST_F(TopBarTest, SettingsOpensTheFullScreenSettingsPopup) {
    topBar->Init();
    topBar->_settingsButton->Press();
    auto* settings = root->FindChild("FullScreenPopups")->GetComponentInChildren<BasePopup>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetGameObject().Name(), "SettingsPopup");
}

TEST_F(TopBarTest, TheSafeAreaPanelRefitsWithinHalfASecondOfATurn) {
    auto* safe = root->GetComponentInChildren<SafeAreaView>(true);
    auto* rect = engine::RectTransform::Of(safe->GetGameObject());
    Frame();
    // The area starts at y 60 and is 1800 high, so on a 1920 high screen the anchors are 60 / 1920
    // = 0.03125 and (60 + 1800) / 1920 = 0.96875.
    engine::Screen::SetSafeArea({0, 60, 1080, 1800});
    engine::Screen::SetOrientation(engine::ScreenOrientation::PortraitUpsideDown);
    clock.SetFrameStep(0.1);
    // Six steps of 0.1 s pass the half second limit by one step.
    Frames(6);
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 60.0f / 1920.0f);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1860.0f / 1920.0f);
}
