/*
 * Fills the building hint panel with small made-up items and checks both what it shows and what a
 * purchase does. Tests add items, effects, rules and stock through the fixture, call FillData() to
 * choose the item, and then read rows, colours and labels or call OnBuy(). The purchase tests
 * compare stock with what the services recorded, so payment and notices are checked together. The
 * item and its effects have to be added before FillData(), which builds the rows from them.
 */
#include <gtest/gtest.h>

#include "tests/screens/ScreenFixture.h"

using namespace screens_test;

namespace {

// A cell that counts the purchase notices it gets.
class NoticedCell : public lists_test::CountCell {
public:
    void BuySuccess() override { ++notices; }
    int notices = 0;
};

class HintPanelTest : public ScreenTest {};

TEST_F(HintPanelTest, ABuildingShowsItsNameCostsAndWhatOwningItProduces) {
    // The building costs 10 wood and, once owned, produces 2 food a second. Those numbers return
    // below as the -10 and +2/S rows.
    auto house = AddBuilding("house", 10, 2);
    SetStock("wood", 4);
    HintPanelController& panel = MakePanel();
    panel.FillData(house);

    EXPECT_EQ(panel.ModificatorNameLabel->GetText(), "The house");
    // The once gain on the owned form is an owned count, not shown; the owned form's food is.
    EXPECT_EQ(RowTexts(panel.accumEffectLabelsList.Get()), (std::vector<std::string>{"!house_production=+2/S"}));
    EXPECT_EQ(RowTexts(panel.spendEffectLabelsList.Get()), (std::vector<std::string>{"~house_buy=-10"}));
    EXPECT_EQ(SelectedModificationHolder::Modification(), house);

    // Four wood of ten: the buy button and the captions are grey; with enough the button turns
    // green and the captions take their own colours back, not the cost background's pale tint.
    ProductionAndConsumptionItem* captions = panel.prodAndConsumptItem.Get();
    ASSERT_NE(captions, nullptr);
    EXPECT_EQ(panel._buyBtnBack->GetSprite(), panel._cannotAffordBuyBtnSprite);
    EXPECT_EQ(captions->consumption->GetColor(), panel._cannotAffordBtnLabelColor);
    // No second FillData() here: the panel listens for stock changes and must recolour itself.
    SetStock("wood", 10);
    EXPECT_EQ(panel._buyBtnBack->GetSprite(), panel._canAffordBuyBtnSprite) << "an inventory add refills the panel";
    const engine::Color red = captions->consumption->GetColor();  // the template's #C0392B
    EXPECT_NEAR(red.r, 192 / 255.0f, 0.01f);
    EXPECT_NEAR(red.g, 57 / 255.0f, 0.01f);
}

TEST_F(HintPanelTest, AShownDescriptionTakesThePlaceOfTheGainsUnlessEffectsAreForced) {
    auto house = AddBuilding("house", 10, 2);
    house->DescriptionLocId = "house_des";
    AddText("house_des", "A roof for three.");
    HintPanelController& panel = MakePanel();
    struct Case {
        std::string force;
        int gains;
    };
    // An empty value and FALSE both leave the gains hidden behind the description, and TRUE brings
    // them back. The description and the cost row stay in all three cases.
    for (const Case& c : {Case{"", 0}, Case{"FALSE", 0}, Case{"TRUE", 1}}) {
        house->ForceShowEffects = c.force;
        panel.FillData(house);
        EXPECT_TRUE(panel.ModificatorDescriptionLabel->GetGameObject().ActiveInHierarchy()) << c.force;
        EXPECT_EQ(Rows(panel.accumEffectLabelsList.Get()), c.gains) << c.force;
        EXPECT_EQ(Rows(panel.spendEffectLabelsList.Get()), 1) << c.force;
    }
}

TEST_F(HintPanelTest, TheRawAmountViewIsDecidedForEveryRowAndNeverInherited) {
    // Each owned form produces food only while a rule holds that does not.
    AddRule("never", "wood", "More", 1e9f);
    auto shrine = AddBuilding("shrine", 5, 3);
    shrine->ShowDescriptionRuleId = "alwaysShow";
    auto hut = AddBuilding("hut", 5, 4);
    for (const char* id : {"!shrine_production", "!hut_production"})
        EffectsKeeper::Instance().GetById(id)->RuleId = "never";
    HintPanelController& panel = MakePanel();

    // The order matters: the shrine switches the view on, and the hut, filled into the same panel
    // straight after, would show its row if that setting were left over.
    panel.FillData(shrine);
    EXPECT_TRUE(panel.IsAlwaysShow());
    EXPECT_EQ(Rows(panel.accumEffectLabelsList.Get()), 1) << "alwaysShow shows a repeat effect whatever its rule";

    panel.FillData(hut);
    EXPECT_FALSE(panel.IsAlwaysShow()) << "a row without a description rule must not keep the previous row's view";
    EXPECT_EQ(Rows(panel.accumEffectLabelsList.Get()), 0);
}

TEST_F(HintPanelTest, BuyingTakesTheCostOwnsTheItemAndTellsEveryoneOnce) {
    auto house = AddBuilding("house", 10);
    SetStock("wood", 25);
    HintPanelController& panel = MakePanel();
    auto& cellObject = engine::GameObject::Create("Cell");
    auto& cell = cellObject.AddComponent<NoticedCell>();
    panel.SetBuyItemSetter(&cell);
    panel.FillData(house);
    std::vector<bool> results;
    std::vector<std::string> unlocks;
    // The listeners are added before the first purchase and stay for the second, so the lists hold
    // the results of both taps in order.
    panel.ShowBuyResult.AddListener([&](bool ok) { results.push_back(ok); });
    panel.OpensNewItems.AddListener([&](const std::string& id) { unlocks.push_back(id); });

    panel.OnBuy();
    // 25 wood less the cost of 10 leaves 15, enough to show that one tap pays once, since a second
    // payment would leave 5.
    EXPECT_EQ(Count("wood"), 15);
    EXPECT_EQ(Count("!house"), 1);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(unlocks, (std::vector<std::string>{"house"}));
    EXPECT_EQ(services.records, (std::vector<std::string>{"Building:house"}));
    EXPECT_EQ(services.sounds, (std::vector<std::string>{"Building"}));
    EXPECT_EQ(cell.notices, 1);

    // Short of wood: nothing is paid or owned, nothing is told, and false is reported.
    SetStock("wood", 3);
    panel.OnBuy();
    EXPECT_EQ(Count("wood"), 3);
    EXPECT_EQ(Count("!house"), 1);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    // The record and notice counts stay at one, so a failed tap reports false to its listeners and
    // goes no further.
    EXPECT_EQ(services.records.size(), 1u);
    EXPECT_EQ(cell.notices, 1);
}

TEST_F(HintPanelTest, EveryShippedBuyPanelCarriesTheBuyAnimatorSoAPurchaseIsRecorded) {
    for (const char* name : {"BuildingsHintPanel"}) {
        HintPanelController& panel = MakePanel(name);
        EXPECT_TRUE(panel.buyButtonAnim) << name;
    }
    // Without it the purchase goes through but nothing else happens.
    auto house = AddBuilding("house", 10);
    SetStock("wood", 10);
    HintPanelController& bare = MakePanel();
    // Cleared before the purchase to show what depends on the animator: the building is still paid
    // for and owned, but no record is made and no sound is played.
    bare.buyButtonAnim = nullptr;
    bare.FillData(house);
    bare.OnBuy();
    EXPECT_EQ(Count("!house"), 1);
    EXPECT_TRUE(services.records.empty());
    EXPECT_TRUE(services.sounds.empty());
}

TEST_F(HintPanelTest, ATechnologyCountsAsOpenedOnlyAfterThePurchaseThatOpenedItsPopup) {
    auto tech = AddModification("writing", 0, "Tech");
    tech->ActivationEffectId = "writing_buy";
    tech->ActivationRuleId = "writing_once";
    // The rule holds while fewer than one is owned, so the first purchase closes it and the
    // technology is finished after one buy.
    AddRule("writing_once", "!writing", "Less", 1);
    AddEffect("writing_buy", "knowledge", -5);
    AddEffect("writing_buy", "!writing", 1);
    AddResource("knowledge");
    AddResource("!writing");
    // Exactly one purchase is covered. The second OnBuy() finds the rule closed and no knowledge
    // left, and must report the technology with false.
    SetStock("knowledge", 5);
    HintPanelController& panel = MakePanel();
    panel.FillData(tech);

    panel.OnBuy();
    panel.OnBuy();  // finished: the popup shows again but must not count again
    using Shown = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(services.newTech, (Shown{{"writing", true}, {"writing", false}}));
    EXPECT_EQ(Count("knowledge"), 0);
}

TEST_F(HintPanelTest, AnOwnedProducerWithSpendingsHasASwitchThatGreysItsRows) {
    auto mill = AddBuilding("mill", 5, 2);
    // Adds a running cost to the owned form. The switch appears for a producer that also spends,
    // and not before one is owned.
    AddEffect("!mill_production", "wood", -1);
    HintPanelController& panel = MakePanel();
    panel.FillData(mill);
    EXPECT_FALSE(panel.ActivationToggle->GetGameObject().ActiveSelf()) << "none owned: no switch";

    SetStock("!mill", 1);
    panel.FillData(mill);
    ASSERT_TRUE(panel.ActivationToggle->GetGameObject().ActiveSelf());
    panel.ActivateClicked(false);
    EXPECT_FALSE(InventoryBridge::Instance().IsActive("!mill"));
    // Filled again so that the rows are read after the switch has been turned off in the
    // inventory.
    panel.FillData(mill);
    for (IQueryObjectSetter* row : *panel.spendEffectLabelsList->CacheChildSetters())
        EXPECT_FALSE(dynamic_cast<ModificationEffectSetter*>(row)->IsRowActive());
}

TEST_F(HintPanelTest, AHealthGainIsShownWithThePlayersHealthBonus) {
    auto barracks = AddBuilding("barracks", 5, 0);
    AddResource("health");
    AddEffect("barracks_buy", "health", 10);
    // A bonus of 0.5 raises the gain by half, so the 10 health of the effect is shown as 10 × 1.5
    // = 15.
    SetStock("!hp", 0.5f);
    HintPanelController& panel = MakePanel();
    panel.FillData(barracks);
    auto texts = RowTexts(panel.accumEffectLabelsList.Get());
    // Looks for the row anywhere in the list, so the test does not depend on the order of the
    // gains or on other rows beside it.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "~barracks_buy=+15"), texts.end()) << ::testing::PrintToString(texts);
}

}  // namespace
