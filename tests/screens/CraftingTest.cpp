/*
 * Sets stock by hand, taps the crafting panel and checks what one tap makes. The fixture builds a
 * single recipe that turns 4 wood into 1 plank and subscribes a counter to the ItemCrafted event.
 * The panel tests put the stock in place, fill a panel through Panel(), call OnBuy() and read back
 * crafts, stock, sounds and events. The last test needs no recipe and reads the bonus label of a
 * CraftingWindow wired by hand.
 */
#include <gtest/gtest.h>

#include "economy/inventory/InventoryBridge.h"
#include "framework/signals/EventController.h"
#include "screens/crafting/CraftingWindow.h"
#include "tests/screens/ScreenFixture.h"

using namespace screens_test;

namespace {

// Ignores the event's text and counts deliveries, so a test can tell that a tap was announced
// without depending on the payload.
class CraftedEvents final : public IEventSubscriber {
public:
    void OnEvent(const std::string&) override { ++count; }
    int count = 0;
};

class CraftingTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        AddResource("plank", false);
        recipe = AddModification("craft_plank", 0, "Crafting");
        recipe->NameLocId = "plank_loc";
        recipe->ActivationEffectId = "plank_craft";
        AddText("plank_loc", "Planks");
        AddEffect("plank_craft", "wood", -4);
        AddEffect("plank_craft", "plank", 1);
        EventController::Instance().Subscribe("ItemCrafted", crafted);
    }
    void TearDown() override {
        // The controller is a singleton that outlives the fixture, while crafted is a member of
        // it, so the subscription has to end before the member is destroyed.
        EventController::Instance().Unsubscribe("ItemCrafted", crafted);
        ScreenTest::TearDown();
    }
    CraftingHintController& Panel() {
        auto* panel = dynamic_cast<CraftingHintController*>(&MakePanel("CraftingHintPanel"));
        EXPECT_TRUE(panel);
        panel->FillData(recipe);
        return *panel;
    }

    std::shared_ptr<Modification> recipe;
    CraftedEvents crafted;
};

TEST_F(CraftingTest, OneTapCraftsOncePlusOncePerWorkingWorkbenchAsFarAsTheStockGoes) {
    struct Case {
        float workbenches;
        bool on;
        float wood;
        int crafts;
    };
    // One craft for the tap plus one for each working workbench: 2 give 3 crafts, but 8 wood at 4
    // apiece pays for 2. Switched off they add nothing, and 1.7 counts as one whole workbench,
    // giving 2.
    for (const Case& c : {Case{0, true, 40, 1}, Case{2, true, 40, 3}, Case{2, true, 8, 2}, Case{2, false, 40, 1},
                          Case{1.7f, true, 40, 2}}) {
        SetStock("!workbench", c.workbenches);
        InventoryBridge::Instance().SetActive("!workbench", c.on);
        SetStock("wood", c.wood);
        SetStock("plank", 0);
        services.sounds.clear();
        CraftingHintController& panel = Panel();
        // The counter runs on through the cases while stock and sounds are reset, so the event
        // check compares with the value before this tap.
        const int before = crafted.count;
        panel.OnBuy();
        EXPECT_EQ(panel.LastCrafts(), c.crafts) << c.workbenches << (c.on ? " on" : " off") << " wood " << c.wood;
        EXPECT_EQ(Count("plank"), c.crafts);
        EXPECT_EQ(Count("wood"), c.wood - 4 * c.crafts);
        EXPECT_EQ(services.sounds, std::vector<std::string>{"Crafting"}) << "one sound a tap";
        EXPECT_GE(crafted.count, before + 1);
        EXPECT_TRUE(services.records.empty()) << "crafting is no recorded purchase";
    }
}

TEST_F(CraftingTest, ATapThatCannotAffordOneCraftMakesNothingButStillTellsTheResourcesPanel) {
    SetStock("wood", 3);
    CraftingHintController& panel = Panel();
    panel.OnBuy();
    EXPECT_EQ(panel.LastCrafts(), 0);
    EXPECT_EQ(Count("wood"), 3);
    EXPECT_TRUE(services.sounds.empty());
    EXPECT_EQ(services.saves, 0);
    EXPECT_EQ(crafted.count, 1);
}

TEST_F(CraftingTest, ARecipeWithoutEffectsEndsItsLoopAndCraftsNothing) {
    SetStock("!workbench", 3);
    SetStock("wood", 40);
    auto empty = AddModification("craft_nothing", 1, "Crafting");
    // No effect has this id, so a craft costs nothing and running out of wood cannot end the loop.
    empty->ActivationEffectId = "no_such_effect";
    CraftingHintController& panel = Panel();
    panel.FillData(empty);
    panel.OnBuy();
    EXPECT_EQ(panel.LastCrafts(), 0);
    EXPECT_EQ(Count("wood"), 40);
    EXPECT_EQ(crafted.count, 1);
}

TEST_F(CraftingTest, TheWindowShowsTheCraftingBonusWithTwoDecimals) {
    SetStock("!crafting_bonus", 1.5f);
    engine::GameObject& object = engine::GameObject::Create("Crafting");
    object.AddComponent<engine::RectTransform>();
    // Kept inactive until the label is assigned, so the window becomes active with
    // CraftedItemsCount already set.
    object.SetActive(false);
    auto& window = object.AddComponent<CraftingWindow>();
    window.CraftedItemsCount = &engine::GameObject::Create("Bonus", &object).AddComponent<engine::Text>();
    object.SetActive(true);
    EXPECT_EQ(window.CraftedItemsCount->GetText(), "1.50");
}

}  // namespace
