/*
 * Checks how the window host switches between windows, creates them from templates and reacts to
 * the back key. Tests ask for a window by class name, then compare the current window, the child
 * count and the announcements. The later tests follow a switch into its neighbours: the
 * background, the info popup, the navigation panel and a window with inner tabs.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "tests/ui/UiTestSupport.h"

using namespace ui_test;

namespace {

class WindowHostTest : public MainScreenTest {};

}  // namespace

// Hide the old, show the new, then announce; the same class again changes nothing.
TEST_F(WindowHostTest, ShowHidesTheOldWindowShowsTheNewOneThenAnnounces) {
    int announcements = 0;
    // The checks sit inside the listener because they concern the moment of the announcement: the
    // new window must already be current and active when others hear of it.
    host->OnNewWindowShow.AddListener([&] {
        ++announcements;
        EXPECT_NE(host->GetCurrentWindow(), nullptr);
        if (auto* current = host->GetCurrentWindow()) EXPECT_TRUE(current->GetGameObject().ActiveSelf());
    });
    host->ShowWindow("QuestsWindow");
    ModificationWindowBehaviour* quests = host->GetCurrentWindow();
    ASSERT_NE(quests, nullptr);
    EXPECT_EQ(quests, host->questWindow.Get()) << "the quest window of the scene, not a copy";
    host->ShowWindow("BuildingsWindow");
    EXPECT_FALSE(quests->GetGameObject().ActiveSelf());
    // One announcement for each of the two real changes; asking for the same class again below
    // must leave the number at 2.
    EXPECT_EQ(announcements, 2);
    host->ShowWindow("BuildingsWindow");
    EXPECT_EQ(announcements, 2);
}

// A window that exists only as a template is made once and found again.
TEST_F(WindowHostTest, ATemplateWindowIsMadeOnceAndReused) {
    host->ShowWindow("MarketWindow");
    ModificationWindowBehaviour* market = host->GetCurrentWindow();
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->GetGameObject().Name(), "MarketWindow");
    // Counted after the market window was made and before the jobs window is. The one extra child
    // at the end is the jobs window, so the second market request made nothing.
    const int children = host->GetGameObject().ChildCount();
    host->ShowWindow("JobsWindow");
    host->ShowWindow("MarketWindow");
    EXPECT_EQ(host->GetCurrentWindow(), market);
    EXPECT_EQ(host->GetGameObject().ChildCount(), children + 1);
}

TEST_F(WindowHostTest, AnUnknownClassIsLoggedShowsNothingAndIsStillAnnounced) {
    // Begins with a real window, so the null below shows that the failed request also took the old
    // window away.
    host->ShowWindow("JobsWindow");
    int announcements = 0;
    // Added after the first switch, so the single announcement belongs to the unknown class.
    host->OnNewWindowShow.AddListener([&] { ++announcements; });
    host->ShowWindow("NoSuchWindow");
    EXPECT_TRUE(Logged("Can't find window of GUI/ModificatorsPanel/Windows/NoSuchWindow modification window"));
    EXPECT_EQ(host->GetCurrentWindow(), nullptr);
    EXPECT_EQ(announcements, 1);
    EXPECT_FALSE(host->HasWindowClass("NoSuchWindow"));
    EXPECT_TRUE(host->HasWindowClass("HelpWindow"));
}

TEST_F(WindowHostTest, TheLegacyWindowTurnsTheBackgroundToItsPictureAndOthersBack) {
    auto* background = root->GetComponentInChildren<MainBackgroundController>(true);
    auto* image = background->GetComponent<engine::Image>();
    host->ShowWindow("LegacyWindow");
    EXPECT_EQ(background->CurrentType(), MainBackgroundController::Type::Legacy);
    EXPECT_EQ(image->GetSprite(), background->_legacy);
    // Leaving the legacy window is enough to restore the base picture; the casino window stands
    // for the others.
    host->ShowWindow("CasinoWindow");
    EXPECT_EQ(image->GetSprite(), background->_base);
}

TEST_F(WindowHostTest, TheInfoButtonShowsTheWindowsLocalizedInfo) {
    host->ShowWindow("BuildingsWindow");
    Frame();
    auto* window = host->GetCurrentWindow();
    ASSERT_NE(window->_infoButton.Get(), nullptr);
    window->_infoButton->Press();
    Frame();
    // The popup is looked up in the ordinary popup layer, which also proves that it did not open
    // full screen.
    auto* info = root->FindChild("Popups")->GetComponentInChildren<InfoPopup>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->MainText()->GetText(), LocalizationKeeper::Instance().Localize("buildings_info"));
    EXPECT_EQ(info->_titleText->GetText(), LocalizationKeeper::Instance().Localize("buildings_info_title"));
    // The press makes one click sound, and opening the popup adds no second one.
    EXPECT_EQ(sound.plays, 1);
}

TEST_F(WindowHostTest, ABackKeyWithoutPopupsGoesToTheQuestsAndSelectsTheirTabThenQuits) {
    panel->UpdateActiveTabs();
    host->ShowWindow("JobsWindow");
    // The first key goes back to the quests and the second, pressed there, quits. The host never
    // skips the first step.
    Escape();
    EXPECT_EQ(host->CurrentWindow(), "QuestsWindow");
    // No tab was tapped, so the panel has to follow the host's change by itself.
    EXPECT_EQ(panel->SelectedButton(), panel->questButton.Get());
    EXPECT_FALSE(engine::Application::QuitRequested());
    Escape();
    EXPECT_TRUE(engine::Application::QuitRequested());
}

namespace {

// A tabbed window with three inner tabs made in code.
class ThreeTabs final : public TabbedWindowBase {
public:
    std::vector<int> selected;
    // Records each selection in order, so a repeated or missing one shows up in the vector.
    void OnTabSelected(int id) override { selected.push_back(id); }
};

}  // namespace

TEST_F(WindowHostTest, ATabbedWindowSelectsTabZeroWhenFirstShownAndOneTabAtATime) {
    auto& go = engine::GameObject::Create("ThreeTabs", &host->GetGameObject());
    // Inactive while it is being put together: the window must not be enabled, and so pick its
    // first tab, before the tabs exist.
    go.SetActive(false);
    auto& window = go.AddComponent<ThreeTabs>();
    std::vector<ModificationWindowTab*> tabs;
    for (int i = 0; i < 3; ++i) {
        auto& tabObject = engine::GameObject::Create("Tab" + std::to_string(i), &go);
        auto& tab = tabObject.AddComponent<ModificationWindowTab>();
        tab._unselectedImage = &engine::GameObject::Create("Off", &tabObject).AddComponent<engine::Image>();
        tab._selectedImage = &engine::GameObject::Create("On", &tabObject).AddComponent<engine::Image>();
        // The position in this list is the id that SelectTab and OnTabSelected use, so the order
        // of adding matters.
        window._tabs.emplace_back(&tab);
        tabs.push_back(&tab);
    }
    // The window was added after the screen was built, so the host has to collect its windows
    // again before this one can be shown.
    host->FillWindows();
    host->ShowWindow("ThreeTabs");
    EXPECT_EQ(window.selected, std::vector<int>{0});
    EXPECT_TRUE(tabs[0]->_selectedImage->Enabled());
    // Going from 0 to 2 must turn tab 0 off as well as tab 2 on; the image checks cover both
    // sides.
    window.SelectTab(2);
    EXPECT_FALSE(tabs[0]->_selectedImage->Enabled());
    EXPECT_TRUE(tabs[0]->_unselectedImage->Enabled());
    EXPECT_TRUE(tabs[2]->_selectedImage->Enabled());
    host->ShowWindow("JobsWindow");
    host->ShowWindow("ThreeTabs");
    // Coming back adds no third entry, so the earlier choice of tab 2 is not replaced by tab 0.
    EXPECT_EQ(window.selected, (std::vector<int>{0, 2})) << "tab 0 only on the first enable";
}
