#include <gtest/gtest.h>

#include "engine/ui/Screen.h"
#include "tests/ui/UiTestSupport.h"

using namespace ui_test;

namespace {

class TopBarTest : public MainScreenTest {};

}  // namespace

TEST_F(TopBarTest, ItShowsTheAgeAndCountsAndFollowsEveryChangeAtOnce) {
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
    Frames(40);
    EXPECT_FLOAT_EQ(topBar->_offlineNotificationRect->GetColor().a, 0);
    EXPECT_FLOAT_EQ(topBar->_offlineNotificationText->GetColor().a, 0);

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
    engine::Screen::SetSafeArea({0, 60, 1080, 1800});
    engine::Screen::SetOrientation(engine::ScreenOrientation::PortraitUpsideDown);
    clock.SetFrameStep(0.1);
    Frames(6);
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 60.0f / 1920.0f);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1860.0f / 1920.0f);
}
