/*
 * Checks what the player sees and gets on reaching a new age: the two full panels on the home
 * window, one for the first time and one after a reset, and the two advancement popups. The tests
 * put the kingdom in the agriculture age, open a panel through the home window, step frames until
 * its animation lets go of the buttons, then tap OK. Fakes for the resource effect and the tab bar
 * record what that tap sets off. The age must be set up before a panel is shown, since the texts
 * and the claim depend on it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "economy/ages/Age.h"
#include "engine/render/ScreenCapture.h"
#include "engine/text/NumberFormatter.h"
#include "engine/ui/Canvas.h"
#include "framework/effects/EffectHelper.h"
#include "framework/effects/IEffectFeedback.h"
#include "framework/session/INavigationPanel.h"
#include "screens/ages/AgePanels.h"
#include "screens/quests/HomeScreen.h"
#include "screens/quests/QuestsWindow.h"
#include "tests/ui/UiTestSupport.h"

using namespace ui_test;

namespace {

// Records each flying-resource effect as icon and amount, so a test can tell both how many flew
// and what they carried.
class Flights final : public IEffectFeedback {
public:
    void CreateResourceBoughtEffect(const engine::RectTransform&, const std::string& iconId, float count) override {
        flown.emplace_back(iconId, count);
    }
    std::vector<std::pair<std::string, float>> flown;
};

// Counts the refreshes of the tabs, which shows whether OK has just opened the shop.
class TabBar final : public Session::INavigationPanel {
public:
    void UpdateActiveTabs() override { ++updates; }
    void Init() override {}
    void MoveToQuestWindow() override {}
    int updates = 0;
};

class AgePanelsTest : public MainScreenTest {
protected:
    void BindMore() override {
        // Age is a singleton that outlives a test, so it is reset before the screen is built and
        // again after it is gone; otherwise one test's age would leak into the next.
        Age::ResetInstance();
        container.Bind<Session::INavigationPanel>().FromInstance(tabBar);
    }
    void TearDown() override {
        // The bound feedback is a local of the test body, so its address must not stay behind for
        // later tests.
        EffectHelper::BindFeedback(nullptr);
        MainScreenTest::TearDown();
        Age::ResetInstance();
    }

    // Builds the home window on first use and returns the same one afterwards, so a test can show
    // several panels in a row on one window. Injection comes before the window is shown, so its
    // parts have their services, the fake tab bar among them, by the first frame.
    QuestsWindow& Home() {
        if (!home) {
            InstallQuestsWindow(*root);
            home = root->GetComponentInChildren<QuestsWindow>(true);
            home->GetGameObject().InjectAll(container);
            host->ShowWindow("QuestsWindow");
            Frame();
        }
        return *home;
    }
    // The kingdom in the agriculture age.
    void ReachAgriculture() {
        // The count goes in before Init, so that Init already finds the age owned.
        SetCount("!Agriculture", 1);
        Age::Instance().Init();
    }
    static void Shot(const std::string& name) {
        // Pictures are taken only when this variable names a folder; an ordinary run returns here,
        // and no test result depends on them.
        const char* folder = std::getenv("BRAMBLEHOLT_TEST_SHOTS");
        if (!folder) return;
        engine::Canvas::ForceUpdateCanvases();
        engine::ScreenCapture::CaptureToFile(std::filesystem::path(folder) / (name + ".png"), engine::ImageFormat::Png);
    }

    // The panel shown through its fade-in, then its OK tapped.
    void ShowAndAccept(bool afterPrestige) {
        // Returns nothing because a fatal assertion needs a void function; such a failure leaves
        // this helper only, not the test that called it.
        QuestsWindow& window = Home();
        window.ShowAgeChange(afterPrestige);
        // The buttons are free after 120 frames, as the first test checks; ten more give some
        // slack.
        Frames(130);
        engine::Button* okay = afterPrestige ? window.changeAgeAfterPrestigePanel.Get()->okeyButton.Get()
                                             : window.changeAgePanel.Get()->okeyButton.Get();
        ASSERT_TRUE(okay->Interactable());
        Tap(okay->GetGameObject());
    }

    // Null until Home() is first called; the component belongs to the tree under root, not to the
    // fixture.
    QuestsWindow* home = nullptr;
    TabBar tabBar;
};

// Either panel: its buttons wait for the title to fade in; OK puts the bars back.
TEST_F(AgePanelsTest, ThePanelOfANewAgeCannotBeLeftBeforeItsTitleHasFadedIn) {
    // Both panels run on the same window, so the second pass also proves that the first OK left
    // everything ready to be shown again.
    for (const bool afterPrestige : {false, true}) {
        SCOPED_TRACE(afterPrestige ? "after a reset" : "the first time");
        ReachAgriculture();
        QuestsWindow& window = Home();
        ChangeAgeAnimation* animation = window.changeAgeAnimation.Get();
        ASSERT_NE(animation, nullptr);
        EXPECT_FALSE(animation->Playing());

        window.ShowAgeChange(afterPrestige);
        engine::GameObject& shown = afterPrestige ? window.changeAgeAfterPrestigePanel.Get()->GetGameObject()
                                                  : window.changeAgePanel.Get()->GetGameObject();
        engine::GameObject& hidden = afterPrestige ? window.changeAgePanel.Get()->GetGameObject()
                                                   : window.changeAgeAfterPrestigePanel.Get()->GetGameObject();
        engine::Button* okay = afterPrestige ? window.changeAgeAfterPrestigePanel.Get()->okeyButton.Get()
                                             : window.changeAgePanel.Get()->okeyButton.Get();
        EXPECT_TRUE(shown.ActiveSelf());
        EXPECT_FALSE(hidden.ActiveSelf());
        EXPECT_TRUE(animation->Playing());
        EXPECT_FALSE(okay->Interactable());
        EXPECT_FALSE(window.topBarRoot.Get()->ActiveSelf()) << "the bars make way";

        Frames(60);  // the sun: 1.2 s, then about half a second of title
        // Checking halfway, not just at the start, catches buttons that are freed when the sun is
        // done instead of when the title is.
        EXPECT_FALSE(okay->Interactable()) << "the title is still fading in";
        Frames(60);
        EXPECT_TRUE(okay->Interactable());
        EXPECT_FLOAT_EQ(animation->newAgeTitle.Get()->GetColor().a, 1.0f);
        EXPECT_EQ(animation->newAgeName.Get()->GetText(), "Agriculture age");
        if (!afterPrestige) {
            EXPECT_TRUE(window.changeAgePanel.Get()->shareButton.Get()->Interactable());
            Shot("age-change");
        }

        Tap(okay->GetGameObject());
        EXPECT_FALSE(shown.ActiveSelf());
        EXPECT_FALSE(animation->Playing());
        EXPECT_TRUE(window.topBarRoot.Get()->ActiveSelf());
    }
}

// The age's name once faded in reads on its own: not over the title picture nor over either panel's card.
TEST_F(AgePanelsTest, TheAgesNameSitsBetweenItsTitleAndThePanelWithoutCoveringEither) {
    ReachAgriculture();
    QuestsWindow& window = Home();
    const auto rectOf = [](engine::Component& part) { return engine::RectTransform::Of(part.GetGameObject())->WorldRect(); };
    const auto overlap = [](engine::Rect a, engine::Rect b) {
        // Strict comparisons let edges touch: spans 0 to 10 and 10 to 20 do not overlap, as 10 <
        // 10 is false.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (const bool afterPrestige : {false, true}) {
        SCOPED_TRACE(afterPrestige ? "after a reset" : "the first time");
        window.ShowAgeChange(afterPrestige);
        Frames(120);
        // Positions are read straight from the layout below, so it has to be brought up to date
        // first.
        engine::Canvas::ForceUpdateCanvases();
        ChangeAgeAnimation* animation = window.changeAgeAnimation.Get();
        engine::Button* okay = afterPrestige ? window.changeAgeAfterPrestigePanel.Get()->okeyButton.Get()
                                             : window.changeAgePanel.Get()->okeyButton.Get();
        const engine::Rect name = rectOf(*animation->newAgeName.Get());
        // The card is taken to be the direct parent of the OK button; moving the button deeper in
        // the template would change what is measured here.
        const engine::Rect card = engine::RectTransform::Of(*okay->GetGameObject().Parent())->WorldRect();
        EXPECT_FALSE(overlap(name, card)) << "the name lies on the panel";
        EXPECT_FALSE(overlap(name, rectOf(*animation->newAgeTitle.Get()))) << "the name lies on the title";
        Tap(okay->GetGameObject());
    }
}

// While a panel shows, the quest list and the corner buttons are out of play; OK gives them back.
TEST_F(AgePanelsTest, APanelTakesTheHomeAwayAndItsOkayGivesItBack) {
    ReachAgriculture();
    QuestsWindow& window = Home();
    ASSERT_TRUE(window.questsWindow && window.statisticsButton && window.showHideButton);
    SetCount("!lumbermill", 1);
    // The list is switched on by hand, so that its vanishing and its return are both real changes.
    window.questsWindow.Get()->SetActive(true);
    // Earlier steps may have made sounds, so only the increase after this point counts.
    const int clicks = sound.plays;
    window.ShowAgeChange(false);
    EXPECT_TRUE(Logged("[QuestWindow] -> OnAgeChange()"));
    EXPECT_FALSE(window.questsWindow.Get()->ActiveSelf());
    EXPECT_FALSE(window.statisticsButton.Get()->Interactable());
    EXPECT_FALSE(window.showHideButton.Get()->Interactable());
    Frames(130);
    Tap(window.changeAgePanel.Get()->okeyButton.Get()->GetGameObject());
    EXPECT_TRUE(window.questsWindow.Get()->ActiveSelf());
    EXPECT_TRUE(window.statisticsButton.Get()->Interactable());
    EXPECT_TRUE(window.showHideButton.Get()->Interactable());
    EXPECT_GT(sound.plays, clicks);
}

// The first age is claimed by its panel's OK: once, with five diamonds flying
// from the button; the panel after a reset claims nothing. A kingdom without
// the shop yet gets it with its first age.
TEST_F(AgePanelsTest, TheFirstAgesOkayClaimsTheAgeOnceWithItsDiamonds) {
    Flights flights;
    EffectHelper::BindFeedback(&flights);
    ReachAgriculture();
    // With the shop still closed, the first OK of either panel has to open it; the reset panel
    // comes first here, which shows that opening the shop does not hang on claiming the age.
    SetCount("!Store_tab", 0);
    ASSERT_EQ(Count("!agriculture_age"), 0);

    ShowAndAccept(true);
    EXPECT_EQ(Count("!agriculture_age"), 0);
    EXPECT_TRUE(flights.flown.empty());
    EXPECT_EQ(Count("!Store_tab"), 1);
    EXPECT_EQ(tabBar.updates, 1);

    ShowAndAccept(false);
    EXPECT_EQ(Count("!agriculture_age"), 1);
    ASSERT_EQ(flights.flown.size(), 1u);
    EXPECT_EQ(flights.flown[0], (std::pair<std::string, float>{"diamond_ico", 5}));

    // The age is now owned, so a further OK must add neither a count nor a second flight.
    ShowAndAccept(false);
    EXPECT_EQ(Count("!agriculture_age"), 1);
    EXPECT_EQ(flights.flown.size(), 1u);
    EXPECT_EQ(tabBar.updates, 1) << "the shop was already open";
}

TEST_F(AgePanelsTest, TheFirstPanelShowsTheAmountOfTheAgesRewardAsAPlainNumber) {
    ReachAgriculture();
    QuestsWindow& window = Home();
    window.ShowAgeChange(false);
    Frame();
    ChangeAgePanel* panel = window.changeAgePanel.Get();
    const float reward = panel->GetRewardForAgeAdvancement();
    // Without this, a reward of zero shown as zero would pass the text check below.
    EXPECT_GT(reward, 0);
    EXPECT_EQ(panel->_rewardCountText.Get()->GetText(), engine::text::ToString(reward));
    EXPECT_EQ(panel->okeyText.Get()->GetText(), "OKAY");
    EXPECT_EQ(panel->shareText.Get()->GetText(), "Share");
}

TEST_F(AgePanelsTest, TheAdvancementPopupsShowTheCurrentAge) {
    ReachAgriculture();
    for (const auto type : {PopupsController::Type::AgeAdvancementPopup, PopupsController::Type::AgeAdvancementSmallPopup}) {
        // Both types must yield the same popup class; the cast gives null for any other, and also
        // when nothing was shown.
        auto* popup = dynamic_cast<AgeAdvancementPopup*>(popups->Show(type));
        ASSERT_NE(popup, nullptr);
        Frame();
        EXPECT_EQ(popup->Title.Get()->GetText(), "A new age");
        EXPECT_EQ(popup->AgeTitle2.Get()->GetText(), "Agriculture age");
        EXPECT_EQ(popup->CongratulationText.Get()->GetText(), "Your kingdom has grown into a new age!");
        EXPECT_NE(popup->AgeImage.Get()->GetSprite(), nullptr);
        if (type == PopupsController::Type::AgeAdvancementPopup) Shot("age-popup");
        // Closed and given a frame, so the second type does not open on top of the first.
        popup->Close();
        Frame();
    }
}

}  // namespace
