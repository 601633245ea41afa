/*
 * Runs the market and the docks on the main screen with the bundled tables. SetUp builds the time,
 * merchant and trade objects these windows rely on and sets a stock with several things unlocked.
 * Each test then opens a window through the host, acts on it and checks the outcome. Pictures are
 * taken along the way and written on request, so no check depends on them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "economy/merchant/MerchantManager.h"
#include "combat/military/MilitaryKeepers.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/time/Timer.h"
#include "screens/ScreenClasses.h"
#include "screens/military/BattlePresentation.h"
#include "tests/screens/TradeFakes.h"
#include "tests/ui/UiTestSupport.h"

using namespace ui_test;
using namespace trade_test;

namespace {

// The docks' popups in the main screen's own popup layer.
class ScreenTransportServices final : public FakeTransportServices {
public:
    // Set by SetUp once the main screen exists. Until then ShowPopup notes the request and returns
    // null.
    PopupsController* popups = nullptr;
    BasePopup* ShowPopup(const std::string& type) override {
        opened.push_back(type);
        return popups ? popups->Show(type) : nullptr;
    }
};

// The market and the docks over the bundled kingdom, far enough on that both are open.
class TradeScreenshotTest : public MainScreenTest {
protected:
    // The bindings refer to members of the fixture. docks is bound before it has its popups
    // controller, which is enough as long as no popup is asked for until a test runs.
    void BindMore() override {
        KeepScreenClassesLinked();
        container.Bind<IMarketServices>().FromInstance(market);
        container.Bind<ITransportServices>().FromInstance(docks);
    }
    void SetUp() override {
        // The shipped tables are read again for each test.
        ShipKeeper::ResetInstance();
        TradeKeeper::ResetInstance();
        MilitaryKeeper::ResetInstance();
        MainScreenTest::SetUp();
        docks.popups = popups;
        engine::GameObject::Create("Timer").AddComponent<Timer>().StartTimer();
        engine::GameObject::Create("Merchant").AddComponent<MerchantManager>();
        engine::GameObject::Create("Trader").AddComponent<Trader>().SetServices(nullptr, nullptr, nullptr, nullptr);
        for (const char* id : {"!Dealing", "!docks", "!Ironworking", "!Bronzeworking"}) SetCount(id, 1);
        SetCount("coin", 240);
        SetCount("diamond", 12);
        SetCount("wood", 180);
        SetCount("stone", 90);
        // Goods start at 0, so that a purchase in the market isn't refused for want of room.
        for (const char* id : {"ship", "trains", "food", "plank", "brick", "tools", "copper", "tin", "iron", "coal", "gold"})
            SetCount(id, 0);
        // What the purchases of docks, ironworking and dealing would have given.
        SetCount("!market_bonus", 10);
        // Room for three of each. This is the 3 in the header "Ships 1/3", and without room for
        // trains the train list stays hidden.
        InventoryBridge::Instance().DefaultAddMaxCount("ship", 3, false);
        InventoryBridge::Instance().DefaultAddMaxCount("trains", 3, false);
    }
    // These singletons outlive a test unless they are reset, and the next one would then find the
    // trips and tables of this one.
    void TearDown() override {
        ShipKeeper::ResetInstance();
        TradeKeeper::ResetInstance();
        MilitaryKeeper::ResetInstance();
        MerchantManager::ResetInstance();
        Trader::ResetInstance();
        Timer::ResetInstance();
        MainScreenTest::TearDown();
    }
    // The canvases are brought up to date in either case; a file is written only when the
    // environment variable names a folder for it, so an ordinary run leaves no pictures.
    static void Shot(const std::string& name) {
        engine::Canvas::ForceUpdateCanvases();
        if (const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS"))
            engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / name, engine::ImageFormat::Png);
    }

    FakeMarketServices market;
    ScreenTransportServices docks;
};

TEST_F(TradeScreenshotTest, TheMarketShowsBothListsAndTheMerchantOnceDealingIsKnown) {
    host->ShowWindow("MarketWindow");
    Frames(70);
    auto* window = dynamic_cast<MarketWindow*>(host->GetCurrentWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->MarketServices(), &market) << "the window takes its services from the container";
    EXPECT_TRUE(window->MerchantRoot->ActiveSelf());
    auto coins = window->GetGameObject().FindChild("Body/Scroll/Viewport/Content/CoinList")->GetComponentsInChildren<MarketCellByCoinSetter>();
    ASSERT_FALSE(coins.empty());
    for (auto* cell : coins) EXPECT_NE(cell->IconImage->GetSprite(), nullptr) << cell->Lot()->Resource->Id;
    // Kept because the size of a batch comes from the bundled table, so the test can ask just for
    // more than before.
    const float before = Count(coins[0]->Lot()->Resource->Id);
    // Checked first, as a resource at its limit would make the purchase below fail for another
    // reason.
    EXPECT_FALSE(MarketCellSetter::CurrResourcesAreMax(coins[0]->Lot()->Resource->Id))
        << InventoryBridge::Instance().GetMaxCountOf(coins[0]->Lot()->Resource->Id) << " " << before;
    coins[0]->OnBuyPress();
    EXPECT_GT(Count(coins[0]->Lot()->Resource->Id), before) << "the bundled market sells in batches above 0";
    Shot("market.png");

    // Scrolled to its end, the merchant counts as seen.
    EXPECT_FALSE(market.saw);
    // 0 is the lower end of the scroll; the few frames let the window notice that it has been
    // reached.
    window->_scrollRect->SetVerticalNormalizedPosition(0);
    Frames(5);
    EXPECT_TRUE(market.saw);
    Shot("market-merchant.png");
}

TEST_F(TradeScreenshotTest, TheDocksShowShipsTrainsAndTheTradeMission) {
    // One caravel against room for three gives "Ships 1/3"; the supplies and sailors are for the
    // trip at the end.
    SetCount("!caravel", 1);
    SetCount("!cargotrain", 1);
    SetCount("supplies", 20);
    SetCount("!sailor", 3);
    host->ShowWindow("TransportationWindow");
    Frames(10);
    auto* window = dynamic_cast<TransportationWindow*>(host->GetCurrentWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->TransportServices(), &docks);
    EXPECT_EQ(window->ShipsHeaderLabel->title->GetText(), "Ships 1/3");
    EXPECT_TRUE(window->TrainsRoot->ActiveSelf());
    Shot("docks.png");

    window->StartShipTrade();
    Frames(10);
    auto* trade = root->GetComponentInChildren<TradePopup>();
    ASSERT_NE(trade, nullptr);
    trade->AmountInput->SetText("40");
    // Typing an amount must leave the crew where it is.
    EXPECT_EQ(Count("!sailor"), 3);
    Frames(30);
    Shot("trade-popup.png");
    // A trip needs its full crew, so this tells a lack of sailors apart from a click that does
    // nothing.
    EXPECT_GE(Count("!sailor"), Trader::Instance()->GetCrew());
    trade->TradeClick();
    Frames(30);
    EXPECT_TRUE(Trader::Instance()->ShipTrading());
    Shot("docks-trading.png");
}

TEST_F(TradeScreenshotTest, ExpansionOpensTheSeaBattlePromptOnceCareeningIsKnown) {
    // This count lifts the lock; ships and sailors are set high enough for the checks that come
    // after it.
    SetCount("!Careening", 1);
    SetCount("!caravel", 2);
    SetCount("!sailor", 6);
    host->ShowWindow("TransportationWindow");
    Frames(10);
    auto* window = dynamic_cast<TransportationWindow*>(host->GetCurrentWindow());
    ASSERT_NE(window, nullptr);
    // Under the lock StartExpansion does nothing, so this has to hold before the call.
    EXPECT_FALSE(window->ExpansionLock->ActiveSelf());
    window->StartExpansion();
    Frames(20);
    ASSERT_NE(window->ExpansionShower(), nullptr);
    EXPECT_NE(window->ExpansionShower()->LastPopup(), nullptr) << "the prompt before the battle";
    Shot("expansion.png");
}

}  // namespace
