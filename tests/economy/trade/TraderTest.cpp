/*
 * Drives ship and train trades of the Trader through fakes for popups, windows and the train
 * timer, with a real signal bus and a PlayerPrefs store in a temporary folder. SetUp registers
 * ships and ratios, stocks a small fleet with its goods and creates the trader last. A ship trade
 * spends its cost at once, saves a mission, moves on with Tick or ends early with FinishTrading,
 * and then delivers by the ratio; after a restart RestoreMission picks it up by the clock. Train
 * trades repeat through one-second callbacks that run only when a test calls PassSecond.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "fixtures/TempDir.h"
#include "economy/modifications/ModificationTestSupport.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/di/SignalBus.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/IWindowHost.h"
#include "framework/signals/HeirloomSignals.h"
#include "framework/signals/InstallSignals.h"
#include "framework/util/RandomTool.h"

namespace trade_test {
namespace {

// One object plays both the controller and the info popup: Show returns itself for InfoPopup, so
// refusal messages land in texts, and null for other types. The requested type is recorded in
// shown either way.
class FakePopups final : public Session::IPopupsController, public Session::IInfoPopup {
public:
    void Initialize(engine::di::Container&) override {}
    Session::IBasePopup* Show(Session::PopupType type) override {
        shown.push_back(type);
        return type == Session::PopupType::InfoPopup ? this : nullptr;
    }
    void SetTitle(const std::string&) override {}
    void SetText(const std::string& text) override { texts.push_back(text); }
    void Close() override {}
    std::vector<Session::PopupType> shown;
    std::vector<std::string> texts;
};

class FakeWindows final : public Session::IWindowHost {
public:
    bool HasWindowClass(const std::string&) const override { return true; }
    void ShowWindow(const std::string& name) override { current = name; }
    std::string CurrentWindow() const override { return current; }
    std::string current;
};

// Holds the one-second callbacks until the test lets a second pass.
class FakeTradeTimer final : public ITradeTimer {
public:
    void InvokeByTimer(int seconds, std::function<void()> callback) override {
        EXPECT_EQ(seconds, 1);
        pending.push_back(std::move(callback));
    }
    void PassSecond() {
        // The list is taken out first because a callback may schedule the next one. That one then
        // waits for the next second instead of growing the vector while it is being walked.
        auto due = std::move(pending);
        pending.clear();
        for (auto& callback : due) callback();
    }
    std::vector<std::function<void()>> pending;
};

// Every draw answers the same value, so chance is decided by the test.
class FixedRandom final : public engine::IRandomSource {
public:
    int Range(int min, int) override { return min; }
    float Range(float min, float) override { return min; }
    float Value() override { return value; }
    void Seed(uint32_t) override {}
    float value = 0.5f;
};

class TraderTest : public modification_test::ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        clock.SetUtcNowMilliseconds(1'800'000'000'000LL);
        ResetScene();
        Signals::InstallSignals(bus);
        heirloomGrants = bus.Subscribe<Signals::HeirloomSignals::GenerateHeirloom>([this] { ++heirlooms; });
        engine::Random::SetCurrent(&random);
        ASSERT_TRUE(store.Open(folder.Path()));
        engine::PlayerPrefs::SetStore(&store);
        for (const char* id : {"supplies", "wood", "coin", "coal", "iron", "knowledge", "!sailor", "!caravel",
                               "caravel_travel_time_coef", "careeing_travel_time_reduction", "cargocapacity",
                               "!completeTrade", "trains", "coal_per_train", "coin_per_train", "!cargotrain",
                               "!Careening", "!CulturalTrade", "cultural_trade_chance", "caravel", "galley"})
            AddResource(id);
        AddShip("caravel", 10, 20, 5, "3");
        AddShip("galley", 5, 10, 2, "1.5");
        // The coefficient is the amount bought for each unit sold: 40 wood at 0.5 bring 20 coins.
        AddRatio("ship", "wood", "coin", 0.5f);
        AddRatio("ship", "supplies", "iron", 2);
        AddRatio("train", "coin", "wood", 3);
        // Two ships of the first kind, one of the second: supplies 25, crew 12, cargo 50.
        Give("caravel", 2);
        Give("galley", 1);
        // Crew need is 2 x 5 + 2 = 12 and supplies cost 2 x 10 + 5 = 25. Both are stocked at
        // exactly that amount, so taking a little away is enough to bring a refusal.
        Give("!sailor", 12);
        Give("supplies", 25);
        Give("wood", 100);
        trader = NewTrader();
    }
    void TearDown() override {
        heirloomGrants.Unsubscribe();
        ResetScene();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Random::SetCurrent(nullptr);
        ShipKeeper::ResetInstance();
        TradeKeeper::ResetInstance();
        ModificationFixture::TearDown();
    }
    // Also stands in for closing the game in the middle of a test. The trader pointer from before
    // must not be used afterwards; tests take a new one from NewTrader.
    static void ResetScene() {
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        Trader::ResetInstance();
    }
    Trader* NewTrader() {
        Trader& made = engine::GameObject::Create("Trader").AddComponent<Trader>();
        // The trader receives pointers to fixture members, so it has to go before they do;
        // TearDown resets the scene for that.
        made.SetServices(&bus, &popups, &windows, nullptr);
        made.SetTradeTimer(&trainTimer);
        return &made;
    }
    void AddShip(const std::string& id, float supplies, float cargo, float crew, const std::string& knowledge) {
        auto row = std::make_shared<ShipItem>();
        row->Id = id;
        row->SuppliesCost = supplies;
        row->Cargo = cargo;
        row->Crew = crew;
        row->KnowledgeBonus = knowledge;
        ShipKeeper::Instance().Add(row);
    }
    void AddRatio(const std::string& group, const std::string& sell, const std::string& buy, float coefficient) {
        auto row = std::make_shared<TradeRatio>();
        row->Id = group;
        row->SellId = sell;
        row->BuyId = buy;
        row->Coeficient = coefficient;
        TradeKeeper::Instance().Add(row);
    }
    // A trip of 10 s: 300 / (29 x 1 + 1).
    void TenSecondTrips() {
        Give("!caravel", 29);
        Give("caravel_travel_time_coef", 1);
    }

    engine::di::SignalBus bus;
    engine::di::SignalSubscription heirloomGrants;
    int heirlooms = 0;
    FixedRandom random;
    testing_support::TempDir folder;
    engine::PlayerPrefsStore store;
    FakePopups popups;
    FakeWindows windows;
    FakeTradeTimer trainTimer;
    Trader* trader = nullptr;
};

TEST_F(TraderTest, EveryRefusalSpendsNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::string sell, buy;
        float amount;
        std::function<void()> setup;
        std::string message;
    };
    const Case cases[] = {
        {"wood", "coin", 0, nullptr, "Provide amount to sell"},
        {"wood", "coin", -10, nullptr, "Provide amount to sell"},
        {"wood", "coin", std::nanf(""), nullptr, "Provide amount to sell"},
        {"wood", "coin", inf, nullptr, "Provide amount to sell"},
        {"wood", "coin", -inf, nullptr, "Provide amount to sell"},
        {"wood", "coin", 10, [this] { Give("!sailor", 11.9f); }, "Not enough crew"},
        {"wood", "iron", 10, nullptr, "No trade route for these goods"},
        {"wood", "coin", 10, [this] { Give("supplies", 24); }, "Not enough supplies"},
        {"wood", "coin", 101, nullptr, "Not enough items to sell"},
        // The cost and the sold supplies come from one stock: 25 covers the cost but not 25 + 1.
        {"supplies", "iron", 1, nullptr, "Not enough items to sell"},
    };
    int started = 0;
    auto sub = trader->TradeShipStarted.AsObservable().Subscribe([&](const std::string&) { ++started; });
    for (const Case& c : cases) {
        started = 0;
        Give("!sailor", 12);
        Give("supplies", 25);
        Give("wood", 100);
        if (c.setup) c.setup();
        // Read after the setup, which may itself change supplies, so that the comparison shows
        // only what TradeShip did.
        const float supplies = CountOf("supplies");
        popups.texts.clear();
        EXPECT_FALSE(trader->TradeShip(c.sell, c.buy, c.amount)) << c.message;
        EXPECT_EQ(popups.texts, std::vector<std::string>{c.message});
        EXPECT_FLOAT_EQ(CountOf("supplies"), supplies) << c.message;
        EXPECT_FLOAT_EQ(CountOf("wood"), 100) << c.message;
        EXPECT_FALSE(trader->ShipTrading());
        EXPECT_EQ(started, 1) << "the started stream still fires before the checks";
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(Trader::MissionKey));
    }
}

TEST_F(TraderTest, ATradeDeliversByTheRatioAfterItsTripAndTheFirstBringsAnHeirloom) {
    TenSecondTrips();
    windows.current = Trader::TransportationWindow;
    Give("!sailor", 12);  // exactly the crew need
    ASSERT_TRUE(trader->TradeShip("wood", "coin", 40));
    EXPECT_FLOAT_EQ(CountOf("wood"), 60);
    EXPECT_FLOAT_EQ(CountOf("supplies"), 0);
    std::vector<TradeShipUpdateData> updates;
    auto sub = trader->TradeShipUpdate.AsObservable().Subscribe([&](const TradeShipUpdateData& d) { updates.push_back(d); });
    // 2.5 and 10 are exact as floats, so the sum hits the limit itself; the trip ends only when
    // elapsed is greater, hence the extra tick of 0.1.
    for (int i = 0; i < 4; ++i) trader->Tick(2.5f);  // elapsed exactly 10: not over yet
    EXPECT_TRUE(trader->ShipTrading());
    EXPECT_FLOAT_EQ(updates.back().TimeLeft, 0);
    EXPECT_FLOAT_EQ(updates.back().Amount, 20);
    EXPECT_FLOAT_EQ(CountOf("coin"), 0);
    trader->Tick(0.1f);
    EXPECT_FALSE(trader->ShipTrading());
    EXPECT_FLOAT_EQ(CountOf("coin"), 20);
    EXPECT_FLOAT_EQ(CountOf("!completeTrade"), 1);
    // The engine source still gives 0.5 here, far above the 2 % roll, so this heirloom comes from
    // being the first trade.
    EXPECT_EQ(heirlooms, 1);
    EXPECT_EQ(popups.shown, std::vector<Session::PopupType>{Session::PopupType::HeirloomRewardPopup});
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Trader::MissionKey));

    // Later trades: an heirloom only on the 2 % roll.
    Give("supplies", 50);
    random.value = 0.019f;
    ASSERT_TRUE(trader->TradeShip("wood", "coin", 10));
    // FinishTrading ends the trip without any Tick and delivers 10 x 0.5 = 5 on top of the 20.
    ASSERT_TRUE(trader->FinishTrading());
    EXPECT_EQ(heirlooms, 2);
    EXPECT_FLOAT_EQ(CountOf("coin"), 25);
}

TEST_F(TraderTest, TheSpeedUpAfterTheTripPaysNothingAndDeliversNothing) {
    TenSecondTrips();
    ASSERT_TRUE(trader->TradeShip("wood", "coin", 40));
    trader->Tick(11);
    ASSERT_FLOAT_EQ(CountOf("coin"), 20);
    EXPECT_FALSE(trader->FinishTrading());
    EXPECT_FLOAT_EQ(CountOf("coin"), 20);
}

TEST_F(TraderTest, AMissionRunningAtShutdownDeliversOnceAfterTheRestart) {
    TenSecondTrips();
    ASSERT_TRUE(trader->TradeShip("wood", "coin", 40));
    trader->Tick(3);
    // The game closes: the scene and the store go, the store is read again from its file.
    ResetScene();
    // Opening a second store on the same folder proves that the mission reached the file and was
    // not only held in memory.
    store.Close();
    engine::PlayerPrefsStore reopened;
    ASSERT_TRUE(reopened.Open(folder.Path()));
    engine::PlayerPrefs::SetStore(&reopened);

    // Restoring counts the time passed on the clock, which now stands 4 s after the start. 6 s are
    // left, so the tick of 6.5 finishes the trip.
    clock.SetUtcNowMilliseconds(1'800'000'000'000LL + 4'000);
    Trader* next = NewTrader();
    next->RestoreMission();
    EXPECT_TRUE(next->ShipTrading()) << "4 s of the 10 s trip have passed";
    next->Tick(6.5f);
    EXPECT_FLOAT_EQ(CountOf("coin"), 20);
    ResetScene();

    // A trip whose time passed while the game was closed is delivered at once, and only once.
    Give("supplies", 25);
    Trader* third = NewTrader();
    ASSERT_TRUE(third->TradeShip("wood", "coin", 20));
    ResetScene();
    // The third trip began with the clock at 4 s and is read back at 60 s, so 56 s have gone by
    // and its 10 s are over. Its 20 wood bring 10 coins on top of the earlier 20.
    clock.SetUtcNowMilliseconds(1'800'000'000'000LL + 60'000);
    Trader* fourth = NewTrader();
    fourth->RestoreMission();
    // A second restore has to find nothing, or the cargo would be paid twice.
    fourth->RestoreMission();
    EXPECT_FALSE(fourth->ShipTrading());
    EXPECT_FLOAT_EQ(CountOf("coin"), 30);
    // The reopened store is a local, so the global pointer must leave it before the test returns;
    // TearDown resets the scene before it clears that pointer.
    engine::PlayerPrefs::SetStore(&store);
}

TEST_F(TraderTest, AnUnreadableKnowledgeBonusCountsAsNothingAndTheCargoArrives) {
    ShipKeeper::Instance().GetById("caravel")->KnowledgeBonus = "lots";
    Give("!CulturalTrade", 1);
    Give("cultural_trade_chance", 1);
    // These draws rehearse what the trade will take from RandomTool: first the chance check, then
    // the factor for the bonus. Seeding with 5 again makes the trader see the same numbers. A
    // change in the number or order of its draws would break the expected value.
    RandomTool::Seed(5);
    RandomTool::NextBool(1.0f);
    const float draw = RandomTool::NextSingle();
    RandomTool::Seed(5);
    ASSERT_TRUE(trader->TradeShip("wood", "coin", 40));
    ASSERT_TRUE(trader->FinishTrading());
    EXPECT_FLOAT_EQ(CountOf("knowledge"), 1.5f * draw);  // only the galley's bonus, times the draw
    EXPECT_FLOAT_EQ(CountOf("coin"), 20);
}

TEST_F(TraderTest, TripTimeAndCargoCap) {
    EXPECT_EQ(trader->GetTradeTime(), 300);
    Give("!caravel", 1);
    Give("caravel_travel_time_coef", 0.5f);
    EXPECT_EQ(trader->GetTradeTime(), 200);
    Give("!caravel", 3);  // 300 / 2.5 = 120; 300 / 8 = 37.5 rounds to even 38
    EXPECT_EQ(trader->GetTradeTime(), 120);
    Give("caravel_travel_time_coef", 2.333333f);
    EXPECT_EQ(trader->GetTradeTime(), 38);
    Give("!Careening", 1);
    // 8 is 38 - 30: the reduction counts in whole seconds with the fraction cut. Taking off the
    // full 30.9 would round to 7.
    Give("careeing_travel_time_reduction", 30.9f);
    EXPECT_EQ(trader->GetTradeTime(), 8);

    EXPECT_EQ(trader->GetShipMaxResources(), 50);
    // The caps fit a factor of 1 + capacity up to 1 and the capacity itself at 2 and 3, applied to
    // the 50 cargo: 0.5 gives 75, both 1 and 2 give 100, and 3 gives 150.
    const std::pair<float, int> caps[] = {{0, 50}, {0.5f, 75}, {1, 100}, {2, 100}, {3, 150}};
    for (const auto& [capacity, cap] : caps) {
        Give("cargocapacity", capacity);
        EXPECT_EQ(trader->GetShipsMaxCargo(), cap) << capacity;
    }
    // Only goods sold in the ship group are listed, here in the order their ratios were added;
    // coin is sold in the train group.
    EXPECT_EQ(trader->GetItemsToSell(), (std::vector<std::string>{"wood", "supplies"}));
    EXPECT_EQ(trader->GetShipItemsToBuy("supplies"), std::vector<std::string>{"iron"});
}

TEST_F(TraderTest, TrainsPayCoalAndCoinsBothOrNeitherEachSecond) {
    Give("trains", 6);
    Give("coal_per_train", 2);  // 0.2 coal and 0.1 coin a second for six trains
    Give("coin_per_train", 1);
    Give("!cargotrain", 1);
    struct Case {
        float coal, coin;
        const char* resource;
        bool trades;
    };
    // A step needs 6 x 2 / 60 = 0.2 coal and 6 x 1 / 60 = 0.1 coin, and the train ratio of 3 turns
    // that coin into 0.3 wood. The second case lacks coal, the third lacks coin, and iron has no
    // train ratio, so these three take nothing.
    const Case cases[] = {
        {1, 1, "wood", true}, {0.1f, 1, "wood", false}, {1, 0.05f, "wood", false}, {1, 1, "iron", false}};
    for (const Case& c : cases) {
        Give("coal", c.coal);
        Give("coin", c.coin);
        Give("wood", 0);
        Give("iron", 0);
        // From the second case on a callback is already waiting, so the call changes the resource
        // and must not add another timer.
        trader->TradeTrain(c.resource);
        trainTimer.PassSecond();
        EXPECT_NEAR(CountOf("coal"), c.trades ? c.coal - 0.2f : c.coal, 1e-5) << c.resource << c.coal << c.coin;
        EXPECT_NEAR(CountOf("coin"), c.trades ? c.coin - 0.1f : c.coin, 1e-5);
        EXPECT_NEAR(CountOf(c.resource), c.trades ? 0.3f : 0, 1e-5);
        EXPECT_EQ(trainTimer.pending.size(), 1u) << "the chain goes on";
    }
}

TEST_F(TraderTest, SwitchingTrainsOffAndOnWithinASecondKeepsOneTimer) {
    Give("!cargotrain", 1);
    trader->TradeTrain("wood");
    // Stopping leaves the scheduled callback in the timer, and starting again relies on it. A
    // second callback would make the trains trade twice a second.
    trader->StopTrainTrade();
    trader->TradeTrain("wood");
    EXPECT_EQ(trainTimer.pending.size(), 1u);
    trainTimer.PassSecond();
    EXPECT_EQ(trainTimer.pending.size(), 1u);

    Give("!cargotrain", 0);
    // Tick notices that the cargo train is gone and stops the trade, but the callback stays queued
    // until its second passes.
    trader->Tick(0.02f);
    EXPECT_FALSE(trader->TradingTrain());
    trainTimer.PassSecond();  // the pending step ends the chain
    EXPECT_TRUE(trainTimer.pending.empty());
}

}  // namespace
}  // namespace trade_test
