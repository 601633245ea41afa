/*
 * Checks the docks window, its trade, speed-up and train popups, and the ship and train panels
 * against a small set of routes and one ship type defined in SetUp. A trip begins in the popup or
 * directly in the trader, which later delivers the goods, while the window shows the progress and
 * offers the speed-up. The docks fake stands between window and popups and notes what was opened
 * or said. Trader and timer are live objects, created before a window is opened.
 */
#include <gtest/gtest.h>

#include "combat/military/MilitaryKeepers.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "engine/core/Random.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/time/Timer.h"
#include "screens/transportation/TradePopup.h"
#include "screens/transportation/TransportationWindow.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/screens/TradeFakes.h"
#include "ui/popups/PromptPopup.h"

using namespace screens_test;
using namespace trade_test;

namespace {

class TransportationTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        TradeKeeper::ResetInstance();
        ShipKeeper::ResetInstance();
        MilitaryKeeper::ResetInstance();
        for (const char* id : {"coin", "diamond", "supplies", "!sailor", "stone", "gold", "knowledge", "ship", "trains",
                               "!cargotrain", "coal"})
            AddResource(id);
        // The tag puts the caravel among the ships: the header counts stock by tag, so it shows 1
        // even while "ship" itself is at 0.
        AddResource("!caravel").get()->Tag = "ship";
        timer = &engine::GameObject::Create("Timer").AddComponent<Timer>();
        timer->StartTimer();
        trader = &engine::GameObject::Create("Trader").AddComponent<Trader>();
        trader->SetServices(nullptr, nullptr, nullptr, nullptr);
        // The number is how much is received for one unit sent: 40 wood at 0.5 bring 20 coins. The
        // order matters too, because the sell picker has one entry per row: wood, wood, stone,
        // stone.
        AddTrade("ship", "wood", "coin", 0.5f);
        AddTrade("ship", "wood", "gold", 0.1f);
        AddTrade("ship", "stone", "coin", 0.8f);
        AddTrade("ship", "stone", "knowledge", 2);
        // For trains the coin is what is given, so these read as 3 wood or 2 stone for a coin.
        AddTrade("train", "coin", "wood", 3);
        AddTrade("train", "coin", "stone", 2);
        auto caravel = std::make_shared<ShipItem>();
        caravel->Id = "!caravel";
        // For each ship: 5 supplies, at most 80 units of cargo and 3 sailors, so two ships need a
        // crew of 6.
        caravel->SuppliesCost = 5;
        caravel->Cargo = 80;
        caravel->Crew = 3;
        ShipKeeper::Instance().Add(caravel);
    }
    void TearDown() override {
        // The trader and the timer go first, while the tables and the scene they work with are
        // still there.
        Trader::ResetInstance();
        Timer::ResetInstance();
        TradeKeeper::ResetInstance();
        ShipKeeper::ResetInstance();
        MilitaryKeeper::ResetInstance();
        ScreenTest::TearDown();
    }
    static void AddTrade(const std::string& group, const std::string& sell, const std::string& buy, float ratio) {
        auto row = std::make_shared<TradeRatio>();
        row->Id = group;
        row->SellId = sell;
        row->BuyId = buy;
        row->Coeficient = ratio;
        TradeKeeper::Instance().Add(row);
    }
    static void SetMax(const std::string& id, float max) {
        // An unknown id is passed over silently, so the resource has to be added before its limit
        // is set.
        if (auto item = InventoryBridge::Instance().GetById(id)) item->MaxCount = max;
    }

    TransportationWindow& OpenDocks() {
        engine::GameObject& root = engine::GameObject::Create("Root");
        root.AddComponent<engine::RectTransform>().SetSizeDelta({1080, 1560});
        auto prefab = engine::Resources::Load<engine::Template>("GUI/ModificatorsPanel/Windows/TransportationWindow");
        EXPECT_TRUE(prefab);
        // The template is switched off while it is copied, so the window comes to life at
        // SetActive(true) below, with its services already set. Otherwise its first enable would
        // run without them.
        prefab->SetRootActive(false);
        engine::GameObject* made = engine::Instantiate(*prefab, &root);
        // The loaded template may be handed out again, so it is put back as it was.
        prefab->SetRootActive(true);
        auto* window = made->GetComponent<TransportationWindow>();
        window->SetTransportServices(&docks);
        window->SetHintPanelServices(&services);
        made->SetActive(true);
        Frames(1);
        return *window;
    }
    TradePopup& OpenTradePopup() {
        auto* popup = dynamic_cast<TradePopup*>(docks.ShowPopup("TradeMissionPopup"));
        EXPECT_NE(popup, nullptr);
        Frames(2);
        return *popup;
    }
    // The frame lets the popup tidy the text, so what is read afterwards is the clamped amount.
    void Type(TradePopup& popup, const std::string& text) {
        popup.AmountInput->SetText(text);
        Frames(1);
    }

    FakeTransportServices docks;
    // Both components belong to their game objects; the pointers are for use within the test.
    Timer* timer = nullptr;
    Trader* trader = nullptr;
};

TEST_F(TransportationTest, HeadersCountShipsByTagAndTrainsAndTheTrainListNeedsTrainRoom) {
    SetStock("ship", 0);
    SetMax("ship", 3);
    SetStock("!caravel", 1);
    SetStock("trains", 0);
    TransportationWindow& window = OpenDocks();
    EXPECT_EQ(window.ShipsHeaderLabel->title->GetText(), "Ships 1/3");
    EXPECT_FALSE(window.TrainsRoot->ActiveSelf()) << "no room for trains yet";

    SetMax("trains", 3);
    SetStock("!cargotrain", 2);
    // Whether the train list is shown is decided when the window is enabled, so it is switched off
    // and on to pick up the new room.
    window.GetGameObject().SetActive(false);
    window.GetGameObject().SetActive(true);
    EXPECT_TRUE(window.TrainsRoot->ActiveSelf());
    EXPECT_EQ(window.TrainsHeaderLabel->title->GetText(), "Trains 2/3") << "the inventory event redraws the headers";
    EXPECT_TRUE(window.ExpansionLock->ActiveSelf()) << "no expansion rule row: locked";
}

TEST_F(TransportationTest, TheTradeButtonOpensTheMissionOrTheSpeedUpOnceAndAgainAfterItWentAway) {
    TransportationWindow& window = OpenDocks();
    window.StartShipTrade();
    EXPECT_EQ(docks.infos, (std::vector<std::string>{"No ships"}));
    EXPECT_TRUE(docks.tradeSeen) << "the flag is set before the checks";

    SetStock("!caravel", 1);
    window.StartShipTrade();
    EXPECT_EQ(docks.opened, (std::vector<std::string>{"TradeMissionPopup"}));

    // The conditions of the trip are met: 40 of 100 wood, 5 of 10 supplies and the 3 sailors of
    // one caravel.
    SetStock("wood", 100);
    SetStock("supplies", 10);
    SetStock("!sailor", 3);
    ASSERT_TRUE(trader->TradeShip("wood", "coin", 40));
    Frames(1);
    EXPECT_EQ(window.TradeProcessText->GetText(), "Recieving");
    window.StartShipTrade();
    // A second tap while the first popup is open must not stack another on top.
    window.StartShipTrade();
    EXPECT_EQ(std::count(docks.opened.begin(), docks.opened.end(), "SpeedUpTradePopup"), 1) << "one at a time";

    // A window change destroys the popup without its closed handler: the next tap opens a new one.
    SpeedUpTradePopup* speedUp = window.OpenSpeedUpPopup();
    ASSERT_NE(speedUp, nullptr);
    // The window isn't told of this, so it has to notice by itself that its popup is gone. Holding
    // on to the old one would block the button for good.
    engine::Destroy(&speedUp->GetGameObject());
    Frames(1);
    window.StartShipTrade();
    EXPECT_EQ(std::count(docks.opened.begin(), docks.opened.end(), "SpeedUpTradePopup"), 2);

    // One diamond is the price of the speed-up: it goes from 1 to 0, and the trip delivers 40 *
    // 0.5 = 20 coins at once.
    SetStock("diamond", 1);
    window.OpenSpeedUpPopup()->OnYesClicked();
    Frames(1);
    EXPECT_FALSE(trader->ShipTrading());
    EXPECT_EQ(Count("coin"), 20);
    EXPECT_EQ(Count("diamond"), 0);
    EXPECT_EQ(window.TradeProcessText->GetText(), "Recieved");
    EXPECT_EQ(window.TradeResultText->GetText(), "20");
    EXPECT_EQ(window.OpenSpeedUpPopup(), nullptr) << "its closing was heard";
}

TEST_F(TransportationTest, ASpeedUpStillOpenWhenTheTripEndsClosesAndTakesNoDiamond) {
    SetStock("!caravel", 1);
    SetStock("wood", 100);
    SetStock("supplies", 10);
    SetStock("!sailor", 3);
    TransportationWindow& window = OpenDocks();
    ASSERT_TRUE(trader->TradeShip("wood", "coin", 40));
    window.StartShipTrade();
    SpeedUpTradePopup* speedUp = window.OpenSpeedUpPopup();
    ASSERT_NE(speedUp, nullptr);
    SetStock("diamond", 1);
    // The trip ends between opening and accepting. The yes must then find nothing to speed up: a
    // diamond taken here would buy nothing, and a second delivery would make 40 coins.
    trader->FinishTrading();
    speedUp->OnYesClicked();
    EXPECT_EQ(Count("diamond"), 1);
    EXPECT_EQ(Count("coin"), 20) << "delivered once";
}

TEST_F(TransportationTest, TheTimeLeftShowsWholeMinutesAndSecondsWithOneDecimal) {
    // 125.5 seconds are 2 whole minutes and 5.5 seconds, with no leading zero.
    EXPECT_EQ(TransportationWindow::TimeLeftText(125.5f), "Time: 2:5.5");
    // The minutes are cut before the seconds are rounded: 59.96 has 0 whole minutes, and its
    // seconds round to 60.0 without carrying over.
    EXPECT_EQ(TransportationWindow::TimeLeftText(59.96f), "Time: 0:60.0");
}

TEST_F(TransportationTest, ExpansionChecksShipsMissionAndCrewAndNothingHappensUnderTheLock) {
    // The expansion opens with more than 0 caravels, so without a stock of them it is locked.
    AddRule("battle_activationRule", "!caravel", "More", 0);
    TransportationWindow& window = OpenDocks();
    ASSERT_TRUE(window.ExpansionLock->ActiveSelf());
    window.StartExpansion();
    EXPECT_EQ(docks.clicks, 0);
    EXPECT_FALSE(docks.expansionSeen) << "under the lock nothing is set";

    SetStock("!caravel", 2);
    // The rule is looked at again on enabling, so the new ships count after this.
    window.GetGameObject().SetActive(false);
    window.GetGameObject().SetActive(true);
    ASSERT_FALSE(window.ExpansionLock->ActiveSelf());
    // Crew is reckoned for both ships: 2 * 3 = 6, and 5 falls one short.
    SetStock("!sailor", 5);
    window.StartExpansion();
    EXPECT_EQ(docks.infos.back(), "Not enough crew") << "two caravels need six";
    // The flag is set though the attempt is refused, as with the trade button.
    EXPECT_TRUE(docks.expansionSeen);
    SetStock("!sailor", 6);
    EXPECT_EQ(window.ExpansionShower(), nullptr);
    window.StartExpansion();
    ASSERT_NE(window.ExpansionShower(), nullptr) << "the sea battle is set up";
}

TEST_F(TransportationTest, TheTradeAmountIsClampedAndAnythingButANumberAboveZeroIsRefused) {
    SetStock("!caravel", 1);
    SetStock("stone", 120);
    TradePopup& popup = OpenTradePopup();
    ASSERT_EQ(popup.GetSellId(), "wood");
    popup.ToSellSelected();
    // Pick stone as what is sent: the sell picker keeps one entry per route, so stone comes third.
    popup.SellResourceDropdown->SetSelectedIndex(2);
    Frames(2);
    ASSERT_EQ(popup.GetSellId(), "stone");
    // The smaller of stock and cargo wins: 500 is more than the 120 owned, and those are more than
    // the 80 the ship can carry.
    Type(popup, "500");
    EXPECT_EQ(popup.AmountInput->GetText(), "80") << "120 owned, 80 cargo";
    EXPECT_EQ(popup.GetAmountToSell(), 80);

    // NaN and the infinities are in the list because float parsing can accept such words. NaN
    // compares false with every number, so it would slip past a plain test for <= 0.
    for (const char* typed : {"abc", "", "-5", "0", "NaN", "Infinity", "-Infinity"}) {
        // Set without notifying, so no change handler has corrected the text and the amount has to
        // be worked out from the raw input.
        popup.AmountInput->SetTextWithoutNotify(typed);
        EXPECT_EQ(popup.GetAmountToSell(), 0) << typed;
        Frames(1);
        EXPECT_EQ(popup.AmountInput->GetText(), "0") << typed;
    }
    docks.infos.clear();
    // A zero amount ends in a message and no trip, even though ship and stone are there.
    popup.TradeClick();
    EXPECT_EQ(docks.infos, (std::vector<std::string>{"Provide amount to sell"}));
    EXPECT_FALSE(trader->ShipTrading());
}

TEST_F(TransportationTest, PickingAnotherSoldResourceOffersOnlyItsGoodsAndAShortTripIsRefusedOpen) {
    SetStock("!caravel", 1);
    SetStock("stone", 50);
    // Two short of the 5 a caravel needs, while the crew of 3 is just enough, so supplies are the
    // one thing in the way.
    SetStock("supplies", 3);
    SetStock("!sailor", 3);
    TradePopup& popup = OpenTradePopup();
    EXPECT_EQ(popup.ShownBuyIds(), (std::vector<std::string>{"coin", "gold"}));
    // Index 2 is the first stone row, after the two for wood. Coin is offered for both, so it
    // stays chosen, while gold gives way to knowledge.
    popup.SellResourceDropdown->SetSelectedIndex(2);
    Frames(2);
    EXPECT_EQ(popup.ShownBuyIds(), (std::vector<std::string>{"coin", "knowledge"}));
    EXPECT_EQ(popup.GetBuyId(), "coin") << "still offered: kept";
    EXPECT_EQ(popup.TradeRatio->GetText(), "0.8");
    EXPECT_EQ(popup.CrewCost->GetText(), "3/3");
    // The colour tag goes round the amount held when it is below the amount needed; the crew at
    // 3/3 is left plain.
    EXPECT_EQ(popup.SuppliesCost->GetText(), "<color=#7E939EFF>3</color>/5");
    EXPECT_EQ(TradePopup::FormatResCounts(30, 12.5f), "30/12.5");

    Type(popup, "10");
    popup.TradeClick();
    EXPECT_FALSE(popup.IsClosed()) << "not enough supplies: the popup stays";
    SetStock("supplies", 5);
    // The same popup is used again with its 10 still typed in, which is why the refusal must leave
    // it open.
    popup.TradeClick();
    EXPECT_TRUE(popup.IsClosed());
    EXPECT_TRUE(trader->ShipTrading());
}

TEST_F(TransportationTest, ATrainRowChoosesWhatTheTrainsBuyOrStopsThem) {
    engine::GameObject& holder = engine::GameObject::Create("Holder");
    // The train row gets its services from an object above it, so this component plays the
    // window's part. They are set before the cell is made beneath it.
    struct Holder : engine::Component, ITransportServicesHolder {
        ITransportServices* services = nullptr;
        ITransportServices* TransportServices() override { return services; }
    };
    holder.AddComponent<Holder>().services = &docks;
    auto cell = engine::Resources::Load<engine::Template>("GUI/Transport/TrainCell");
    ASSERT_TRUE(cell);
    engine::GameObject* made = engine::Instantiate(*cell, &holder);
    auto* content = made->GetComponentInChildren<TrainContent>(true);
    ASSERT_NE(content, nullptr);
    auto* setter = made->GetComponent<TrainSetter>();
    setter->SetState(BuildingState::PurchasedAndCanAfford);
    Frames(1);
    // This is the choice of a train that has not been given one; it hides the resource and leaves
    // the count empty.
    EXPECT_EQ(content->GetSelectedResourceId(), "STOP TRADING");
    EXPECT_FALSE(content->ResourceRoot_1->ActiveSelf());
    EXPECT_EQ(content->ResourceCountText->GetText(), "");

    auto stoneName = std::make_shared<Localization>();
    stoneName->Id = "stone_loc";
    stoneName->Language = "en";
    stoneName->Text = "Stone";
    // Added before the popup opens, so that its list can show the name instead of the id.
    LocalizationKeeper::Instance().Add(stoneName);
    content->TradeClick();
    ResourceToGetPopup* popup = content->OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ContentRoot->GetGameObject().ChildCount(), 3) << "wood, stone, STOP TRADING";
    // The goods by their names; the choice by its place.
    std::vector<std::string> shown;
    for (auto* text : popup->ContentRoot->GetGameObject().GetComponentsInChildren<engine::Text>(true))
        shown.push_back(text->GetText());
    EXPECT_EQ(shown, (std::vector<std::string>{"Wood", "Stone", "STOP TRADING"}));
    // Places follow the order of the train routes: 0 is wood, 1 is stone and 2 stops the trading.
    popup->Picker->SetSelectedIndex(1);
    Frames(1);
    popup->OkClicked();
    EXPECT_EQ(content->GetSelectedResourceId(), "stone");
    EXPECT_EQ(content->ResourceText->GetText(), "Stone");
    // The 2 is the ratio of the route from coin to stone.
    EXPECT_EQ(content->ResourceCountText->GetText(), "2 per coin");
    EXPECT_TRUE(trader->TradingTrain());

    content->TradeClick();
    // Set by value this time, without going through the picker.
    content->OpenPopup()->SelectedItem = "STOP TRADING";
    content->OpenPopup()->OkClicked();
    EXPECT_FALSE(trader->TradingTrain());
    EXPECT_FALSE(content->ResourceRoot_2->ActiveSelf());

    setter->SetState(BuildingState::NotPurchasedAndCanAfford);
    EXPECT_FALSE(content->getResPanel->ActiveSelf()) << "only an owned train trades";
}

TEST_F(TransportationTest, TrainsOwnedCountWholeTrainsOverEveryTrainRow) {
    for (const char* id : {"!cargotrain", "!steamtrain"}) {
        AddModification(id, 0, "TrainGetted");
        AddResource(id);
    }
    // Each row is cut to whole trains before adding: 3 + 0 = 3, where the sum of 4.4 would give 4.
    // With a full steam train below it becomes 3 + 1 = 4.
    SetStock("!cargotrain", 3.9f);
    SetStock("!steamtrain", 0.5f);
    EXPECT_EQ(TrainsHintPanel::OwnedTrains(), 3);
    SetStock("!steamtrain", 1);
    EXPECT_EQ(TrainsHintPanel::OwnedTrains(), 4);
}

TEST_F(TransportationTest, AShipIsBoughtOnlyWhileTheFleetHasRoomAndSoldBackOnlyWhenOwned) {
    auto caravel = AddModification("caravel", 0, "Ship");
    caravel->ActivationEffectId = "caravel_buy";
    caravel->DeactivationEffectId = "caravel_back";
    AddEffect("caravel_buy", "coin", -1);
    AddEffect("caravel_buy", "!caravel", 1);
    // Selling back returns no coin, as this effect touches the ship alone.
    AddEffect("caravel_back", "!caravel", -1);
    SetStock("coin", 10);
    SetStock("ship", 0);
    // A limit with a fraction: after one ship a second would make 2, which is above 1.7.
    SetMax("ship", 1.7f);
    auto& panel = static_cast<ShipsHintPanel&>(MakePanel("ShipsHintPanel"));
    panel.FillData(caravel);
    // Refused at 0, so the stock can't become negative.
    panel.OnMinusBtnClick();
    EXPECT_EQ(Count("!caravel"), 0) << "nothing to sell back";
    ASSERT_TRUE(panel.IsPlusButtonAvailable());
    panel.Buy();
    EXPECT_EQ(Count("!caravel"), 1);
    EXPECT_FALSE(panel.IsPlusButtonAvailable()) << "a room of 1.7 holds one ship";
    // 9 of the 10 coins are left, so it is the missing room and not the price that gives the
    // button its cannot-afford look.
    EXPECT_EQ(panel._buyBtnBack->GetSprite(), panel._cannotAffordBuyBtnSprite);
    panel.OnMinusBtnClick();
    EXPECT_EQ(Count("!caravel"), 0);
    // One request to save over the refused sale, the purchase and the sale together.
    EXPECT_EQ(services.saves, 1);
}

}  // namespace
