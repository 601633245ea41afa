/*
 * Checks the technology cells, the tree panel and the new-technology popup against rows, effects
 * and stocks that each test builds in code. A test adds its rows, sets what the player holds,
 * instantiates a template and then reads back texts, states and stocks. Cells and panels are fed
 * by an explicit call, while the popup takes its data from fields that must be set before its
 * first frame. Age and EventController are singletons, so they are reset before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "economy/ages/Age.h"
#include "framework/signals/EventController.h"
#include "framework/signals/IEventSubscriber.h"
#include "screens/technologies/NewTechPopup.h"
#include "screens/technologies/TechnologiesWindow.h"
#include "tests/screens/ScreenFixture.h"

using namespace screens_test;

namespace {

// Hands back the running total, so the number the popup reports can be checked against the number
// of technologies it counted.
class CountingRecords final : public ITechnologyRecords {
public:
    int CountTechnologyOpened() override { return ++opened; }
    void ReportTechnologiesOpened(int count) override { reported.push_back(count); }
    int opened = 0;
    std::vector<int> reported;
};

// Compares the name itself, so a post of another event leaves the count alone and posts tells how
// often the age was released.
class AgeUnlockListener final : public IEventSubscriber {
public:
    void OnEvent(const std::string& name) override {
        if (name == "AgeUnlock") ++posts;
    }
    int posts = 0;
};

class TechnologiesTest : public ScreenTest {
protected:
    // The resources must exist before a test runs: knowledge is what is spent, the other four
    // receive the rewards of the trees.
    void SetUp() override {
        ScreenTest::SetUp();
        Age::ResetInstance();
        EventController::ResetInstance();
        for (const char* id : {"knowledge", "attack", "!hp", "!global", "!crafting_bonus"}) AddResource(id);
    }
    // Resetting again keeps a deferred age unlock or a subscribed listener from reaching the next
    // test.
    void TearDown() override {
        ScreenTest::TearDown();
        Age::ResetInstance();
        EventController::ResetInstance();
    }

    // A technology "id" for `cost` knowledge, owned as "!" + id.
    std::shared_ptr<Modification> AddTech(const std::string& id, float cost) {
        auto row = AddModification(id, 0, "Tech");
        row->NameLocId = id + "_loc";
        row->ActivationEffectId = id + "_buy";
        AddText(id + "_loc", id + " craft");
        // Price and gain share one effect id, so a single purchase applies both: at a cost of 10
        // it takes 10 knowledge and adds 1 to "!" + id.
        AddEffect(id + "_buy", "knowledge", -cost);
        AddEffect(id + "_buy", "!" + id, 1);
        AddResource("!" + id);
        // The row is shared, so a test can still add to it after this, such as an activation rule
        // or a bonus text.
        return row;
    }
    // A tree "id": each investment moves `amount` knowledge into "!" + id.
    std::shared_ptr<Modification> AddTree(const std::string& id, float amount) {
        auto row = AddModification(id, 0, "TechTree");
        row->NameLocId = id + "_loc";
        row->DescriptionLocId = id + "_des";
        row->ActivationEffectId = id + "_invest";
        AddText(id + "_loc", id);
        AddText(id + "_des", "The " + id + " tree.");
        AddEffect(id + "_invest", "knowledge", -amount);
        // The owned stock is therefore the total invested so far, the figure that the level rules
        // and the unlock step are compared with.
        AddEffect(id + "_invest", "!" + id, amount);
        AddResource("!" + id);
        return row;
    }
    // T has to sit on the template's root object, since the component is asked for there and not
    // among the children.
    template <typename T>
    T& Make(const std::string& path) {
        auto prefab = engine::Resources::Load<engine::Template>(path);
        EXPECT_TRUE(prefab) << path;
        engine::GameObject* made = engine::Instantiate(*prefab, nullptr);
        return *made->GetComponent<T>();
    }
    NewTechPopup& MakePopup(const std::shared_ptr<Modification>& tech, bool counted) {
        auto& popup = Make<NewTechPopup>("GUI/Popups/NewTechPopup");
        // Records and data go in before the frame runs, because the popup fills its texts and
        // lists from them.
        popup.Records = &records;
        popup.additionallyData = NewTechnology{tech, counted};
        Frames(1);
        return popup;
    }
    // Reads the direct children in order, one string per row, such as "FOOD: |+ 5 %" for a name
    // and a count. A null countChild leaves the name alone.
    static std::vector<std::string> Rows(engine::RectTransform& parent, const char* nameChild, const char* countChild) {
        std::vector<std::string> rows;
        for (int i = 0; i < parent.GetGameObject().ChildCount(); ++i) {
            engine::GameObject* row = parent.GetGameObject().GetChild(i);
            std::string text = row->FindChild(nameChild)->GetComponent<engine::Text>()->GetText();
            if (countChild) text += "|" + row->FindChild(countChild)->GetComponent<engine::Text>()->GetText();
            rows.push_back(text);
        }
        return rows;
    }

    // Popups are given its address, so it belongs to the fixture and outlives the body of the
    // test.
    CountingRecords records;
};

// With a price of 10, 4 knowledge is too little and 20 is enough. Ownership outranks the price, as
// the learned case holds no knowledge at all, but a technology that is owned and switched off is
// offered for sale again.
TEST_F(TechnologiesTest, ATechnologyCellShowsWhetherItCanBeBoughtOrIsLearned) {
    auto tech = AddTech("bronze", 10);
    struct Case {
        const char* name;
        float knowledge;
        float owned;
        bool switchedOff;
        TechSetter::State state;
        bool plus;
    };
    for (const Case& c : {Case{"too little knowledge", 4, 0, false, TechSetter::State::CannotAfford, false},
                          Case{"enough knowledge", 20, 0, false, TechSetter::State::CanAfford, true},
                          Case{"learned", 0, 1, false, TechSetter::State::Purchased, false},
                          Case{"learned but switched off", 20, 1, true, TechSetter::State::CanAfford, true}}) {
        SetStock("knowledge", c.knowledge);
        SetStock("!bronze", c.owned);
        // Set in each round, so the switched-off case can't leak into another, whatever their
        // order.
        InventoryBridge::Instance().SetActive("!bronze", !c.switchedOff);
        // A new cell for each case, so no colour or icon is left over from the previous state.
        auto& cell = Make<TechSetter>("GUI/ModificatorsPanel/Cells/TechCell");
        cell.UpdateData(tech);
        EXPECT_EQ(cell.CurrentState(), c.state) << c.name;
        EXPECT_EQ(cell.plusIcon->GetGameObject().ActiveSelf(), c.plus) << c.name;
        EXPECT_EQ(cell.techName->GetText(), "bronze craft");
        const engine::Color name = cell.techName->GetColor();
        if (c.state == TechSetter::State::Purchased)
            EXPECT_EQ(name.r, cell.purchasedTextColor.r) << c.name;
        else if (c.state == TechSetter::State::CannotAfford)
            EXPECT_EQ(name.r, cell.cannotAffordColor.r) << c.name;
        EXPECT_EQ(cell.OwnedId(), "!bronze");
    }
}

TEST_F(TechnologiesTest, AnOpenedCellGlowsAndLetsGoWhenTheSelectionMovesOn) {
    auto tech = AddTech("bronze", 10);
    auto& first = Make<TechSetter>("GUI/ModificatorsPanel/Cells/TechCell");
    auto& second = Make<TechSetter>("GUI/ModificatorsPanel/Cells/TechCell");
    first.UpdateData(tech);
    second.UpdateData(tech);
    EXPECT_EQ(first.openTechBackground->GetColor().a, 0) << "the glow starts transparent";

    first.Selected(true);
    Frames(30);  // half a second at 3.5 alpha per second
    // Half a second at that rate would give 0.5 * 3.5 = 1.75, so an alpha of exactly 1 shows that
    // the glow is clamped.
    EXPECT_EQ(first.openTechBackground->GetColor().a, 1);
    EXPECT_EQ(second.openTechBackground->GetColor().a, 0);

    // The call goes to the second cell, which isn't lit, yet it is the first one that has to fade.
    second.Selected(false);  // a deselection tells every cell
    Frames(30);
    EXPECT_EQ(first.openTechBackground->GetColor().a, 0);
}

TEST_F(TechnologiesTest, TheTreePanelShowsTheWayToTheTreesNextLevel) {
    auto tree = AddTree("Economy", 10);
    // Rules that share an id form the ladder of levels. 150 lies between 100 and 200, so the bar
    // stands at (150 - 100) / (200 - 100) = 0.5 and 200 - 150 = 50 knowledge is missing.
    for (float level : {100.0f, 200.0f, 400.0f}) AddRule("Economy_level", "!Economy", "More", level);
    SetStock("!Economy", 150);
    // The cast to a reference throws when the template carries another panel class, which ends the
    // test here.
    auto& panel = dynamic_cast<TreeTechHintPanelController&>(MakePanel("TreeHintPanel"));
    panel.FillData(tree);
    EXPECT_FLOAT_EQ(panel.ProgressBar->FillAmount(), 0.5f);
    EXPECT_EQ(panel.ToNextLevelText->GetText(), "50 knowledge to next tech");
    EXPECT_EQ(panel.Description->GetText(), "The Economy tree.");
    EXPECT_EQ(panel.TechTreeType(), "!Economy");

    SetStock("!Economy", 500);  // past the last level
    panel.FillData(tree);
    // With no level above 500 the bar is empty instead of full, and the text must not claim that 0
    // knowledge is missing.
    EXPECT_LT(panel.ProgressBar->FillAmount(), 1e-6f);
    EXPECT_NE(panel.ToNextLevelText->GetText(), "0 knowledge to next tech");
}

TEST_F(TechnologiesTest, AnInvestmentAddsTheTreesRewardFromTheKnowledgeHeld) {
    struct Case {
        const char* tree;
        std::vector<const char*> rewards;
        float expected;
    };
    for (const Case& c : {Case{"Military", {"attack", "!hp"}, 0.0197f}, Case{"Economy", {"!global"}, 0.985f},
                          Case{"Science", {"!crafting_bonus"}, 0.0148f}}) {
        // The investment costs exactly the 1000 knowledge held, so it can just be paid.
        auto tree = AddTree(c.tree, 1000);
        // Cleared first, so the count afterwards is the reward alone.
        for (const char* id : c.rewards) SetStock(id, 0);
        SetStock("knowledge", 1000);
        auto& panel = dynamic_cast<TreeTechHintPanelController&>(MakePanel("TreeHintPanel"));
        panel.FillData(tree);
        panel.OnBuy();
        EXPECT_EQ(Count("!" + std::string(c.tree)), 1000) << c.tree;
        // Still 1000 after the purchase, although the stock of knowledge has gone from 1000 to 0.
        EXPECT_FLOAT_EQ(panel.CurrentKnowledge(), 1000) << c.tree;
        // The tolerance of 0.0005 is narrow enough to tell the 0.0197 of the military tree from
        // the 0.0148 of science.
        for (const char* id : c.rewards) EXPECT_NEAR(Count(id), c.expected, 5e-4f) << c.tree << " " << id;
    }
}

TEST_F(TechnologiesTest, AFailedInvestmentGivesNothingAndAPassedStepAMastery) {
    auto tree = AddTree("Military", 1000);
    AddResource("!MilitaryMasteryTechUnlocked");
    AddResource("!MilitaryNextUnlockStep");
    // Far out of reach at first, so that the refused investment is tested apart from the mastery.
    SetStock("!MilitaryNextUnlockStep", 100000);
    auto& panel = dynamic_cast<TreeTechHintPanelController&>(MakePanel("TreeHintPanel"));
    panel.FillData(tree);

    SetStock("knowledge", 10);
    panel.OnBuy();
    EXPECT_EQ(Count("!Military"), 0);
    EXPECT_EQ(Count("attack"), 0) << "a refused investment has no reward";
    EXPECT_EQ(Count("!MilitaryMasteryTechUnlocked"), 0);

    // The tree then holds more than its next step: one mastery, and the step rises by a tenth.
    SetStock("!MilitaryNextUnlockStep", 500);
    SetStock("knowledge", 1000);
    // The tree now holds 1000, above the step of 500, so one mastery is given and the step becomes
    // 500 * 1.1 = 550. 1000 is above 550 as well, yet this single investment passes one step and
    // no more.
    panel.OnBuy();
    EXPECT_GT(Count("attack"), 0);
    EXPECT_EQ(Count("!MilitaryMasteryTechUnlocked"), 1);
    EXPECT_FLOAT_EQ(Count("!MilitaryNextUnlockStep"), 550);
}

TEST_F(TechnologiesTest, OneResearchFromThePanelOpensTheNewTechnologyPopupOnce) {
    auto tech = AddTech("bronze", 10);
    tech->ActivationRuleId = "bronze_research";
    // Research is allowed while fewer than 1 is owned. The 30 knowledge would pay for three, so
    // after one purchase it is this rule, not the price, that stands in the way.
    AddRule("bronze_research", "!bronze", "Less", 1);
    SetStock("knowledge", 30);
    HintPanelController& panel = MakePanel();
    panel.FillData(tech);
    panel.OnBuy();
    EXPECT_EQ(Count("!bronze"), 1);
    // Comparing the whole list also catches a second request. The flag true marks the popup as
    // coming from a purchase, which is what makes its closing count.
    EXPECT_EQ(services.newTech, (std::vector<std::pair<std::string, bool>>{{"bronze", true}}));
    EXPECT_EQ(services.records, (std::vector<std::string>{"Tech:bronze"}));
}

TEST_F(TechnologiesTest, ClosingThePopupCountsAResearchedTechnologyOnceAndReleasesTheHeldBackAge) {
    auto tech = AddTech("bronze", 10);
    AgeUnlockListener ages;
    EventController::Instance().Subscribe("AgeUnlock", ages);
    // Set before the popup exists: it stands for an age that has been reached and has to wait
    // until the popup is gone.
    Age::Instance().SetDeferredTechAgeUnlock(true);

    NewTechPopup& popup = MakePopup(tech, true);
    EXPECT_EQ(popup.techTitle->GetText(), "bronze craft");
    EXPECT_EQ(ages.posts, 0) << "the age waits for the popup";
    popup.Close();
    // The second close must change nothing; otherwise the technology would be counted twice.
    popup.Close();
    EXPECT_EQ(records.opened, 1);
    EXPECT_EQ(records.reported, std::vector<int>{1});
    EXPECT_EQ(ages.posts, 1);
    EXPECT_FALSE(Age::Instance().DeferredTechAgeUnlock());

    // Shown again for a finished technology (not a purchase): nothing is counted.
    MakePopup(tech, false).Close();
    EXPECT_EQ(records.opened, 1);
}

TEST_F(TechnologiesTest, APopupDestroyedWithoutClosingStillReleasesTheHeldBackAge) {
    auto tech = AddTech("bronze", 10);
    AgeUnlockListener ages;
    EventController::Instance().Subscribe("AgeUnlock", ages);
    Age::Instance().SetDeferredTechAgeUnlock(true);
    NewTechPopup& popup = MakePopup(tech, true);
    // Close is not called here, so the age has to be released when the popup object itself goes
    // away.
    engine::Destroy(&popup.GetGameObject());
    Frames(1);
    EXPECT_EQ(ages.posts, 1);
    EXPECT_FALSE(Age::Instance().DeferredTechAgeUnlock());
    EXPECT_EQ(records.opened, 0) << "only a close counts";
}

TEST_F(TechnologiesTest, ThePopupListsNewTabsOnceAndTheBonusesOfTheOwnedForm) {
    auto tech = AddTech("masonry", 10);
    // This effect is the link between technology and tab: buying masonry adds 1 to the stock of a
    // row of type Tab.
    AddEffect("masonry_buy", "!Facilities_tab", 1);
    auto tab = AddModification("!Facilities_tab", 0, "Tab");
    tab->NameLocId = "Facilities_loc";
    tab->TechUnlockedType = "Facilities_tab";
    tab->ActivationRuleId = "Facilities_tab_activation";
    AddText("Facilities_loc", "Facilities");
    AddRule("Facilities_tab_activation", "!Facilities_tab", "More", 0);
    AddResource("!Facilities_tab");
    // The owned form: five food and a quarter more wood.
    auto owned = AddModification("!masonry", 0, "TechGetted");
    // Bonuses are read from the activation effects of the row named "!" + id, not from those of
    // the purchase.
    owned->ActivationEffectId = "!masonry_bonus";
    AddEffect("!masonry_bonus", "food", 5);
    AddEffect("!masonry_bonus", "wood", 25)->ResultType = "Inc";
    tech->TechBonusLocId = "masonry_bonus";
    // The text is taken apart into a row of its own: "Wood: " becomes the name, the part in
    // brackets the count +10%, and the rest the description.
    AddText("masonry_bonus", "Wood: (+10%) from mills");

    // No purchase runs here, so the stock is set to what it would be after one: 0 + 1 = 1, a tab
    // that has just been opened.
    SetStock("!Facilities_tab", 1);
    NewTechPopup& popup = MakePopup(tech, true);
    ASSERT_EQ(popup.Unlocks().size(), 1u);
    EXPECT_EQ(popup.Unlocks()[0].name, "Facilities");
    EXPECT_TRUE(popup.unlockedTabText->ActiveSelf());
    EXPECT_TRUE(popup.preBonusTabText->ActiveSelf());
    EXPECT_TRUE(popup.bonusTabText->ActiveSelf());
    EXPECT_EQ(Rows(*popup.bonusParent, "Name", "Count"),
              (std::vector<std::string>{"FOOD: |+ 5 %", "WOOD: |+ 25 %", "WOOD: |+10%"}));
    // Index 2 is the row made from the text, placed after the two from the effects.
    engine::GameObject* extra = popup.bonusParent->GetGameObject().GetChild(2);
    EXPECT_EQ(extra->FindChild("Desc")->GetComponent<engine::Text>()->GetText(), " from mills");
    EXPECT_FALSE(extra->FindChild("Icon")->ActiveSelf()) << "no wood icon in this kingdom: the row closes up";

    // A tab the player had before is not announced again.
    SetStock("!Facilities_tab", 2);
    // A stock of 2 means 1 from before and 1 from this purchase, so the tab isn't new.
    EXPECT_TRUE(MakePopup(tech, true).Unlocks().empty());
}

TEST_F(TechnologiesTest, WithoutAnOwnedFormOrBonusTextThePopupShowsNoBonusCaption) {
    // There is no row "!pottery" and no TechBonusLocId, so both sources of bonus rows are empty
    // and the caption over them goes too.
    auto tech = AddTech("pottery", 10);
    NewTechPopup& popup = MakePopup(tech, true);
    EXPECT_FALSE(popup.bonusTabText->ActiveSelf());
    EXPECT_EQ(popup.bonusParent->GetGameObject().ChildCount(), 0);
}

}  // namespace
