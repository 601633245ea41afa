/*
 * Drives the main screen's tab bar through the counts and rules that decide which tabs show, and
 * through clicks on the tabs. A test sets counts first and then calls UpdateActiveTabs, after
 * which it reads visibility, badges and the number of unlock effects from the tab's view. The list
 * of already unlocked tabs is shared state: a tab entered there beforehand appears without its
 * effect. Several tests fill it so that only the tab under test counts as new.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/UiTestSupport.h"

using namespace ui_test;

namespace {

class NavigationTest : public MainScreenTest {
protected:
    TabButton& Tab(const std::string& id) {
        TabButton* tab = panel->GetTab(id);
        EXPECT_NE(tab, nullptr) << id;
        return *tab;
    }
    bool Visible(const std::string& id) { return Tab(id).GetGameObject().ActiveSelf(); }
    // Separate from being visible: a tab hidden again by its rule stays in this list.
    static bool Unlocked(const std::string& id) {
        const auto& ids = TabButton::AlreadyUnlockedTabs();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // The tab's rule compares another counter, so it can pass while the tab's own count is 0.
    void RuleOn(const std::string& tabId, const std::string& resource) {
        // Changes the rule row held by the keeper, so whatever else uses that rule reads the new
        // counter too.
        auto modification = ModificationsKeeper::Instance().GetById(tabId);
        RulesKeeper::Instance().GetById(modification->ActivationRuleId)->ResourceId = resource;
    }
};

}  // namespace

TEST_F(NavigationTest, TabsFollowTheirRulesAndPlayTheUnlockEffectOncePerRun) {
    // A fresh kingdom owns the quest, buildings and store tabs; App lists them as played.
    for (const char* id : {"!Quests_tab", "!Buildings_tab"}) {
        SetCount(id, 1);
        TabButton::AlreadyUnlockedTabs().push_back(id);
    }
    SetCount("!Store_tab", 1);  // owned but not listed: it plays once
    // The Jobs tab now follows wood: it shows at 5 and at 2 and hides at 0, whatever its own count
    // is.
    RuleOn("!Jobs_tab", "wood");
    SetCount("wood", 5);

    panel->UpdateActiveTabs();
    Frame();
    EXPECT_TRUE(Visible("!Quests_tab"));
    EXPECT_EQ(Tab("!Quests_tab").View()->UnlockEffectsPlayed(), 0);
    EXPECT_EQ(Tab("!Store_tab").View()->UnlockEffectsPlayed(), 1);
    EXPECT_EQ(Tab("!Jobs_tab").View()->UnlockEffectsPlayed(), 1) << "its rule passes with its count at 0";
    EXPECT_TRUE(Tab("!Jobs_tab").View()->_unlockedAnimation->GetGameObject().ActiveSelf()) << "the new badge";
    EXPECT_FALSE(Visible("!Casino_tab"));

    panel->UpdateActiveTabs();
    // A second refresh with nothing changed must not replay the effect.
    EXPECT_EQ(Tab("!Jobs_tab").View()->UnlockEffectsPlayed(), 1);

    // Its rule stops passing: hidden again, and it stays played for the run.
    SetCount("wood", 0);
    panel->UpdateActiveTabs();
    EXPECT_FALSE(Visible("!Jobs_tab"));
    EXPECT_TRUE(Unlocked("!Jobs_tab"));

    // The string event does the same.
    SetCount("wood", 2);
    // Takes the place of calling UpdateActiveTabs directly. The tab returns, but its effect count
    // stays at 1 because it is still listed as unlocked.
    EventController::Instance().PostEvent("TabsUpdated");
    EXPECT_TRUE(Visible("!Jobs_tab"));
    EXPECT_EQ(Tab("!Jobs_tab").View()->UnlockEffectsPlayed(), 1);
}

TEST_F(NavigationTest, ATabClickShowsItsWindowSelectsItAndClosesOpenPopups) {
    for (const char* id : {"!Quests_tab", "!Buildings_tab", "!Store_tab"}) SetCount(id, 1);
    panel->UpdateActiveTabs();
    // Gives the click below an earlier selection to clear.
    panel->MoveToQuestWindow();
    // Two popups, to show that the click closes every open one and not just the topmost. Handles
    // are used because both are destroyed.
    engine::Handle<InfoPopup> first(ShowInfo()), second(ShowInfo());
    Frame();

    // The popups' shade covers the bar; the click comes as the tab's button sees it.
    Tab("!Buildings_tab").GetComponent<engine::Button>()->Press();
    // Window and selection change within the press itself; the popups are checked only after the
    // next frame.
    EXPECT_EQ(host->CurrentWindow(), "BuildingsWindow");
    EXPECT_EQ(panel->SelectedButton(), Tab("!Buildings_tab").View());
    EXPECT_TRUE(Tab("!Buildings_tab").View()->IsSelected());
    EXPECT_FALSE(panel->questButton->IsSelected());
    Frame();
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(second.IsAlive());
    // The first buildings click starts the tutorial counter, later ones leave it.
    EXPECT_FLOAT_EQ(Count("tutorial_start"), 1);
    // With the popups gone the tabs can be tapped through the screen again. Leaving and returning
    // makes this a second buildings click.
    Tap(Tab("!Quests_tab").GetGameObject());
    Tap(Tab("!Buildings_tab").GetGameObject());
    EXPECT_FLOAT_EQ(Count("tutorial_start"), 1);

    // An unknown id gives null and a log line.
    EXPECT_EQ(panel->GetTab("!Nowhere_tab"), nullptr);
    EXPECT_TRUE(Logged("Not found tab !Nowhere_tab"));
}

TEST_F(NavigationTest, InitShowsEveryWindowOnceAndTheResetKeepsFiveTabs) {
    std::vector<std::string> shown;
    // Reads the window's name inside the event, so the host must already have switched when it
    // raises it.
    host->OnNewWindowShow.AddListener([&] { shown.push_back(host->CurrentWindow()); });
    panel->Init();
    EXPECT_EQ(shown.size(), 14u) << "fifteen calls, one of them repeating the market";
    EXPECT_EQ(shown.back(), "HeirloomWindow");
    for (const auto& name : shown) EXPECT_FALSE(name.empty()) << "every main window has a template";

    // With every tab owned and visible, a tab missing afterwards was hidden by the reset and not
    // by its rule.
    for (const auto& tab : panel->_tabs) SetCount(tab->TabId, 1);
    panel->UpdateActiveTabs();
    // Counts stay at 1, so this hides tabs whose rules may still pass; another UpdateActiveTabs
    // before the checks would blur the result.
    panel->PrestigeResetButtons();
    int visible = 0;
    for (const auto& tab : panel->_tabs) visible += tab->GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(visible, 5);
    EXPECT_TRUE(Visible("!Heirloom_tab"));
    EXPECT_FALSE(Visible("!Jobs_tab"));
}

// A tab unlocked beyond the bar's right edge shows the arrow until it is scrolled into view.
TEST_F(NavigationTest, AnUnlockOutOfViewShowsTheArrowUntilScrolledIntoView) {
    for (const auto& tab : panel->_tabs) {
        SetCount(tab->TabId, 1);
        // Leaves the store as the only new tab, so the arrow can come from no other.
        if (tab->TabId != "!Store_tab") TabButton::AlreadyUnlockedTabs().push_back(tab->TabId);
    }
    Frame();
    panel->UpdateActiveTabs();
    Frame();
    Frame();
    NavigationButtonView* store = Tab("!Store_tab").View();
    // The flag belongs to the one tab, while the arrow checked next belongs to the whole bar.
    EXPECT_TRUE(store->IsUnlockedAndHidden);
    ASSERT_TRUE(panel->newUnlockedArrow->ActiveSelf());

    // Scrolled to the far end, the store tab is in view.
    auto* scroll = root->GetComponentInChildren<engine::ScrollRect>(true);
    scroll->SetHorizontalNormalizedPosition(1);
    Frame();
    // Coming into view is enough: the tab was not clicked.
    EXPECT_FALSE(store->IsUnlockedAndHidden);
    EXPECT_FALSE(panel->newUnlockedArrow->ActiveSelf());
}

TEST_F(NavigationTest, ANewItemMarksATabWithoutTheBurstAndSelectingClearsIt) {
    SetCount("!Jobs_tab", 1);
    // Listed beforehand, so its first appearance adds nothing to the effect count checked below.
    TabButton::AlreadyUnlockedTabs().push_back("!Jobs_tab");
    panel->UpdateActiveTabs();
    NavigationButtonView* jobs = Tab("!Jobs_tab").View();
    Frame();
    // With false the badge appears but the unlock effect is not played, so the count stays at 0.
    jobs->AddedNewItemToTab(false);
    EXPECT_TRUE(jobs->_unlockedAnimation->GetGameObject().ActiveSelf());
    EXPECT_EQ(jobs->UnlockEffectsPlayed(), 0);
    Tap(Tab("!Jobs_tab").GetGameObject());
    EXPECT_FALSE(jobs->_unlockedAnimation->GetGameObject().ActiveSelf());
    EXPECT_EQ(host->CurrentWindow(), "JobsWindow");
}

TEST_F(NavigationTest, TheBoostMarkShowsOnTheBuildingsTabWhileOffered) {
    SetCount("!Buildings_tab", 1);
    TabButton::AlreadyUnlockedTabs().push_back("!Buildings_tab");
    panel->UpdateActiveTabs();
    NavigationButtonView* buildings = Tab("!Buildings_tab").View();
    // The mark follows the event's flag at once; no frame is needed between raising it and reading
    // the result.
    BoostMarkEvents::SetBigBoostAnim().Invoke({}, true);
    EXPECT_TRUE(buildings->_boostAnimObj->ActiveSelf());
    BoostMarkEvents::SetBigBoostAnim().Invoke({}, false);
    EXPECT_FALSE(buildings->_boostAnimObj->ActiveSelf());
}

// A first purchase marks every tab that gains rows by it, except the selected
// tab; the library keeps marking until its eighth.
TEST_F(NavigationTest, AFirstPurchaseMarksTheTabsThatGainRowsExceptTheSelectedOne) {
    for (const char* id : {"!Buildings_tab", "!Jobs_tab", "!Technologies_tab"}) {
        SetCount(id, 1);
        TabButton::AlreadyUnlockedTabs().push_back(id);
    }
    panel->UpdateActiveTabs();
    Frame();
    auto badge = [&](const char* id) { return Tab(id).View()->_unlockedAnimation->GetGameObject().ActiveSelf(); };
    // Selects the buildings tab, which the house purchase must then leave unmarked.
    Tab("!Buildings_tab").GetComponent<engine::Button>()->Press();

    // The count already includes the purchase when the panel is told: 1 means the first house and
    // 2 a later one, which marks nothing.
    SetCount("!house", 2);
    panel->OnOpensNewItems("house");
    EXPECT_FALSE(badge("!Jobs_tab")) << "not the first house";
    SetCount("!house", 1);
    panel->OnOpensNewItems("house");
    EXPECT_TRUE(badge("!Jobs_tab"));
    EXPECT_FALSE(badge("!Buildings_tab")) << "the selected tab";

    // Moves the selection: this clears the Jobs badge and leaves the buildings tab free to be
    // marked by the library.
    Tab("!Jobs_tab").GetComponent<engine::Button>()->Press();
    // The library's limit is inclusive: at 9 the technologies tab stays unmarked, at 8 it is still
    // marked.
    SetCount("!library", 9);
    panel->OnOpensNewItems("library");
    EXPECT_FALSE(badge("!Technologies_tab"));
    SetCount("!library", 8);
    panel->OnOpensNewItems("library");
    EXPECT_TRUE(badge("!Technologies_tab"));
    EXPECT_TRUE(badge("!Buildings_tab")) << "the library opens the workshop";
    EXPECT_FALSE(badge("!Jobs_tab")) << "the selected tab";
}
