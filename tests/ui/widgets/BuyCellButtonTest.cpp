/*
 * Runs purchases through the shared inventory and effects keepers. The row's ActivationEffectId
 * names the price effect, and pressing the cell's button applies it if the stock covers it.
 * Starting from 10 wood, the count goes to 6, then 2, and stays there.
 */
#include <gtest/gtest.h>

#include "framework/effects/Effect.h"
#include "tests/ui/lists/ListFixture.h"
#include "ui/widgets/BuyCellButton.h"

namespace {

class BuyCell : public lists_test::ListTest {};

TEST_F(BuyCell, ATapBuysTheRowTheCellShowsAndNothingWithoutOne) {
    AddResource("wood");
    InventoryBridge::Instance().AddToInventory("wood", 10, nullptr);
    auto price = std::make_shared<Effect>();
    price->Id = "hut_buy";
    price->TargetId = "wood";
    price->TargetAttribute = "Count";
    price->ResultType = "Add";
    // The price is an "Add" of a negative amount, so buying takes 4 wood away.
    price->TargetAmount = -4;
    EffectsKeeper::Instance().Add(price);
    auto hut = AddModification("hut");
    hut->ActivationEffectId = "hut_buy";

    auto& cellObject = engine::GameObject::Create("cell");
    auto& button = engine::GameObject::Create("buy", &cellObject).AddComponent<engine::Button>();
    // Inactive until buyButton is set, so that BuyCellButton finds its button when it is enabled.
    cellObject.SetActive(false);
    auto& cell = cellObject.AddComponent<lists_test::CountCell>();
    auto& buy = cellObject.AddComponent<BuyCellButton>();
    buy.buyButton = engine::Handle<engine::Button>(&button);
    cellObject.SetActive(true);

    buy.OnButtonClick();  // no row yet: nothing bought
    EXPECT_FLOAT_EQ(InventoryBridge::Instance().GetCountOf("wood"), 10);
    // From here the cell has a row, and the button now buys what the direct call above could not.
    cell.UpdateData(hut);
    button.Press();
    EXPECT_FLOAT_EQ(InventoryBridge::Instance().GetCountOf("wood"), 6);
    button.Press();
    button.Press();  // 2 left: not enough, nothing taken
    EXPECT_FLOAT_EQ(InventoryBridge::Instance().GetCountOf("wood"), 2);
}

}  // namespace
