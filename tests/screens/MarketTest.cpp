/*
 * Tests the market's coin and diamond batches and its travelling merchant against trade rows
 * written by the tests. The rows must be in the trade keeper before the window opens, because
 * opening builds the cells from them. Presses on the cells or on the merchant panel then move
 * goods in the inventory, and fake market services note the sounds, counters and events. The
 * random source is seeded, so the merchant's deals repeat from run to run.
 */
#include <gtest/gtest.h>

#include "economy/merchant/MerchantManager.h"
#include "economy/trade/TradeKeepers.h"
#include "engine/core/Random.h"
#include "framework/time/Timer.h"
#include "screens/market/MarketMerchantDealManager.h"
#include "screens/market/MarketWindow.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/screens/TradeFakes.h"

using namespace screens_test;
using namespace trade_test;

namespace {

class MarketTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Cleared before a test adds its rows, so the lists hold those rows and no others.
        TradeKeeper::ResetInstance();
        engine::Random::SetCurrent(&random);
        for (const char* id : {"coin", "diamond", "tin", "!market_bonus", "!Dealing"}) AddResource(id);
        // The last argument is the size of the store, so gold is capped at 500. Resources added by
        // id alone count as uncapped in these tests.
        AddResource("gold", true, 500);
        SetStock("gold", 0);
        SetStock("coin", 5);
        SetStock("diamond", 2);
        // A batch holds ratio times this bonus, so with 10 a ratio of 2 sells 20 pieces.
        SetStock("!market_bonus", 10);
    }
    void TearDown() override {
        // The singletons go before the base fixture is taken down. The random source is a member
        // of this fixture, so the global pointer to it has to be cleared before the fixture dies.
        Timer::ResetInstance();
        MerchantManager::ResetInstance();
        TradeKeeper::ResetInstance();
        engine::Random::SetCurrent(nullptr);
        ScreenTest::TearDown();
    }

    // Adds one trade row. The id is the group, "marketsoft" for the coin list or "markethard" for
    // the diamond list, so several rows share one id.
    static void AddTrade(const std::string& group, const std::string& sell, const std::string& buy, float ratio,
                         const std::string& ruleId = "") {
        auto row = std::make_shared<TradeRatio>();
        row->Id = group;
        row->SellId = sell;
        row->BuyId = buy;
        row->Coeficient = ratio;
        row->RuleId = ruleId;
        TradeKeeper::Instance().Add(row);
    }

    // Opens the window from its shipped template. The template's root is switched off while it is
    // copied, so the copy wakes inactive and gets its services before it builds anything. The root
    // is switched back on afterwards because later loads may get the same template.
    MarketWindow& OpenMarket() {
        engine::GameObject& root = engine::GameObject::Create("Root");
        root.AddComponent<engine::RectTransform>().SetSizeDelta({1080, 1560});
        auto prefab = engine::Resources::Load<engine::Template>("GUI/ModificatorsPanel/Windows/MarketWindow");
        EXPECT_TRUE(prefab);
        prefab->SetRootActive(false);
        engine::GameObject* made = engine::Instantiate(*prefab, &root);
        prefab->SetRootActive(true);
        auto* window = made->GetComponent<MarketWindow>();
        window->SetMarketServices(&market);
        made->SetActive(true);
        Frames(1);
        return *window;
    }
    template <typename Cell>
    static std::vector<Cell*> Cells(MarketWindow& window, const std::string& list) {
        // Cells of one list in display order. The path is followed without a check, so the list
        // name must exist in the template, and cells waiting for destruction are left out.
        std::vector<Cell*> cells;
        for (Cell* cell : window.GetGameObject().FindChild("Body/Scroll/Viewport/Content/" + list)->GetComponentsInChildren<Cell>())
            if (!cell->GetGameObject().IsDestroyPending()) cells.push_back(cell);
        return cells;
    }
    // Writes each batch as its good and its count label, such as "wood x2".
    static std::vector<std::string> Shown(const std::vector<MarketCellSetter*>& cells) {
        std::vector<std::string> shown;
        for (auto* cell : cells) shown.push_back(cell->Lot()->Resource->Id + " " + cell->CountLabel->GetText());
        return shown;
    }

    FakeMarketServices market;
    engine::RandomSource random{7};
};

TEST_F(MarketTest, BatchesAreSizedByTheirRatioAndTheMarketBonusAndShownRoundedByTheirList) {
    AddText("ModificatorCount", "x{0}");
    // Asks for more than zero of "!Dealing", which is not in stock, so the row that names this
    // rule stays out of the coin list.
    AddRule("never", "!Dealing", "More", 0);
    AddTrade("marketsoft", "coin", "wood", 0.25f);
    AddTrade("marketsoft", "food", "food", 0.35f);  // sized by the food ratio, still one coin
    AddTrade("marketsoft", "coin", "tin", 1, "never");
    // The two lists round differently: this ratio would give 2.9 pieces, and the diamond list cuts
    // that to 2, as the gold row shows. The coin list rounds to the nearest whole instead, halves
    // to even.
    AddTrade("markethard", "diamond", "tin", 0.29f);
    AddTrade("markethard", "diamond", "tin", 9);  // the last row of the pair sets the ratio of both
    AddTrade("markethard", "diamond", "gold", 0.29f);
    SetStock("!market_bonus", 10);
    MarketWindow& window = OpenMarket();

    auto coins = Cells<MarketCellSetter>(window, "CoinList");
    EXPECT_EQ(Shown(coins), (std::vector<std::string>{"wood x2", "food x4"})) << "2.5 to even, 3.5 to even";
    // The row sells food for food, but the batch is still priced in coins.
    EXPECT_EQ(coins[1]->Lot()->Currency, "coin");
    auto diamonds = Cells<MarketCellSetter>(window, "DiamondList");
    EXPECT_EQ(Shown(diamonds), (std::vector<std::string>{"tin x90", "tin x90", "gold x2"}))
        << "a repeated id is its own batch; 2.9 drops its fraction";
    EXPECT_EQ(window.BuyForCoinLabel->GetText(), "MARKETBUYFORCOINS");

    // Every opening builds new batches: none of the old cells is kept.
    window.GetGameObject().SetActive(false);
    window.GetGameObject().SetActive(true);
    Frames(1);
    auto again = Cells<MarketCellSetter>(window, "CoinList");
    ASSERT_EQ(again.size(), 2u);
    // Only the addresses are compared, as the old cell may already be gone.
    EXPECT_NE(again[0], coins[0]);
}

TEST_F(MarketTest, ACoinBatchCostsOneCoinAndIsRefusedWhenFullEmptyOrUnpaid) {
    AddTrade("marketsoft", "coin", "wood", 2);
    AddTrade("marketsoft", "coin", "food", 2);
    // A ratio of zero makes a batch of 0 x 10 = 0 pieces, the empty case.
    AddTrade("marketsoft", "coin", "tin", 0);
    AddResource("stone", true, 30);
    AddTrade("marketsoft", "coin", "stone", 2);
    SetStock("wood", 0);
    // Removed instead of set to zero, so the inventory has no entry at all when the batch is
    // bought.
    InventoryBridge::Instance().Remove("food");  // never owned yet
    SetStock("stone", 30);
    MarketWindow& window = OpenMarket();
    // Cells follow the order in which the rows were added: wood, food, tin, stone. Indexes 2 and 3
    // below are therefore the empty batch and the full store.
    auto cells = Cells<MarketCellByCoinSetter>(window, "CoinList");
    ASSERT_EQ(cells.size(), 4u);

    cells[0]->OnBuyPress();
    EXPECT_EQ(Count("wood"), 20) << "an uncapped store is never full";
    EXPECT_EQ(Count("coin"), 4);
    EXPECT_EQ(market.coinSounds, 1);
    cells[1]->OnBuyPress();
    EXPECT_EQ(Count("food"), 20) << "a good never owned yet is bought like any other";
    EXPECT_EQ(Count("coin"), 3);
    for (int i : {2, 3}) cells[i]->OnBuyPress();
    EXPECT_EQ(Count("coin"), 3) << "an empty batch, a full store: nothing is paid";
    EXPECT_EQ(Count("stone"), 30);
    EXPECT_EQ(market.coinSounds, 2);

    // Half a coin is more than nothing but less than the price. No frame is run before the checks,
    // so the cell must react to the change of stock itself.
    SetStock("coin", 0.5f);
    EXPECT_FALSE(cells[0]->CanAffordNow()) << "the look follows the inventory";
    EXPECT_EQ(cells[0]->IconImage->GetColor(), cells[0]->CannotAfford);
    cells[0]->OnBuyPress();
    EXPECT_EQ(Count("wood"), 20);
    EXPECT_EQ(Count("coin"), 0.5f);
}

// The fixture gives two diamonds, exactly enough for one press on each batch. Both spendings are
// recorded as events, but only tin has a counter of its own.
TEST_F(MarketTest, ADiamondBatchCountsItsMetalAndRecordsEverySpending) {
    AddTrade("markethard", "diamond", "tin", 3);
    AddTrade("markethard", "diamond", "wood", 3);
    SetStock("tin", 0);
    SetStock("wood", 0);
    MarketWindow& window = OpenMarket();
    auto cells = Cells<MarketCellByDiamondSetter>(window, "DiamondList");
    ASSERT_EQ(cells.size(), 2u);
    cells[0]->OnBuyPress();
    cells[1]->OnBuyPress();
    EXPECT_EQ(Count("tin"), 30);
    EXPECT_EQ(Count("wood"), 30);
    EXPECT_EQ(Count("diamond"), 0);
    EXPECT_EQ(market.counters, (std::vector<std::string>{"HCTin"}));
    EXPECT_EQ(market.events, (std::vector<std::string>{"HCtin:1:", "HCwood:1:"}));
    // A refused press must leave no trace: neither goods nor a further event.
    cells[0]->OnBuyPress();
    EXPECT_EQ(Count("tin"), 30) << "no diamond left";
    EXPECT_EQ(market.events.size(), 2u);
    EXPECT_EQ(market.coinSounds, 0);
}

TEST_F(MarketTest, TheMerchantShowsOnlyWithDealingAndScrollingToItsEndMarksItSeen) {
    MarketWindow& window = OpenMarket();
    EXPECT_FALSE(window.MerchantRoot->ActiveSelf());
    // A vertical position of 0 is the bottom of the list, where the merchant stands, and 0.4 is
    // not far enough down.
    window.OnScrollValueChanged({0, 0});
    EXPECT_FALSE(market.saw) << "a hidden merchant is not seen";

    SetStock("!Dealing", 1);
    // The merchant's visibility is settled when the window is switched on, so the window is closed
    // and opened again after the stock changes.
    window.GetGameObject().SetActive(false);
    window.GetGameObject().SetActive(true);
    EXPECT_TRUE(window.MerchantRoot->ActiveSelf());
    window.OnScrollValueChanged({0, 0.4f});
    EXPECT_FALSE(market.saw);
    window.OnScrollValueChanged({0, 0});
    EXPECT_TRUE(market.saw);
}

// 125 seconds are 2 x 60 + 5, written with two digits each. A countdown that has run past its end
// stays at 00:00.
TEST_F(MarketTest, TheMerchantCountdownReadsMinutesAndSecondsAndNeverBelowZero) {
    EXPECT_EQ(MarketMerchantDealManager::CountdownText(125), "New merchant arrives in 02:05");
    EXPECT_EQ(MarketMerchantDealManager::CountdownText(0), "New merchant arrives in 00:00");
    EXPECT_EQ(MarketMerchantDealManager::CountdownText(-3), "New merchant arrives in 00:00");
}

TEST_F(MarketTest, TheMerchantPanelTakesTheDealAndCallsTheNextMerchantForADiamond) {
    for (const char* id : {"spear", "sword", "block", "structure", "bronze", "supplies", "frame", "token", "glass",
                           "plank", "brick"})
        AddResource(id);
    // The clock is running before the merchant is made, and the merchant exists before the window
    // whose panel shows the deal.
    auto& timer = engine::GameObject::Create("Timer").AddComponent<Timer>();
    timer.StartTimer();
    auto& merchant = engine::GameObject::Create("Merchant").AddComponent<MerchantManager>();
    SetStock("!Dealing", 1);
    MarketWindow& window = OpenMarket();
    auto* panel = window.MerchantRoot->GetComponent<MarketMerchantDealManager>();
    ASSERT_NE(panel, nullptr);
    // One frame more than a second at 60 frames each, enough for the merchant to bring a deal and
    // for the panel to write it.
    Frames(61);
    ASSERT_TRUE(merchant.CurrentDeal());
    // Copied by value, because a deal that goes through is cleared from the merchant while its
    // figures are still needed below.
    const MerchantDeal deal = *merchant.CurrentDeal();
    EXPECT_EQ(panel->DealLabel->GetText(), deal.Localize());

    // Coins that round up to the price light the button; the payment still refuses them.
    SetStock("coin", static_cast<float>(deal.Cost) - 0.004f);
    Frames(61);
    EXPECT_TRUE(panel->BuyButton->Interactable());
    // The label is emptied by the press even though the payment fails. The merchant keeps the
    // deal, which is why the text can return.
    panel->MakeDeal();
    EXPECT_EQ(panel->DealLabel->GetText(), "");
    EXPECT_EQ(Count(deal.ResourceId), 0);
    Frames(61);
    EXPECT_EQ(panel->DealLabel->GetText(), deal.Localize()) << "the refused deal comes back at the next redraw";

    SetStock("coin", static_cast<float>(deal.Cost));
    panel->MakeDeal();
    EXPECT_EQ(Count(deal.ResourceId), deal.Count);
    EXPECT_EQ(Count("coin"), 0);
    EXPECT_FALSE(merchant.CurrentDeal());

    SetStock("diamond", 0);
    // Without a diamond the press leads to a message and no new deal. With one, the deal and its
    // label are there before another frame has run.
    panel->RefreshPressed();
    EXPECT_EQ(market.infos, (std::vector<std::string>{"Not enough diamonds"}));
    EXPECT_FALSE(merchant.CurrentDeal());
    SetStock("diamond", 1);
    panel->RefreshPressed();
    EXPECT_TRUE(merchant.CurrentDeal()) << "a new merchant at once";
    EXPECT_EQ(Count("diamond"), 0);
    EXPECT_EQ(panel->DealLabel->GetText(), merchant.CurrentDeal()->Localize());
}

}  // namespace
