// Luck and iron: a second library, gambling opens the casino where gold from
// the market is bet on a coin flip and coins on the tile cards; mining and ironworking bring the iron age,
// an ore store and iron from the market build a cargo train, which is set to
// bring clay for its coal and coins.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "economy/casino/TilesCardsGame.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/ScrollSnapPicker.h"
#include "engine/text/Format.h"
#include "screens/casino/CasinoWindow.h"
#include "screens/market/MarketWindow.h"
#include "screens/transportation/TradePopup.h"
#include "screens/transportation/TransportationWindow.h"
#include "tests/game/KingdomPlay.h"

namespace kingdom_play {

// Buys the given number of lots, one unit of currency each, and checks payment and gain after
// every tap. A failed assertion leaves only this method, so callers have to ask HasFatalFailure
// before going on.
void KingdomPlayTest::BuyAtMarket(const std::string& resource, const std::string& currency, int batches) {
    engine::GameObject* window = OpenTab("Market", "MarketWindow");
    ASSERT_NE(window, nullptr);
    MarketCellSetter* cell = nullptr;
    // Resource and currency both have to match, and lots without a resource are passed over. If
    // several cells match, the last one is kept.
    for (auto* found : window->GetComponentsInChildren<MarketCellSetter>(false))
        if (found->Lot() && found->Lot()->Resource && found->Lot()->Resource->Id == resource &&
            found->Lot()->Currency == currency)
            cell = found;
    ASSERT_NE(cell, nullptr) << "no " << resource << " for " << currency;
    // The expected size of a lot: with a bonus of 2 and a ratio of 5, one tap brings 10.
    const float batch = Count("!market_bonus") * TradeKeeper::Instance().GetTradeRatio(resource, currency);
    EXPECT_FLOAT_EQ(cell->Lot()->Count, batch);
    auto* button = cell->GetGameObject().GetComponentInChildren<engine::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(ScrollIntoView(button->GetGameObject()));
    for (int i = 0; i < batches; ++i) {
        // Amounts are read again before each tap, since the kingdom goes on producing and using
        // goods between taps.
        const float paid = Count(currency);
        const float stock = Count(resource);
        const float max = Max(resource);
        TapObject(button->GetGameObject(), 1);
        // Diamonds have to match exactly; other currencies may drift a little while the tap is
        // played, which Slack allows for.
        EXPECT_NEAR(Count(currency), paid - 1, currency == "diamond" ? 0 : Slack(currency)) << resource;
        // A maximum of zero means no ceiling. With 95 in stock and a batch of 10, a maximum of 100
        // leaves 100, while no maximum gives 105.
        EXPECT_NEAR(Count(resource), max > 0 ? std::min(stock + batch, max) : stock + batch, Slack(resource)) << resource;
    }
}

// Each stage lives on what the one before it left, so the order matters: the casino needs its
// research, the coin flip needs gold, and the train needs iron, which needs the ore store.
void KingdomPlayTest::PlayCasinoAndTrain() {
    EarnAndBuy("Building", "BuildingsWindow", "BuildingsHintPanel", "library", 1800);
    Invest("Economy", 500);
    Research("Gambling");
    // Assertions inside the helpers end only the helper, so the play is stopped here instead of
    // going on in a kingdom that lacks what it needs.
    if (HasFatalFailure()) return;
    ASSERT_GE(Count("!Casino_tab"), 1) << "gambling opened no casino";

    // A coin flip for gold bought at the market: the stake won or lost at once.
    BuyAtMarket("gold", "diamond");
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
        // The tap gives the field the focus, so the typed text lands in it. The text is checked
        // before betting because the stake is taken from it.
        TapObject(flip->AmountInputField->GetGameObject(), 2);
        events.TextInput("10");
        Frames(5);
        ASSERT_EQ(flip->AmountInputField->GetText(), "10");
        const float gold = Count("gold");
        const float flips = Count("!coinFlipPlayCount");
        TapObject(flip->HighButton->GetGameObject(), 1);
        const auto& outcome = flip->LastOutcome();
        ASSERT_TRUE(outcome.Played) << outcome.Message;
        // The stake is added or taken: from 50 gold, a win leaves 60 and a loss 40.
        EXPECT_FLOAT_EQ(Count("gold"), outcome.Win ? gold + 10 : gold - 10) << "settled at once";
        EXPECT_EQ(Count("!coinFlipPlayCount"), flips + 1);
        Frames(60);
        Shot("44-coin-flip");
        // The same sum again after the animation has run, which catches a stake that is settled a
        // second time or late.
        EXPECT_FLOAT_EQ(Count("gold"), outcome.Win ? gold + 10 : gold - 10) << "the coin only shows it";
        TapBeside(casino->BetGameTab->GetGameObject(), "Panel");
        EXPECT_TRUE(casino->MainTab->GetGameObject().ActiveInHierarchy()) << "a tap beside the coin closes its game";
    }

    // The tile cards: the smallest bet, then cards turned until the steps run out.
    {
        engine::GameObject* window = OpenTab("Casino", "CasinoWindow");
        ASSERT_NE(window, nullptr);
        auto* casino = window->GetComponent<CasinoWindow>();
        ASSERT_NE(casino, nullptr);
        ASSERT_TRUE(casino->tilesGameButton->GetGameObject().ActiveInHierarchy()) << "gambling shows the card game";
        TapObject(casino->tilesGameButton->GetGameObject());
        auto* tiles = casino->TilesGameTab->GetGameObject().GetComponent<TileGameScreen>();
        ASSERT_TRUE(tiles && tiles->GetGameObject().ActiveInHierarchy()) << "the card game did not open";
        ASSERT_EQ(tiles->Cards().size(), 36u) << "a field of six by six";
        Shot("49-tile-cards");
        // The stake is what its button says.
        auto* stakeLabel = tiles->BetButton->GetGameObject().GetComponentInChildren<engine::Text>();
        ASSERT_NE(stakeLabel, nullptr);
        // Reads the number at the start of the label and throws if there is none.
        const float stake = std::stof(stakeLabel->GetText());
        const float coins = Count("coin");
        const float tokens = Count("token");
        const float locks = Count("lock");
        const float games = Count("!cardFlipPlayCount");
        TapObject(tiles->BetButton->GetGameObject(), 2);
        EXPECT_NEAR(Count("coin"), coins - stake, Slack("coin"));
        EXPECT_EQ(Count("!cardFlipPlayCount"), games + 1);
        // A reference to the running game, not a copy, so the loops below see its state change
        // with each tap.
        const TilesCardsGame& game = tiles->Manager().Game();
        ASSERT_TRUE(game.CanMove()) << "the bet started no game";
        // Read after the bet and before the first card, so it holds the steps the game starts
        // with, without any won later.
        const int startSteps = game.StepsLeft();
        int turned = 0;
        for (TileGameButton* card : tiles->Cards()) {
            if (!game.CanMove()) break;
            // A cross may have turned it already.
            if (game.GetCellType(card->PosX, card->PosY) != TilesCardsGame::CellType::Unopen) continue;
            TapObject(card->GetGameObject(), 20);
            ASSERT_NE(game.GetCellType(card->PosX, card->PosY), TilesCardsGame::CellType::Unopen)
                << "the card did not turn";
            // Counts taps only; cards turned by a cross are not in it, though they are in the
            // count of opened cards below.
            ++turned;
        }
        // The loop also ends when it has passed every card, so this makes sure that the game
        // itself is over.
        ASSERT_FALSE(game.CanMove()) << "the steps never ran out";
        Frames(20);
        // What the turned cards show is what the kingdom got; steps cards gave the taps beyond the first steps.
        float tokensShown = 0;
        float locksShown = 0;
        int steps = 0;
        int opened = 0;
        for (TileGameButton* card : tiles->Cards()) {
            using Cell = TilesCardsGame::CellType;
            const Cell type = game.GetCellType(card->PosX, card->PosY);
            const float reward = game.GetCellReward(card->PosX, card->PosY);
            // Cards still face down may hold rewards, but the kingdom did not get them, so they
            // stay out of the sums.
            if (type == Cell::Unopen) continue;
            ++opened;
            EXPECT_TRUE(card->isOpened()) << "a turned card shows its face";
            if (type == Cell::BonusToken) {
                tokensShown += reward;
                EXPECT_GE(reward, 0.1f);
                // A single token card pays at least 0.1 and never more than the stake.
                EXPECT_LE(reward, stake);
            } else if (type == Cell::Lock) {
                locksShown += reward;
            } else if (type == Cell::AdditionalSteps || type == Cell::AdditionalSteps5X) {
                steps += static_cast<int>(reward);
            }
        }
        EXPECT_NEAR(Count("token"), tokens + tokensShown, 0.01f);
        EXPECT_NEAR(Count("lock"), locks + locksShown, 0.01f);
        // With the whole field open the game can end with steps to spare, so the sum is checked
        // only while a card is left. Example: 10 first steps and one card worth 5 more make 15
        // taps.
        if (opened < 36) {
            EXPECT_EQ(turned, startSteps + steps) << "every tap takes a step";
        }
        ASSERT_TRUE(tiles->ResultPopup->GetGameObject().ActiveInHierarchy()) << "no result panel";
        Shot("50-tile-cards-result");
        // The panel rounds to one decimal and keeps it for whole numbers, so 3 tokens read "3.0"
        // and none read "0.0".
        EXPECT_EQ(tiles->ResultPopup->TokensWon->GetText(), engine::text::Format("{0:0.0}", tokensShown));
        TapBeside(casino->TilesGameTab->GetGameObject(), "Panel");
        EXPECT_TRUE(casino->MainTab->GetGameObject().ActiveInHierarchy()) << "a tap beside the cards closes their game";
    }

    // The iron age, an ore store for the iron, and iron and coal from the market.
    Invest("Science", 500);
    Research("Mining");
    if (HasFatalFailure()) return;
    // Read before the research, because the reward is paid as the age arrives and EnterNewAge
    // compares against the amount before it.
    const float diamonds = Count("diamond");
    Research("Ironworking");
    if (HasFatalFailure()) return;
    EnterNewAge("!iron_age", diamonds, "45-iron-age");
    if (HasFatalFailure()) return;
    // Change is negative for a cost, so the minus sign turns it into the price: a change of -50
    // keeps crafting until 50 planks are there.
    while (Count("plank") < -Change("orestore", "plank")) {
        Craft("craft_plank", 5);
        if (HasFatalFailure()) return;
    }
    EarnAndBuy("Facilities", "FacilitiesWindow", "FacilitiesHintPanel", "orestore", 1800);
    // Buys one lot per pass: a price of 30 with lots of 12 takes three passes from an empty store.
    // The ore store has to stand by now, as stock is cut at its maximum and a maximum below the
    // price could never be enough.
    while (Count("iron") < -Change("cargotrain", "iron")) {
        BuyAtMarket("iron", "diamond");
        if (HasFatalFailure()) return;
    }
    // Fuel for the route below, where the coal burnt in a minute is measured.
    BuyAtMarket("coal", "diamond");
    if (HasFatalFailure()) return;

    // The cargo train, then its route: clay, which nothing else here brings.
    EarnAndBuy("Dock", "TransportationWindow", "TrainsBuyPanel", "cargotrain", 3600, "46-trains");
    if (HasFatalFailure()) return;
    // Exactly one train, so the minute's clay and coal at the end are those of a single train.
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
        // Listed by its name, as the strip names it.
        const std::string clayName =
            LocalizationKeeper::Instance().Localize(ResourcesKeeper::Instance().GetById("clay")->NameLocId);
        // Stays at -1 when no entry carries the name, which the assertion after the loop reports.
        int clay = -1;
        engine::GameObject& entries = picker->ContentRoot->GetGameObject();
        for (int i = 0; i < entries.ChildCount(); ++i)
            if (auto* label = entries.GetChild(i)->GetComponentInChildren<engine::Text>(); label && label->GetText() == clayName)
                clay = i;
        ASSERT_GE(clay, 0) << "the train cannot bring clay";
        // The position among the content's children serves as the picker's index, so the two have
        // to keep the same order.
        picker->Picker->SetSelectedIndex(clay);
        Frames(10);
        Shot("47-train-route");
        TapObject(picker->_okButton->GetGameObject(), 10);
        // Pressing OK must both store the choice on the route and set the train trading.
        EXPECT_EQ(route->GetSelectedResourceId(), "clay");
        EXPECT_TRUE(Trader::Instance()->TradingTrain());
        // A minute on, the train has burnt its coal and brought clay for its coin.
        const float stock = Count("clay");
        const float coal = Count("coal");
        // The trains step about once a second (each step waits for the next tick): a minute at the game's pace.
        RunUntil([] { return false; }, 60);
        // The tolerance allows for steps falling just inside or outside the minute: at 6 clay a
        // minute, a one-second step brings 0.1, so 0.3 covers three of them.
        EXPECT_NEAR(Count("clay"), stock + TradeKeeper::Instance().GetTrainTradeRatio("clay"), 0.3f) << "a minute's clay";
        EXPECT_NEAR(Count("coal"), coal - Count("coal_per_train"), 0.3f) << "a minute's coal";
        Shot("48-train-running");
    }
}

}  // namespace kingdom_play
