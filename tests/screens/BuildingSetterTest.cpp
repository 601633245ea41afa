/*
 * Checks what a building cell shows for a given stock, activity and price, and which rows the
 * buildings list keeps and in what order. The fixture registers the texts that the labels are
 * compared with and makes cells from the game's prefab. A cell test registers a building, sets its
 * stock, calls UpdateData and then reads the state or the texts from the cell. Stock and activity
 * live in shared keepers, not in the cell, so they have to be set before UpdateData.
 */
#include <gtest/gtest.h>

#include "screens/buildings/BuildingSetter.h"
#include "tests/screens/ScreenFixture.h"

using namespace screens_test;

namespace {

using State = BuildingSetter::State;

class BuildingSetterTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        AddText("ModificatorCount", "x{0}");
        AddText("Off_loc", "Off");
    }
    BuildingSetter& MakeCell() {
        auto prefab = engine::Resources::Load<engine::Template>("GUI/ModificatorsPanel/Cells/BuildingCell");
        EXPECT_TRUE(prefab);
        engine::GameObject* made = engine::Instantiate(*prefab, nullptr);
        return *made->GetComponent<BuildingSetter>();
    }
};

// The state combines three facts: owned or not, switched on or off, and enough wood or not.
// Exactly 10 wood is enough for a price of 10. The background is lit by what can be afforded
// alone, so a building that is off is still lit when the wood is there.
TEST_F(BuildingSetterTest, TheCellShowsOwnedOffAffordableAndNotAffordable) {
    struct Case {
        float owned;
        bool active;
        float wood;
        State state;
        std::string label;
        bool lit;
    };
    const Case cases[] = {
        {0, true, 0, State::NotPurchasedAndCannotAfford, "x0", false},
        {0, true, 10, State::NotPurchasedAndCanAfford, "x0", true},
        {3, true, 0, State::PurchasedAndCannotAfford, "x3", false},
        {3, true, 10, State::PurchasedAndCanAfford, "x3", true},
        {3, false, 0, State::OffAndCannotAfford, "Off", false},
        {3, false, 10, State::OffAndCanAfford, "Off", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new id for each case keeps the owned count and the off switch of one building from
        // leaking into the next.
        const std::string id = "house" + std::to_string(n++);
        auto house = AddBuilding(id, 10);
        if (c.owned > 0) SetStock("!" + id, c.owned);
        if (!c.active) InventoryBridge::Instance().SetActive(id, false);
        SetStock("wood", c.wood);
        BuildingSetter& cell = MakeCell();
        cell.UpdateData(house);
        SCOPED_TRACE(c.label + " wood " + std::to_string(c.wood));
        EXPECT_EQ(cell.CurrentState(), c.state);
        EXPECT_EQ(cell.label->GetText(), c.label);
        EXPECT_EQ(cell.background->Enabled(), c.lit);
    }
}

TEST_F(BuildingSetterTest, AnAlwaysActiveCellLooksOwnedAndTheFirstRowKeepsItsNameAndIcon) {
    auto house = AddBuilding("house", 10);
    auto hut = AddBuilding("hut", 1);
    BuildingSetter& cell = MakeCell();
    // Nothing was bought here, so the owned look comes from this flag alone. It is set before the
    // first UpdateData, and the second call with another building must leave the first name in
    // place.
    cell.AlwaysActive = true;
    cell.UpdateData(house);
    EXPECT_EQ(cell.CurrentState(), State::PurchasedAndCanAfford);
    cell.UpdateData(hut);
    EXPECT_EQ(cell.name->GetText(), "The house");
}

TEST_F(BuildingSetterTest, APurchaseThatRaisesThePriceDropsTheCellToCannotAfford) {
    auto house = AddBuilding("house", 0);
    // The price doubles with each house owned: 10 * 2^0 = 10 for the first, 10 * 2^1 = 20 for the
    // second. From 15 wood the purchase leaves 5, too little for the next.
    EffectsKeeper::Instance().GetById("house_buy")->ResultType = "-(10*(2^!house))";
    SetStock("wood", 15);
    BuildingSetter& cell = MakeCell();
    cell.UpdateData(house);
    ASSERT_EQ(cell.CurrentState(), State::NotPurchasedAndCanAfford);
    ASSERT_TRUE(house->TryDoEffect(false));
    cell.BuySuccess();
    cell.UpdateData(house);
    EXPECT_EQ(Count("wood"), 5);
    EXPECT_EQ(cell.CurrentState(), State::PurchasedAndCannotAfford) << "the next one costs 20";
}

TEST_F(BuildingSetterTest, TheListKeepsBuildableBuildingsBySortOrder) {
    AddBuilding("mill", 5, 1, 3);
    AddBuilding("house", 5, 1, 1);
    auto hidden = AddBuilding("tower", 5, 1, 2);
    hidden->IsEnabledRuleId = "NotShow";
    AddModification("writing", 0, "Tech");
    engine::GameObject& root = engine::GameObject::Create("List");
    root.AddComponent<engine::RectTransform>().SetSizeDelta({960, 1200});
    auto& list = root.AddComponent<BuildingsListCreator>();
    UIQueryListCreator::Items items;
    // The tower fails by its rule and writing by its type. The two steps together must drop both
    // and put house (1) before mill (3), whatever order the keeper returns them in.
    for (const auto& row : ModificationsKeeper::Instance().GetAllItems())
        if (list.NeedProcessThisObject(row)) items.push_back(row);
    list.PostprocessFoundItems(items);
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item->Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"house", "mill"}));
}

}  // namespace
