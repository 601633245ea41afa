/*
 * Plays the technologies window over the bundled kingdom, from the tab bar to the popup that
 * follows a purchase. Counts are set first, then Open selects the tab and returns the window,
 * OpenCell brings up the panel of a row, and a purchase there reaches the popups controller
 * through the bound services. Frames have to be advanced after each step before its result can be
 * read.
 */
#include <gtest/gtest.h>

#include "economy/ages/Age.h"
#include "screens/technologies/NewTechPopup.h"
#include "screens/technologies/TechnologiesWindow.h"
#include "tests/screens/WindowFixture.h"
#include "ui/lists/ModificatorsPackCtrl.h"
#include "ui/lists/SelectedModificationHolder.h"

using namespace ui_test;

namespace {

using screens_test::Shot;

// The game's way to the popup, without the rest of the game.
class PopupServices final : public IHintPanelServices {
public:
    void RecordPurchase(const std::string&, const std::string&) override {}
    // Goes to the real popups controller, so the tests see its popup, data and closing. The
    // counted flag travels with the row and decides whether closing adds to the records.
    void ShowNewTechnology(const std::shared_ptr<Modification>& row, bool counted) override {
        PopupsController::Instance()->Show(PopupsController::Type::NewTechPopup, NewTechnology{row, counted});
    }
    void ShowBoostOffer(const std::shared_ptr<Modification>&) override {}
    void PlayPurchaseSound(const std::string&) override {}
    void PlayClickSound() override {}
    void RequestSave() override {}
};

class Records final : public ITechnologyRecords {
public:
    int CountTechnologyOpened() override { return ++opened; }
    // The tests here look at the count alone, so the report is dropped.
    void ReportTechnologiesOpened(int) override {}
    int opened = 0;
};

// The technologies window of the bundled kingdom, opened by its tab.
class TechnologiesWindowTest : public MainScreenTest {
protected:
    // The selection, the preferences store and the age are put in order before the base SetUp, so
    // that nothing built there starts from the leftovers of another test.
    void SetUp() override {
        KeepScreenClassesLinked();
        SelectedModificationHolder::ResetForTests();
        engine::PlayerPrefs::SetStore(&prefs);
        Age::ResetInstance();
        MainScreenTest::SetUp();
    }
    void TearDown() override {
        MainScreenTest::TearDown();
        SelectedModificationHolder::ResetForTests();
        // The store is a member of this fixture, so the pointer to it must be taken back before
        // the fixture is gone.
        engine::PlayerPrefs::SetStore(nullptr);
        Age::ResetInstance();
    }
    void BindMore() override {
        container.Bind<IHintPanelServices>().FromInstance(services);
        container.Bind<ITechnologyRecords>().FromInstance(records);
    }
    // The counts have to be there before the tab is pressed, and the window needs some frames
    // before the host can name it as current.
    TechnologiesWindow& Open() {
        SetCount("!library", 1);
        SetCount("!Technologies_tab", 1);
        engine::GameObject* tab = root->FindChild("SafeArea/TabBar/Scroll/Viewport/Content/Tech");
        EXPECT_NE(tab, nullptr);
        if (auto* button = tab ? tab->GetComponent<TabButton>() : nullptr) panel->OnTabClicked(*button);
        Frames(10);
        auto* window = dynamic_cast<TechnologiesWindow*>(host->GetCurrentWindow());
        EXPECT_NE(window, nullptr) << "the tab opens the technologies window";
        return *window;
    }
    engine::GameObject& Page(TechnologiesWindow& window, const char* name) {
        return *window.GetGameObject().FindChild("Body")->FindChild("Pages")->FindChild(name);
    }
    // Lists the row ids in the order of the cells, which is how the tests check sorting. Cells
    // without a row are skipped, and so are those waiting to be destroyed, which can still be
    // found among the children.
    std::vector<std::string> Shown(TechnologiesWindow& window, const char* page) {
        std::vector<std::string> ids;
        for (auto* cell : Page(window, page).GetComponentsInChildren<UIQuerryBaseObjectSetter>(false))
            if (cell->CurrentModification() && !cell->GetGameObject().IsDestroyPending())
                ids.push_back(cell->CurrentModification()->Id);
        return ids;
    }
    void TapTab(TechnologiesWindow& window, const char* name) {
        Tap(*window.GetGameObject().FindChild("Body")->FindChild("Tabs")->FindChild(name));
        Frames(5);
    }
    // Opens the cell of the row in the page and waits for its panel.
    HintPanelController* OpenCell(TechnologiesWindow& window, const char* page, const std::string& id) {
        for (auto* cell : Page(window, page).GetComponentsInChildren<UIQuerryBaseObjectSetter>(false))
            if (cell->CurrentModification() && cell->CurrentModification()->Id == id)
                if (auto* button = cell->GetGameObject().GetComponent<OpenHintCellButton>()) {
                    // The handler is called directly, so the cell need not be scrolled into view.
                    // The panel appears in the same page, which is where it is then looked up.
                    button->OnButtonClick();
                    Frames(60);
                    return Page(window, page).GetComponentInChildren<HintPanelController>(false);
                }
        // Null also when the cell exists but has no button, so callers assert on the result before
        // using it.
        return nullptr;
    }

    PopupServices services;
    Records records;
    // Each test gets a store of its own, so flags saved by one are not read by the next.
    engine::PlayerPrefsStore prefs;
};

TEST_F(TechnologiesWindowTest, ResearchingATechnologyMovesItToTheLearnedTabAndCelebratesIt) {
    SetCount("knowledge", 100);
    TechnologiesWindow& window = Open();
    EXPECT_EQ(window.SelectedTab(), 0);
    // With a library and nothing invested: the four first technologies, by sort order.
    EXPECT_EQ(Shown(window, "Research"), (std::vector<std::string>{"Masonry", "Tools", "Pottery", "Basicweapons"}));
    Shot("tech-1-research");

    HintPanelController* panel = OpenCell(window, "Research", "Masonry");
    ASSERT_NE(panel, nullptr);
    Shot("tech-2-panel");
    // A tap on the button itself, so the way from the touch to the purchase is covered too.
    // Masonry costs 10: 100 - 10 = 90.
    Tap(panel->_buyButton->GetGameObject());
    Frames(30);
    EXPECT_EQ(Count("!Masonry"), 1);
    EXPECT_EQ(Count("knowledge"), 90);
    EXPECT_EQ(popups->OpenPopupCount(), 1) << "one research, one popup";
    auto* popup = root->GetComponentInChildren<NewTechPopup>(false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->techTitle->GetText(), "Masonry");
    ASSERT_FALSE(popup->Unlocks().empty()) << "masonry opens the facilities";
    Shot("tech-3-popup");

    // The count is made on closing, so records.opened is read after the button and not before.
    popup->okButton->OnClick.Invoke();
    Frames(10);
    EXPECT_EQ(records.opened, 1);
    EXPECT_EQ(popups->OpenPopupCount(), 0);
    // Read again after the purchase: masonry has left the list and the order of the other three is
    // unchanged.
    EXPECT_EQ(Shown(window, "Research"), (std::vector<std::string>{"Tools", "Pottery", "Basicweapons"}));
    TapTab(window, "Learned");
    EXPECT_EQ(window.SelectedTab(), 1);
    EXPECT_TRUE(Page(window, "Learned").ActiveSelf());
    EXPECT_FALSE(Page(window, "Research").ActiveSelf());
    EXPECT_EQ(Shown(window, "Learned"), std::vector<std::string>{"Masonry"});
    Shot("tech-5-learned");

    // Tools: what owning it gives.
    TapTab(window, "Research");
    // The first panel belonged to masonry, which is gone from this page, so the pointer is fetched
    // anew.
    panel = OpenCell(window, "Research", "Tools");
    ASSERT_NE(panel, nullptr);
    panel->OnBuy();
    Frames(30);
    // The masonry popup has been closed, so this finds the one for the tools.
    popup = root->GetComponentInChildren<NewTechPopup>(false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->bonusParent->GetGameObject().ChildCount(), 2) << "wood and stone";
    Shot("tech-6-bonuses");
}

TEST_F(TechnologiesWindowTest, InvestingInATreeFromItsTab) {
    SetCount("knowledge", 100);
    // Set far above the 10 that will be invested, so no unlock step is passed along the way.
    SetCount("!EconomicsNextUnlockStep", 100000);
    TechnologiesWindow& window = Open();
    TapTab(window, "Trees");
    EXPECT_EQ(Shown(window, "Trees"), (std::vector<std::string>{"Military", "Economy", "Science"}));
    // A pointer cast gives null for another panel class, and the assertion then stops the test.
    auto* panel = dynamic_cast<TreeTechHintPanelController*>(OpenCell(window, "Trees", "Economy"));
    ASSERT_NE(panel, nullptr);
    panel->OnBuy();
    Frames(30);
    EXPECT_EQ(Count("!Economy"), 10);
    EXPECT_EQ(Count("knowledge"), 90);
    EXPECT_GT(Count("!global"), 0) << "the economy tree's reward";
    // 10 invested and 39 missing put the tree's next level at 49 in the bundled rules.
    EXPECT_EQ(panel->ToNextLevelText->GetText(), "39 knowledge to next tech");
    Shot("tech-4-tree");
}

}  // namespace
