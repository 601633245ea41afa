/*
 * Tests how the merchant rolls, prices, sells and times its deals. The fixture controls the
 * inputs: random draws are scripted, preferences go to a store of its own, and the clock advances
 * one second per frame. Deal queues the draws and rolls an offer directly, while Seconds runs the
 * frame loop, so that Start and the timer act as they do in play. Since the engine keeps global
 * state, TearDown clears scene objects, events and queued calls before the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <string>

#include "../modifications/ModificationTestSupport.h"
#include "economy/merchant/MerchantManager.h"
#include "engine/core/Application.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/time/Timer.h"

namespace {

using modification_test::ModificationFixture;
using modification_test::ResourceShape;

// Draws in the order queued; the lower bound once a queue is empty.
class ScriptedRandom final : public engine::IRandomSource {
public:
    // The upper bound is ignored and a queued value is not clamped, so a test has to queue one
    // that the caller can use.
    int Range(int minInclusive, int) override { return take(ints, minInclusive); }
    // Not scripted: float ranges yield their lower bound whatever is queued.
    float Range(float minInclusive, float) override { return minInclusive; }
    float Value() override { return take(values, 0.0f); }
    void Seed(uint32_t) override {}

    std::deque<int> ints;
    std::deque<float> values;

private:
    template <typename T>
    static T take(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        T next = queue.front();
        queue.pop_front();
        return next;
    }
};

// The integer draws that select these two goods; a draw of 0 selects the spear. They have to
// follow the merchant's own numbering of goods.
constexpr int frame = 6;
constexpr int block = 2;

class Merchant : public ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        engine::PlayerPrefs::SetStore(&prefs);
        engine::Random::SetCurrent(&random);
        // One frame is one second, which is what lets Seconds count in frames.
        clock.SetFrameStep(1.0);
        for (const char* id : {"coin", "frame", "block", "spear", "sword", "structure", "bronze", "supplies", "token",
                               "glass", "plank", "brick"})
            AddResource(id);
        timer = &engine::GameObject::Create("Timer").AddComponent<Timer>();
        timer->StartTimer();
    }
    void TearDown() override {
        // Scene objects go first, while the random source and preference store are still bound, so
        // anything they do on the way out can still reach them.
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        Timer::ResetInstance();
        MerchantManager::ResetInstance();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
        engine::Random::SetCurrent(nullptr);
        engine::PlayerPrefs::SetStore(nullptr);
        ModificationFixture::TearDown();
    }
    // Start waits for the first frame, so a test that never calls Seconds sees only the deals it
    // rolls itself.
    MerchantManager& NewMerchant() { return engine::GameObject::Create("Merchant").AddComponent<MerchantManager>(); }
    // The first fraction sets the count and the second the price. Both queues are replaced, so
    // draws left from an earlier deal cannot shift this one.
    void Deal(MerchantManager& merchant, int good, float r1, float r2) {
        random.ints = {good};
        random.values = {r1, r2};
        merchant.GenerateDeal();
    }
    void Seconds(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }

    engine::PlayerPrefsStore prefs;
    engine::FrameLoop loop;
    ScriptedRandom random;
    Timer* timer = nullptr;
};

TEST_F(Merchant, ADealOffersHalfToOneAndAHalfTimesItsScaleAtAPriceFromTheGoldMaximum) {
    AddResource("gold", ResourceShape{.MaxCountAtStart = 500});
    // No gold is held, which shows that the price follows the maximum of 500 and not the count.
    Give("gold", 0);
    MerchantManager& merchant = NewMerchant();
    struct Case {
        int good;
        float r1, r2;
        const char* id;
        int count, cost;
    };
    // Frames have a scale of 500: 500 * (0.5 + 0) = 250 and 500 * (0.5 + 1) = 750. They cost 5
    // each at a price draw of 0.5 and 10 each at 1, giving 1250 and 7500. A block's 1 * 1.5 is cut
    // to 1.
    for (const Case& c : {Case{frame, 0, 0.5f, "frame", 250, 1250}, Case{frame, 1, 1, "frame", 750, 7500},
                          Case{block, 1, 0.5f, "block", 1, 5000}, Case{0, 0.5f, 0, "spear", 1, 0}}) {
        Deal(merchant, c.good, c.r1, c.r2);
        ASSERT_TRUE(merchant.CurrentDeal());
        EXPECT_EQ(merchant.CurrentDeal()->ResourceId, c.id);
        EXPECT_EQ(merchant.CurrentDeal()->Count, c.count) << c.id << " " << c.r1;
        EXPECT_EQ(merchant.CurrentDeal()->Cost, c.cost) << c.id << " " << c.r2;
    }
}

TEST_F(Merchant, WithoutGoldThePriceScaleIsAHundredAndAHugeMaximumSaturatesThePrice) {
    MerchantManager& merchant = NewMerchant();
    Deal(merchant, frame, 0, 0.5f);
    // The same draws cost 1250 with a gold maximum of 500; a scale of 100 makes that a fifth.
    EXPECT_EQ(merchant.CurrentDeal()->Cost, 250);
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(MerchantManager::DealCost(3e38f, 1, 0.5f, 750), most);
    EXPECT_EQ(MerchantManager::DealCost(std::numeric_limits<float>::infinity(), 1, 1, 1), most);
    // The third argument of 10 has the effect of 1: 1000 * 0.5 * 1 * 3 = 1500. The next case works
    // out the same way and lies below the cap, so it passes through exactly.
    EXPECT_EQ(MerchantManager::DealCost(1000, 0.5f, 10, 3), 1500);
    EXPECT_EQ(MerchantManager::DealCost(1073741824.0f, 1, 10, 1), 1073741824);
    // A price that is not a number or is negative becomes 0 instead of reaching the integer
    // conversion.
    EXPECT_EQ(MerchantManager::DealCost(std::nanf(""), 1, 1, 1), 0);
    EXPECT_EQ(MerchantManager::DealCost(-1, 1, 1, 1), 0);
}

TEST_F(Merchant, TakingTheDealPaysAndGivesOnceAndAnUnaffordableOneChangesNothing) {
    MerchantManager& merchant = NewMerchant();
    Deal(merchant, frame, 0, 0.5f);  // 250 frames for 250 coins
    // One coin short. The refused deal stays on offer, so it can still be taken below.
    Give("coin", 249);
    EXPECT_FALSE(merchant.MakeDeal(nullptr));
    EXPECT_EQ(CountOf("coin"), 249);
    EXPECT_EQ(CountOf("frame"), 0);
    ASSERT_TRUE(merchant.CurrentDeal());

    Give("coin", 300);
    EXPECT_TRUE(merchant.MakeDeal(nullptr));
    EXPECT_EQ(CountOf("coin"), 50);
    EXPECT_EQ(CountOf("frame"), 250);
    EXPECT_FALSE(merchant.CurrentDeal());
    // No deal: nothing to pay for, nothing given.
    EXPECT_FALSE(merchant.MakeDeal(nullptr));
    EXPECT_EQ(CountOf("coin"), 50);
    EXPECT_EQ(CountOf("frame"), 250);
}

TEST_F(Merchant, AMerchantComesOnTheTimerAndARefreshReArmsIt) {
    // Start draws the good first and then the delay in seconds, so the order in the queue matters.
    random.ints = {frame, 200};
    MerchantManager& merchant = NewMerchant();
    int arrivals = 0;
    merchant.OnUpdate.AddListener([&] { ++arrivals; });
    Seconds(1);  // Start: a first deal, the next merchant in 200 s
    ASSERT_TRUE(merchant.CurrentDeal());
    const int64_t first = merchant.NextMerchantTime();
    // Timestamps are in milliseconds, hence 200'000 for 200 seconds.
    EXPECT_EQ(first, Timer::GetTimestamp() + 200'000);

    Seconds(100);
    random.ints = {block, 250};
    merchant.RespawnMerchant();
    // The listener was attached before Start, yet only the respawn is counted: the first deal does
    // not raise OnUpdate.
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(merchant.CurrentDeal()->ResourceId, "block");
    EXPECT_EQ(merchant.NextMerchantTime(), Timer::GetTimestamp() + 250'000);
    // Re-arming replaces the pending timer instead of adding a second one.
    EXPECT_EQ(timer->CustomTimerCount(), 1u);

    // The earlier time passes without a merchant; the re-armed one comes.
    Seconds(150);
    // 251 seconds have run, past the old time at 201 but short of the new one at 351. The next 101
    // seconds reach 352 and bring the merchant.
    EXPECT_EQ(arrivals, 1);
    random.ints = {0, 180};
    Seconds(101);
    EXPECT_EQ(arrivals, 2);
    EXPECT_EQ(merchant.CurrentDeal()->ResourceId, "spear");
}

TEST_F(Merchant, TheOfferNamesTheCountAndTheGood) {
    MerchantDeal deal{"frame", 250, 10};
    EXPECT_EQ(deal.Localize(), "I'll trade you 250 frame");
}

}  // namespace
