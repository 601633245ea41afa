// The spoils and the market: the heirloom the won battle brought is worn from
// its window, more scholars study, dealing opens the market, where a batch is
// bought for a coin and the merchant's deal is taken.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "economy/merchant/MerchantManager.h"
#include "economy/trade/TradeKeepers.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/heirlooms/HeirloomScreens.h"
#include "screens/market/MarketMerchantDealManager.h"
#include "screens/market/MarketWindow.h"
#include "tests/game/KingdomPlay.h"

namespace kingdom_play {

void KingdomPlayTest::PlayMarket() {
    // The heirloom from the battle, worn from its window: its bonus shows at once.
    {
        engine::GameObject* window = OpenTab("Heirloom", "HeirloomWindow");
        ASSERT_NE(window, nullptr) << "the won heirloom opened no heirloom window";
        auto* views = window->GetComponent<HeirloomViewController>();
        ASSERT_NE(views, nullptr);
        ASSERT_FALSE(views->AllViews().empty()) << "the won heirloom is not shown";
        HeirloomView* heirloom = views->AllViews().front().Get();
        ASSERT_NE(heirloom, nullptr);
        ASSERT_TRUE(ScrollIntoView(heirloom->GetGameObject()));
        TapObject(heirloom->GetGameObject(), 40);
        HeirloomPackCtrl* pack = heirloom->GetGameObject().GetComponentInParent<HeirloomPackCtrl>(true);
        ASSERT_TRUE(pack && pack->HintOpen()) << "the heirloom's details did not open";
        Shot("31-heirloom");
        const float power = Count("!power");
        TapObject(pack->Hint()->_equipButton->GetGameObject(), 20);
        EXPECT_TRUE(heirloom->IsInSlot);
        EXPECT_TRUE(heirloom->Model->GetState()) << "the heirloom is not worn";
        EXPECT_GT(Count("!power"), power) << "a worn sword adds to the army's attack";
        Shot("32-heirloom-worn");
    }

    // Two houses for the new workers, two farmers to feed them, two more scholars, then the
    // economy tree far enough for dealing.
    for (int i = 0; i < 2; ++i) EarnAndBuy("Building", "BuildingsWindow", "BuildingsHintPanel", "house", 1800);
    for (int i = 0; i < 2; ++i) EarnAndBuy("Jobs", "JobsWindow", "JobsHintPanel", "farmer", 1800);
    for (int i = 0; i < 2; ++i) EarnAndBuy("Jobs", "JobsWindow", "JobsHintPanel", "scholar", 1800);
    Invest("Economy", 200);
    Research("Dealing");
    if (HasFatalFailure()) return;
    ASSERT_GE(Count("!Market_tab"), 1) << "dealing opened no market";
    // Traders bring the coins the market asks.
    for (int i = 0; i < 2; ++i) EarnAndBuy("Jobs", "JobsWindow", "JobsHintPanel", "trader", 1800);
    if (HasFatalFailure()) return;

    // A batch for a coin: the market's bonus times its ratio.
    {
        ASSERT_TRUE(WaitUntil([] { return Count("coin") >= 1 && Count("food") < Max("food") - 20; }, 1800));
        engine::GameObject* window = OpenTab("Market", "MarketWindow");
        ASSERT_NE(window, nullptr);
        Shot("33-market");
        BuyAtMarket("food", "coin");
    }

    // The merchant's deal, once the coins for it are there.
    {
        ASSERT_NE(MerchantManager::Instance(), nullptr);
        ASSERT_TRUE(WaitUntil([] {
            const auto& deal = MerchantManager::Instance()->CurrentDeal();
            return deal && Count("coin") >= deal->Cost;
        }, 3600)) << "never coins enough for the merchant";
        engine::GameObject* window = OpenTab("Market", "MarketWindow");
        ASSERT_NE(window, nullptr);
        auto* merchant = window->GetComponentInChildren<MarketMerchantDealManager>();
        ASSERT_NE(merchant, nullptr) << "no merchant in the market";
        ASSERT_TRUE(ScrollIntoView(merchant->BuyButton->GetGameObject()));
        Frames(20);
        Shot("34-merchant");
        const MerchantDeal deal = *MerchantManager::Instance()->CurrentDeal();
        const float coins = Count("coin");
        const float goods = Count(deal.ResourceId);
        ASSERT_TRUE(merchant->BuyButton->Interactable());
        TapObject(merchant->BuyButton->GetGameObject(), 1);
        EXPECT_NEAR(Count(deal.ResourceId), goods + deal.Count, Slack(deal.ResourceId)) << deal.ResourceId;
        EXPECT_NEAR(Count("coin"), coins - deal.Cost, Slack("coin"));
        EXPECT_FALSE(MerchantManager::Instance()->CurrentDeal()) << "the merchant stays after his deal";
    }
}

}  // namespace kingdom_play
