// Luck and iron: a second library, gambling opens the casino where gold from
// the market is bet on a coin flip; mining and ironworking bring the iron age,
// an ore store and iron from the market build a cargo train, which is set to
// bring clay for its coal and coins.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/ScrollSnapPicker.h"
#include "screens/casino/CasinoWindow.h"
#include "screens/market/MarketWindow.h"
#include "screens/transportation/TradePopup.h"
#include "screens/transportation/TransportationWindow.h"
#include "tests/game/KingdomPlay.h"

namespace kingdom_play {

void KingdomPlayTest::BuyForDiamond(const std::string& resource) {
    engine::GameObject* window = OpenTab("Market", "MarketWindow");
    ASSERT_NE(window, nullptr);
    MarketCellByDiamondSetter* cell = nullptr;
    for (auto* found : window->GetComponentsInChildren<MarketCellByDiamondSetter>(false))
        if (found->Lot() && found->Lot()->Resource && found->Lot()->Resource->Id == resource) cell = found;
    ASSERT_NE(cell, nullptr) << "no " << resource << " for diamonds";
    const float batch = Count("!market_bonus") * TradeKeeper::Instance().GetTradeRatio(resource, "diamond");
    EXPECT_FLOAT_EQ(cell->Lot()->Count, batch);
    auto* button = cell->GetGameObject().GetComponentInChildren<engine::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(ScrollIntoView(button->GetGameObject()));
    const float diamonds = Count("diamond");
    const float stock = Count(resource);
    const float max = Max(resource);
    TapObject(button->GetGameObject(), 1);
    EXPECT_EQ(Count("diamond"), diamonds - 1);
    EXPECT_NEAR(Count(resource), max > 0 ? std::min(stock + batch, max) : stock + batch, Slack(resource)) << resource;
}

void KingdomPlayTest::PlayCasinoAndTrain() {
    EarnAndBuy("Building", "BuildingsWindow", "BuildingsHintPanel", "library", 1800);
    Invest("Economy", 500);
    Research("Gambling");
    if (HasFatalFailure()) return;
    ASSERT_GE(Count("!Casino_tab"), 1) << "gambling opened no casino";

    // A coin flip for gold bought at the market: the stake won or lost at once.
    BuyForDiamond("gold");
    if (HasFatalFailure()) return;
    {
        engine::GameObject* window = OpenTab("Casino", "CasinoWindow");
        ASSERT_NE(window, nullptr);
        auto* casino = window->GetComponent<CasinoWindow>();
        ASSERT_NE(casino, nullptr);
        Shot("43-casino");
        TapObject(casino->betGameButton->GetGameObject());
        auto* flip = window->GetComponentInChildren<BetGameScreen>();
        ASSERT_NE(flip, nullptr) << "the coin flip did not open";
        TapObject(flip->AmountInputField->GetGameObject(), 2);
        events.TextInput("10");
        Frames(5);
        ASSERT_EQ(flip->AmountInputField->GetText(), "10");
        const float gold = Count("gold");
        const float flips = Count("!coinFlipPlayCount");
        TapObject(flip->HighButton->GetGameObject(), 1);
        const auto& outcome = flip->LastOutcome();
        ASSERT_TRUE(outcome.Played) << outcome.Message;
        EXPECT_FLOAT_EQ(Count("gold"), outcome.Win ? gold + 10 : gold - 10) << "settled at once";
        EXPECT_EQ(Count("!coinFlipPlayCount"), flips + 1);
        Frames(60);
        Shot("44-coin-flip");
        EXPECT_FLOAT_EQ(Count("gold"), outcome.Win ? gold + 10 : gold - 10) << "the coin only shows it";
    }

    // The iron age, an ore store for the iron, and iron and coal from the market.
    Invest("Science", 500);
    Research("Mining");
    if (HasFatalFailure()) return;
    const float diamonds = Count("diamond");
    Research("Ironworking");
    if (HasFatalFailure()) return;
    EnterNewAge("!iron_age", diamonds, "45-iron-age");
    if (HasFatalFailure()) return;
    while (Count("plank") < -Change("orestore", "plank")) {
        Craft("craft_plank", 5);
        if (HasFatalFailure()) return;
    }
    EarnAndBuy("Facilities", "FacilitiesWindow", "FacilitiesHintPanel", "orestore", 1800);
    while (Count("iron") < -Change("cargotrain", "iron")) {
        BuyForDiamond("iron");
        if (HasFatalFailure()) return;
    }
    BuyForDiamond("coal");
    if (HasFatalFailure()) return;

    // The cargo train, then its route: clay, which nothing else here brings.
    EarnAndBuy("Dock", "TransportationWindow", "TrainsBuyPanel", "cargotrain", 3600, "46-trains");
    if (HasFatalFailure()) return;
    EXPECT_EQ(Count("trains"), 1);
    {
        engine::GameObject* window = OpenTab("Dock", "TransportationWindow");
        ASSERT_NE(window, nullptr);
        auto* route = window->GetComponentInChildren<TrainContent>();
        ASSERT_NE(route, nullptr) << "the owned train shows no route";
        ASSERT_TRUE(ScrollIntoView(route->_tradeButton->GetGameObject()));
        TapObject(route->_tradeButton->GetGameObject(), 10);
        ResourceToGetPopup* picker = route->OpenPopup();
        ASSERT_NE(picker, nullptr) << "no choice of goods for the train";
        int clay = -1;
        engine::GameObject& entries = picker->ContentRoot->GetGameObject();
        for (int i = 0; i < entries.ChildCount(); ++i)
            if (auto* label = entries.GetChild(i)->GetComponentInChildren<engine::Text>(); label && label->GetText() == "clay")
                clay = i;
        ASSERT_GE(clay, 0) << "the train cannot bring clay";
        picker->Picker->SetSelectedIndex(clay);
        Frames(10);
        Shot("47-train-route");
        TapObject(picker->_okButton->GetGameObject(), 10);
        EXPECT_EQ(route->GetSelectedResourceId(), "clay");
        EXPECT_TRUE(Trader::Instance()->TradingTrain());
        // A minute on, the train has burnt its coal and brought clay for its coin.
        const float stock = Count("clay");
        const float coal = Count("coal");
        // The trains step about once a second (each step waits for the next tick): a minute at the game's pace.
        RunUntil([] { return false; }, 60);
        EXPECT_NEAR(Count("clay"), stock + TradeKeeper::Instance().GetTrainTradeRatio("clay"), 0.3f) << "a minute's clay";
        EXPECT_NEAR(Count("coal"), coal - Count("coal_per_train"), 0.3f) << "a minute's coal";
        Shot("48-train-running");
    }
}

}  // namespace kingdom_play
