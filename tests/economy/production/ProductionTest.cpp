/*
 * Checks timed production by feeding ticks of a chosen length straight into the production
 * component and reading the counts afterwards. A tick gathers the effects of owned, active rows,
 * multiplies them by the count owned, adds percentage bonuses and credits half of the rate times
 * the elapsed seconds. Further cases follow consumers that run dry, jobs that switch back on,
 * clamping at maxima, and the catch-up after time away. The fixture adds a scene, a preference
 * store and a timer to the shared economy set-up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "economy/inventory/InventoryBridgeServices.h"
#include "economy/production/AutoFunctionsBehaviour.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/time/ITimerProfile.h"
#include "framework/time/Timer.h"
#include "framework/time/TimerEventArgs.h"
#include "tests/economy/modifications/ModificationTestSupport.h"

using namespace modification_test;

namespace {

class FakeTimerProfile final : public ITimerProfile {
public:
    bool GetFirstLaunchPrefs() const override { return firstLaunchDone; }
    void SetFirstLaunchPrefs(bool value) override { firstLaunchDone = value; }
    int64_t GetShutdownTimeStamp() const override { return shutdown; }
    void SetShutdownTimeStamp(int64_t value) override { shutdown = value; }

    bool firstLaunchDone = false;
    // In milliseconds, on the scale of Timer::GetTimestamp: 600'000 below the present value means
    // ten minutes away.
    int64_t shutdown = 0;
};

class ProductionTest : public ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        engine::PlayerPrefs::SetStore(&prefs);
        ResetScene();
        // The scene owns the component; the raw pointer is good until ResetScene runs.
        production = &engine::GameObject::Create("Production").AddComponent<AutoFunctionsBehaviour>();
    }
    void TearDown() override {
        // The scene is taken down first, while the store, the clock and the tables its objects may
        // use are still in place.
        ResetScene();
        engine::PlayerPrefs::SetStore(nullptr);
        ModificationFixture::TearDown();
    }
    static void ResetScene() {
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        AutoFunctionsBehaviour::ResetInstance();
        Timer::ResetInstance();
    }

    // An owned-effect row "!" + id producing (or consuming) per unit owned.
    std::shared_ptr<Modification> Owned(const std::string& id, const std::string& type, float count) {
        // The row first: an item looks its row up once.
        AddResource("!" + id);
        // The row and its effect group share the id "!" + id, so AddEffect("!farm", ...) defines
        // what Owned("farm", ...) produces. The effects may be added before or after this call.
        auto row = AddRow("!" + id, {.ModificationType = type, .ActivationEffectId = "!" + id});
        Give("!" + id, count);
        return row;
    }
    // Elapsed time is purely the argument; neither a frame loop nor the clock takes part.
    void Tick(float seconds) {
        production->RawResourcesAddingTimer(TimerEventArgs(0, seconds, TimerEventType::Tick));
    }
    // An absent item counts as off.
    bool IsOn(const std::string& id) { return Keeper().GetById(id) && Keeper().GetById(id)->Active; }

    AutoFunctionsBehaviour* production = nullptr;
    engine::PlayerPrefsStore prefs;
    FakeTimerProfile timerProfile;
};

TEST_F(ProductionTest, ATickAddsHalfTheRateTimesTheElapsedTimeTimesTheCountOwned) {
    AddResource("wood");
    AddResource("brick");
    AddEffect("!sawmill", "wood", 1);
    AddEffect("!kiln", "brick", 1);
    AddEffect("!glazing", "brick", 50, "Inc");
    Owned("sawmill", "Building", 3);
    Owned("kiln", "Building", 3);
    Owned("glazing", "Tech", 1);
    Give("wood", 0);
    Give("brick", 0);

    Tick(1);
    // 3 sawmills x 1 x 0.5 x 1 second = 1.5. The kilns start from the same figure, and their bonus
    // gives 1.5 x 1.5 = 2.25.
    EXPECT_FLOAT_EQ(CountOf("wood"), 1.5f);
    EXPECT_FLOAT_EQ(CountOf("brick"), 2.25f) << "a 50 percent bonus from one technology";
    Tick(0.25f);
    // The quarter second adds 3 x 0.5 x 0.25 = 0.375 to the 1.5.
    EXPECT_FLOAT_EQ(CountOf("wood"), 1.875f);
}

TEST_F(ProductionTest, EachTickReadsTheRowsAsTheyStandAndRepeatsExactlyWhenNothingMoved) {
    AddResource("wood");
    AddResource("stone");
    AddResource("grain");
    AddResource("!global");
    // The amount of 0 is deliberate: this effect only names wood as a target of the global bonus,
    // whose size is the count of !global.
    AddEffect("globalproduction_effect", "wood", 0);
    AddEffect("!farm", "wood", 4);
    AddEffect("!farm", "grain", -1);
    AddEffect("!mill", "grain", 2);
    Owned("farm", "Building", 2);
    Owned("mill", "Building", 1);
    Give("!global", 50);
    Give("wood", 0);
    Give("grain", 1000);

    // The bonus and the consumption are folded into this tick's set only:
    // equal ticks add equal amounts.
    Tick(1);
    const float firstWood = CountOf("wood");
    const float firstGrain = CountOf("grain");
    // Two farms x 4 = 8, plus fifty percent = 12, halved = 6.
    EXPECT_FLOAT_EQ(firstWood, 6);
    Tick(1);
    // Compares the gains of two equal ticks. Had the first tick's bonus stayed in stored data, the
    // second gain would be larger.
    EXPECT_FLOAT_EQ(CountOf("wood") - firstWood, firstWood);
    EXPECT_FLOAT_EQ(CountOf("grain") - firstGrain, firstGrain - 1000);

    // A new effect of a row, more units owned and a new row all count at the next tick.
    AddEffect("!farm", "stone", 1);
    Give("!farm", 3);
    Owned("quarry", "Building", 1);
    AddEffect("!quarry", "stone", 10);
    // Stone and wood go back to 0 so that the totals below are the yield of one tick.
    Give("stone", 0);
    Give("wood", 0);
    Tick(1);
    EXPECT_FLOAT_EQ(CountOf("wood"), 9) << "three farms at 4, fifty percent on top, halved";
    EXPECT_FLOAT_EQ(CountOf("stone"), 6.5f) << "three farms at 1 and a quarry at 10, halved";
}

TEST_F(ProductionTest, GlobalBonusRaisesOnlyTheTargetsOfTheGlobalProductionEffects) {
    AddResource("wood");
    AddResource("stone");
    AddResource("!global");
    AddEffect("globalproduction_effect", "wood", 0);
    AddEffect("!camp", "wood", 10);
    AddEffect("!camp", "stone", 10);
    Owned("camp", "Building", 1);
    Give("!global", 10);
    Give("wood", 0);
    Give("stone", 0);

    Tick(2);
    // 10 x 1.1 x 0.5 x 2 seconds = 11; stone is not named by the global effect and stays at 10.
    EXPECT_FLOAT_EQ(CountOf("wood"), 11);
    EXPECT_FLOAT_EQ(CountOf("stone"), 10);
    EXPECT_FLOAT_EQ(CountOf("!global"), 10) << "the rate itself is never produced";
}

TEST_F(ProductionTest, ConsumerRunningDryIsSwitchedOffAndTheStockEndsAtExactlyZero) {
    AddResource("grain");
    AddResource("bread");
    AddEffect("!baker", "grain", -2);
    AddEffect("!baker", "bread", 1);
    Owned("baker", "Building", 1);
    // At half rate a one-second tick uses exactly this 1 grain, so reaching 0 already counts as
    // running dry.
    Give("grain", 1);
    Give("bread", 0);

    Tick(1);
    EXPECT_FLOAT_EQ(CountOf("grain"), 0);
    EXPECT_FALSE(IsOn("!baker"));
    Give("grain", 50);
    Tick(1);
    EXPECT_FLOAT_EQ(CountOf("grain"), 50) << "a switched-off consumer consumes nothing";
    // The half loaf dates from the first tick; once switched off, the row's gains stop along with
    // its consumption.
    EXPECT_FLOAT_EQ(CountOf("bread"), 0.5f);
}

TEST_F(ProductionTest, MilitaryUnitsStayActiveWhenTheirUpkeepRunsOut) {
    AddResource("food");
    AddEffect("!soldier", "food", -1);
    Owned("soldier", "MilitaryGetted", 5);
    // Five soldiers use 5 x 1 x 0.5 = 2.5 a tick, more than is in stock, so the count must stop at
    // 0 instead of going negative.
    Give("food", 1);

    Tick(1);
    Tick(1);
    EXPECT_FLOAT_EQ(CountOf("food"), 0);
    EXPECT_TRUE(IsOn("!soldier"));
}

TEST_F(ProductionTest, JobsSwitchBackOnWhenOneSecondOfFullUpkeepIsInStockAndOnlyThenApplyTheirOnEffects) {
    AddResource("ore");
    AddResource("morale");
    AddEffect("!miner", "ore", -2);
    AddEffect("miner_on", "morale", 1);
    auto job = Owned("miner", "JobsGetted", 2);
    // Set after Owned has added the row, which works because the keeper holds this same object.
    job->OnEffectId = "miner_on";
    // Two miners use 2 x 2 x 0.5 = 2 in the tick, so 1 ore runs out and the job goes off.
    Give("ore", 1);
    Give("morale", 0);

    Tick(1);
    EXPECT_FALSE(IsOn("!miner"));
    struct Step {
        float ore;
        bool on;
    };
    // Two miners need more than 2 x 2 in stock.
    for (const Step s : {Step{4, false}, Step{4.5f, true}}) {
        Give("ore", s.ore);
        production->CheckCitizensActivation();
        EXPECT_EQ(IsOn("!miner"), s.on) << "ore " << s.ore;
    }
    EXPECT_FLOAT_EQ(CountOf("morale"), 2) << "on-effects once, times the count owned";

    Give("ore", 1000);
    // Eight quarter-second ticks use 4 of the 1000 ore, so the job never goes off and its on
    // effects have no reason to repeat.
    for (int i = 0; i < 8; ++i) Tick(0.25f);
    EXPECT_TRUE(IsOn("!miner"));
    EXPECT_FLOAT_EQ(CountOf("morale"), 2) << "a job already on is not switched on again";
}

TEST_F(ProductionTest, AdjacentConsumersRunningDryInOneTickAreSwitchedOffOnePerTick) {
    AddResource("water");
    AddEffect("!well_a", "water", -1);
    AddEffect("!well_b", "water", -1);
    Owned("well_a", "Building", 1);
    Owned("well_b", "Building", 1);
    // The two wells together want 1 water per tick. The first tick empties the stock but switches
    // off well_a alone; well_b follows one tick later.
    Give("water", 0.5f);

    Tick(1);
    EXPECT_FALSE(IsOn("!well_a"));
    EXPECT_TRUE(IsOn("!well_b"));
    Tick(1);
    EXPECT_FALSE(IsOn("!well_b"));
}

TEST_F(ProductionTest, CatchUpTickCreditsHalfTheTimeAwayClampedAtEachMaximum) {
    AddResource("wood", {.MaxCountAtStart = 100000});
    AddResource("clay", {.MaxCountAtStart = 500});
    AddEffect("!yard", "wood", 2);
    AddEffect("!yard", "clay", 2);
    Owned("yard", "Building", 1);
    Give("wood", 0);
    Give("clay", 0);

    Tick(7200);
    // 2 x 0.5 x 7200 seconds = 7200, credited in a single tick. Clay earns the same but stops at
    // its maximum of 500.
    EXPECT_FLOAT_EQ(CountOf("wood"), 7200);
    EXPECT_FLOAT_EQ(CountOf("clay"), 500);
}

TEST_F(ProductionTest, TimeToFullUsesTheFullRateOfTheLastTick) {
    AddResource("wood", {.MaxCountAtStart = 100, .DebugDescription = "Raw"});
    AddEffect("!camp", "wood", 2);
    Owned("camp", "Building", 1);
    // The tick adds 2 x 0.5 = 1 and brings wood to a round 40.
    Give("wood", 39);

    EXPECT_EQ(production->CountTimeToFullRawResources(), 0) << "before the first tick";
    Tick(1);
    ASSERT_FLOAT_EQ(CountOf("wood"), 40);
    // (100 - 40) / 2 = 30: the estimate divides by the full rate of 2, not by the halved amount
    // that a tick credits.
    EXPECT_EQ(production->CountTimeToFullRawResources(), 30);
    ASSERT_EQ(production->GetAvailableRawResources().size(), 1u);
}

// A handler that throws mid-tick ends that tick, but must not leave the
// inventory inside a batch, where it would stay silent for good.
class ThrowingSounds final : public IInventorySounds {
public:
    // Reached when the tick adds to diamond, which puts the exception in the middle of the tick's
    // inventory changes.
    void PlayDiamondSound() override { throw std::runtime_error("no audio"); }
};

TEST_F(ProductionTest, ATickThatThrowsStillClosesTheInventoryBatch) {
    AddResource("diamond");
    AddResource("wood");
    AddEffect("!mine", "diamond", 1);
    Owned("mine", "Building", 1);
    Give("diamond", 0);
    Give("wood", 0);
    ThrowingSounds sounds;
    Bridge().SetSounds(&sounds);
    EXPECT_THROW(Tick(1), std::runtime_error);
    // The bridge holds a raw pointer to a local. Unbinding it also keeps the fake from throwing in
    // the steps below.
    Bridge().SetSounds(nullptr);

    int added = 0;
    Keeper().OnAddItem.AddListener([&added](const std::shared_ptr<KeeperItem>&) { ++added; });
    // Inside an open batch the listener would stay silent, so one notification shows that the
    // batch was closed.
    Bridge().AddToInventory("wood", 1, nullptr);
    EXPECT_EQ(added, 1);
}

TEST_F(ProductionTest, TimerStartGrantsStartingResourcesThenCatchesUp) {
    AddResource("wood", {.MaxCountAtStart = 50, .CountAtStart = 80});
    // A maximum of -1 does not clamp: 5 + 10 gives 15.
    AddResource("gold", {.MaxCountAtStart = -1, .CountAtStart = 10});
    AddResource("stone");
    AddEffect("!quarry", "stone", 1);
    Owned("quarry", "Building", 1);
    Give("gold", 5);

    Timer& timer = engine::GameObject::Create("Timer").AddComponent<Timer>();
    // The shutdown time has to be in the profile before StartTimer, which works out the time away.
    timerProfile.shutdown = Timer::GetTimestamp() - 600'000;
    timer.SetProfile(&timerProfile);
    // Production must be attached before the timer starts, or it would miss the catch-up.
    production->Init(timer);
    timer.StartTimer();

    EXPECT_FLOAT_EQ(CountOf("wood"), 50) << "clamped at the starting maximum";
    EXPECT_FLOAT_EQ(CountOf("gold"), 15) << "on top of what exists";
    // 600 seconds x 1 x 0.5 = 300.
    EXPECT_FLOAT_EQ(CountOf("stone"), 300) << "ten minutes away at half rate";
}

}  // namespace
