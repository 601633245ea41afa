#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "economy/chests/ChestRules.h"
#include "economy/modifications/ModificationTestSupport.h"
#include "engine/core/Random.h"
#include "framework/config/NetworkSettings.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/context/IInternetReachability.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/ISessionEvents.h"
#include "framework/signals/ChestSignals.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/InstallSignals.h"
#include "framework/signals/ViewSignals.h"
#include "framework/time/TimeData.h"

namespace chest_test {
namespace {

class Reachability final : public Services::IInternetReachability {
public:
    bool IsInternetReachable() override { return online; }
    // Tests flip this and then call UpdateInternetState, so that the connection service takes in
    // the new value.
    bool online = true;
};

class FakeAds final : public IChestRewardedAds {
public:
    void ShowRewardedAds(Config::AdvertismentType type, std::function<void(bool)> callback) override {
        EXPECT_EQ(type, Config::AdvertismentType::Chest_Offer);
        // The callback is kept instead of run, so a test decides when the ad ends and whether it
        // was watched.
        pending.push_back(std::move(callback));
    }
    std::vector<std::function<void(bool)>> pending;
};

// One object is both the controller and the popup it shows, so whatever is handed to the popup
// ends up in shown. With available false, Show returns null, which stands for a popup that cannot
// open.
class FakePopups final : public Session::IPopupsController, public IChestRewardPopup, public Session::IBasePopup {
public:
    void Initialize(engine::di::Container&) override {}
    Session::IBasePopup* Show(Session::PopupType type) override {
        EXPECT_EQ(type, Session::PopupType::RewardPopup);
        return available ? this : nullptr;
    }
    void SetRewardData(const ChestRewardData& data) override { shown.push_back(data); }
    void Close() override {}
    std::vector<ChestRewardData> shown;
    bool available = true;
};

class NoEvents final : public Session::ISessionEvents {
public:
    std::shared_ptr<Network::Events::GameEvent> StartSession(const std::string&) override { return nullptr; }
    std::shared_ptr<Network::Events::GameEvent> EndSession(const std::string&) override { return nullptr; }
    std::shared_ptr<Network::Events::GameEvent> GameProgress(const std::string& name) override {
        // Progress names are the one thing recorded; the other events are dropped, and every
        // method returns null.
        sent.push_back(name);
        return nullptr;
    }
    std::shared_ptr<Network::Events::GameEvent> Achievement(const std::string&) override { return nullptr; }
    std::vector<std::string> sent;
};

Data::ChestSettings Chest(ChestTypes type, float appearing, float life, std::vector<Data::ChestReward> groups,
                          bool hidden = false) {
    Data::ChestSettings row;
    row.Id = "chest" + std::to_string(static_cast<int>(type));
    row.Type = type;
    row.AppearingTime = appearing;
    row.LifeTime = life;
    row.ChestRewards = std::move(groups);
    row.ChestDatas = {{1, 2}};  // always two rewards
    row.DontShowChest = hidden;
    return row;
}

Data::ChestReward Group(std::string id, int rate, std::vector<std::string> items) {
    Data::ChestReward group;
    group.RewardID = std::move(id);
    group.DropRate = rate;
    group.ItemIDs = std::move(items);
    return group;
}

class ChestTest : public modification_test::ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        // The signals are installed on the bus before anything subscribes to them or fires them.
        Signals::InstallSignals(bus);
        random.Seed(3);
        // A fixed seed makes the drawn rewards repeat from run to run. The engine keeps a pointer
        // to the member, so TearDown clears it.
        engine::Random::SetCurrent(&random);
        for (const char* id : {"coin", "diamond", "!Military_tab", "!firstGoldenChest", "!heirloomResource"})
            AddResource(id);
        AddEffect("coin_reward", "coin", 10);
        AddRow("reward_coin", {.ActivationEffectId = "coin_reward"});
        AddEffect("dear_reward", "coin", -1000);  // a cost nobody covers: never usable
        AddRow("reward_dear", {.ActivationEffectId = "dear_reward"});
        AddEffect("heirloom_reward", "!heirloomResource", 1);
        AddRow("heirloom_gold_1", {.ModificationType = "Heirloom", .ActivationEffectId = "heirloom_reward"});
        // The first group weighs 100 against 1 but has no usable item: one row costs more coins
        // than are held and the other id has no row. Rewards must therefore come from the coin
        // group in spite of the odds.
        const std::vector<Data::ChestReward> groups = {
            Group("nothing_usable", 100, {"reward_dear", "no_such_row"}), Group("coins", 1, {"reward_coin"})};
        // Regular chests appear without delay and live for 10 seconds. Silver has a long delay, so
        // a test can watch its timer run, and gold is never shown by the timers.
        settings.SetItems({Chest(ChestTypes::regular, 0, 10, groups), Chest(ChestTypes::silver, 1000, 10, groups),
                           Chest(ChestTypes::gold, 0, 10, groups, true)});
        repository.Construct(settings);
        connection.Construct(bus, networkSettings, reachability);
        // The online state is read before the timers start, so the first tick already finds a
        // connection.
        connection.UpdateInternetState();
        timers.Construct(bus, repository, connection);
        timers.Initialize();
        opener.Construct(settings, bus, ads, popups, events);
        opener.Initialize();
        badge = bus.Subscribe<Signals::ViewSignals::UpdateNewChestNotificationState>(
            [this](const Signals::ViewSignals::UpdateNewChestNotificationState& s) { badges.push_back(s.State); });
        // Chests stay hidden without this item, so every test starts with it held.
        Give("!Military_tab", 1);
    }
    // The subscription and the rules let go of the bus while it still exists, and before the base
    // fixture is torn down.
    void TearDown() override {
        badge.Unsubscribe();
        timers.Dispose();
        opener.Dispose();
        connection.Dispose();
        engine::Random::SetCurrent(nullptr);
        ModificationFixture::TearDown();
    }
    void Tick(int ticks = 1) {
        // A tick is 0.05 seconds, so 20 ticks make one second. The cast calls GameTick through the
        // rule interface.
        for (int i = 0; i < ticks; ++i) static_cast<IGameTickRule&>(timers).GameTick(0.05f);
    }
    ChestModel& Regular() { return *repository.GetChestByType(ChestTypes::regular); }

    // Declared before the parts that use it, so it is destroyed after them.
    engine::di::SignalBus bus;
    engine::RandomSource random{3};
    Config::ChestSettingsRegistry settings;
    ChestRepository repository;
    Config::NetworkSettings networkSettings;
    Reachability reachability;
    Services::CheckInternetConnectionService connection;
    ChestUpdateGameRule timers;
    OpenChestGameRule opener;
    FakeAds ads;
    FakePopups popups;
    NoEvents events;
    engine::di::SignalSubscription badge;
    std::vector<bool> badges;
};

TEST_F(ChestTest, AChestShowsLivesAndGoesWithItsBadgeAndIsReArmed) {
    Tick();
    EXPECT_TRUE(Regular().GetState()) << "no delay: shown on the first tick";
    EXPECT_FALSE(repository.GetChestByType(ChestTypes::gold)->GetState()) << "a chest that is never shown";
    EXPECT_EQ(badges, std::vector<bool>{true});
    // The tick that shows the chest already counts against its life: 10 - 0.05 = 9.95.
    EXPECT_FLOAT_EQ(Regular().GetCurrentLifeTime(), 10 - 0.05f);
    // With the first tick this makes 200 x 0.05 = 10 seconds, the whole life.
    Tick(199);
    EXPECT_FALSE(Regular().GetState()) << "its life ran out";
    EXPECT_EQ(badges.back(), false) << "the badge goes with it";
    EXPECT_GE(Regular().GetCurrentAppearingTime(), 0);
}

TEST_F(ChestTest, OfflineOrWithoutTheMilitaryTabChestsHideAndTheirTimersWait) {
    // Kept to show at the end that the silver timer did run while nothing held the chests back.
    const float silverDelay = repository.GetChestByType(ChestTypes::silver)->GetCurrentAppearingTime();
    Tick(20);
    ASSERT_TRUE(Regular().GetState());
    // Each entry blocks the chests in its own way. The loop undoes both ways after every pass, so
    // the second entry starts from the same state as the first.
    for (const std::function<void()>& holdBack :
         std::initializer_list<std::function<void()>>{[&] { reachability.online = false; connection.UpdateInternetState(); },
                                                      [&] { Give("!Military_tab", 0); }}) {
        const float life = Regular().GetCurrentLifeTime();
        holdBack();
        Tick(10);
        EXPECT_FALSE(Regular().GetState());
        EXPECT_FLOAT_EQ(Regular().GetCurrentLifeTime(), life) << "frozen";
        EXPECT_EQ(badges.back(), false);
        reachability.online = true;
        connection.UpdateInternetState();
        Give("!Military_tab", 1);
        Tick();
        EXPECT_TRUE(Regular().GetState()) << "shown again at once";
        // The life starts over instead of going on from the frozen value: after 20 ticks it stood
        // at 9, and now it is 9.95.
        EXPECT_FLOAT_EQ(Regular().GetCurrentLifeTime(), 10 - 0.05f) << "with its full life";
    }
    EXPECT_LT(repository.GetChestByType(ChestTypes::silver)->GetCurrentAppearingTime(), silverDelay);
}

TEST_F(ChestTest, OpeningHidesAtOnceAndRewardsOnlyAfterAWatchedAd) {
    Tick();
    ASSERT_TRUE(Regular().GetState());
    // The chest and its badge go as soon as the request arrives, before the ad has given any
    // answer.
    bus.Fire(ChestSignals::OpenChestRequest(ChestTypes::regular));
    EXPECT_FALSE(Regular().GetState());
    EXPECT_EQ(badges.back(), false);
    ASSERT_EQ(ads.pending.size(), 1u);
    ads.pending[0](false);
    EXPECT_TRUE(popups.shown.empty());
    // The chest is hidden by now, yet the request still leads to an ad, so the opener does not
    // depend on the chest being on show.
    bus.Fire(ChestSignals::OpenChestRequest(ChestTypes::regular));
    ads.pending[1](true);
    ASSERT_EQ(popups.shown.size(), 1u);
    // The heavy group is all unusable ids: every reward comes from the other one.
    ASSERT_EQ(popups.shown[0].RewardItems.size(), 2u);
    for (const auto& reward : popups.shown[0].RewardItems) EXPECT_EQ(reward->Id, "reward_coin");
    EXPECT_EQ(popups.shown[0].SourceType, ChestTypes::regular);
}

TEST_F(ChestTest, TheFirstGoldChestHoldsTheHeirloomAndEachTapOpensOnce) {
    Give("diamond", 70);  // the shop took its 30 already
    bus.Fire(ChestSignals::OpenChestForDiamondsRequest(ChestTypes::gold));
    ASSERT_EQ(popups.shown.size(), 1u);
    // The first gold chest holds the heirloom alone instead of the usual two rewards.
    ASSERT_EQ(popups.shown[0].RewardItems.size(), 1u);
    EXPECT_EQ(popups.shown[0].RewardItems[0]->Id, "heirloom_gold_1");
    EXPECT_FLOAT_EQ(CountOf("!firstGoldenChest"), 1);
    EXPECT_EQ(events.sent, std::vector<std::string>{"Heirloom_received_from_gold_chest"});

    // The mark is at 1 now, so the same request gives an ordinary chest with two coin rewards.
    bus.Fire(ChestSignals::OpenChestForDiamondsRequest(ChestTypes::gold));
    ASSERT_EQ(popups.shown.size(), 2u);
    EXPECT_EQ(popups.shown[1].RewardItems.size(), 2u);
    EXPECT_EQ(popups.shown[1].RewardItems[0]->Id, "reward_coin");
    // The opener takes no price itself, so the count stays at 70 through both openings.
    EXPECT_FLOAT_EQ(CountOf("diamond"), 70);
    EXPECT_TRUE(ads.pending.empty()) << "bought: no ad";
}

TEST_F(ChestTest, AChestWithNothingUsableGivesNothingAndReturnsTheDiamonds) {
    // Marks the first gold chest as already opened, so the heirloom cannot step in as a reward.
    Give("!firstGoldenChest", 1);
    Give("diamond", 5);
    // This was the last usable row, so both groups come up empty and the price is handed back.
    ModificationsKeeper::Instance().Remove(ModificationsKeeper::Instance().GetById("reward_coin"));
    bus.Fire(ChestSignals::OpenChestForDiamondsRequest(ChestTypes::gold));
    EXPECT_TRUE(popups.shown.empty());
    EXPECT_FLOAT_EQ(CountOf("diamond"), 5 + OpenChestGameRule::GoldChestDiamondPrice);

    // No popup to take the rewards: the same, nothing is lost.
    Give("diamond", 5);
    // Makes the dear row usable by giving it the paying effect, so a lack of rewards cannot be the
    // cause of the refund below.
    ModificationsKeeper::Instance().GetById("reward_dear")->ActivationEffectId = "coin_reward";
    popups.available = false;
    // The heirloom is due again. As no popup took it, the mark must stay at 0, or the player would
    // lose it.
    Give("!firstGoldenChest", 0);
    bus.Fire(ChestSignals::OpenChestForDiamondsRequest(ChestTypes::gold));
    EXPECT_FLOAT_EQ(CountOf("diamond"), 5 + OpenChestGameRule::GoldChestDiamondPrice);
    EXPECT_FLOAT_EQ(CountOf("!firstGoldenChest"), 0) << "the first gold chest is still to come";
}

}  // namespace
}  // namespace chest_test
