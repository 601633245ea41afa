/*
 * Checks how the signal bus delivers, warns and ends subscriptions. The fixture declares three
 * signals and collects log lines above Info level, so a test can compare both what handlers heard
 * and what the bus complained about. A signal has to be declared before it is subscribed to;
 * handlers then run inside the Fire call, in subscription order. The last two tests use their own
 * bus to cover its destruction and its sharing between containers.
 */
#include "engine/di/SignalBus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/di/Container.h"

namespace engine::di {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Score {
    int Value = 0;
};
struct Quit {};
// SetUp declares the other signals but not this one, which makes it the case for refusals.
struct Undeclared {};
struct Tick {};

class SignalBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        listener = Debug::AddListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Info) return;
            // The lock keeps a line logged from another thread from changing the vector while a
            // test copies it.
            std::lock_guard lock(mutex);
            logged.push_back(line);
        });
        bus.DeclareSignal<Score>();
        bus.DeclareSignal<Quit>();
        bus.DeclareSignal<Tick>().OptionalSubscriber();
    }
    // The listener captured this, so it must be removed before the fixture is destroyed, or a
    // later log line would call into a dead object.
    void TearDown() override { Debug::RemoveListener(listener); }

    // Returns a copy made under the lock, so the caller can index it without holding the mutex.
    std::vector<std::string> Logged() {
        std::lock_guard lock(mutex);
        return logged;
    }

    SignalBus bus;
    std::vector<int> heard;

private:
    int listener = 0;
    std::mutex mutex;
    std::vector<std::string> logged;
};

TEST_F(SignalBusTest, DeliversToEverySubscriberInOrderAndTwiceWhenSubscribedTwice) {
    std::function<void(const Score&)> record = [this](const Score& s) { heard.push_back(s.Value); };
    bus.Subscribe<Score>(record);
    bus.Subscribe<Score>([this](const Score& s) { heard.push_back(s.Value * 10); });
    bus.Subscribe<Score>(record);
    int quits = 0;
    bus.Subscribe<Quit>([&] { ++quits; });
    bus.Fire(Score{3});
    bus.Fire<Quit>();
    bus.TryFire(Score{1});
    // Score 3 gives 3, 30, 3 and Score 1 gives 1, 10, 1: record runs at both of its places, around
    // the handler that multiplies by ten.
    EXPECT_THAT(heard, ElementsAre(3, 30, 3, 1, 10, 1));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(SignalBusTest, FiringWithoutListenersWarnsOnlyWhenItShould) {
    bus.Fire<Undeclared>();
    bus.Fire<Quit>();
    bus.Fire<Tick>();  // optional: silent
    bus.TryFire<Undeclared>();
    bus.TryFire<Quit>();
    auto logged = Logged();
    // Five signals are fired but only the first two warn. Tick is optional, and TryFire stays
    // silent for an undeclared signal as well as for one nobody hears.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_THAT(logged[0], HasSubstr("engine::di::(anonymous namespace)::Undeclared was never declared"));
    EXPECT_THAT(logged[1], HasSubstr("engine::di::(anonymous namespace)::Quit has no subscriber"));
}

TEST_F(SignalBusTest, SubscribingToAnUndeclaredSignalIsRefused) {
    bool called = false;
    SignalSubscription handle = bus.Subscribe<Undeclared>([&] { called = true; });
    EXPECT_FALSE(handle.Active());
    // Declaring the signal later does not revive the refused subscription, so the Fire below
    // reaches nobody and logs the second warning.
    bus.DeclareSignal<Undeclared>();
    bus.Fire<Undeclared>();
    EXPECT_FALSE(called);
    ASSERT_EQ(Logged().size(), 2u);
    EXPECT_THAT(Logged()[0], HasSubstr("subscribe to undeclared signal"));
}

TEST_F(SignalBusTest, ChangesDuringAFireApplyToTheNextOne) {
    // Both handles are declared before the handler that captures them by reference. They are
    // assigned by the time it runs, since Subscribe itself calls no handler.
    SignalSubscription second;
    SignalSubscription self;
    self = bus.Subscribe<Score>([&](const Score& s) {
        heard.push_back(s.Value);
        self.Unsubscribe();  // finishes this call, gone next time
        second.Unsubscribe();
        bus.Subscribe<Score>([this](const Score& late) { heard.push_back(late.Value + 100); });
    });
    second = bus.Subscribe<Score>([this](const Score& s) { heard.push_back(-s.Value); });
    bus.Fire(Score{1});
    EXPECT_THAT(heard, ElementsAre(1));  // the removed one is skipped, the added one waits
    bus.Fire(Score{2});
    // The second fire reaches only the handler added during the first: 2 + 100 = 102. The handler
    // that adds others is gone, so no more are added.
    EXPECT_THAT(heard, ElementsAre(1, 102));
    EXPECT_FALSE(self.Active());
}

TEST_F(SignalBusTest, HandlesEndSubscriptionsByHandLifetimeOrScope) {
    auto listen = [this](int tag) { return [this, tag](const Score&) { heard.push_back(tag); }; };
    SignalSubscription byHand = bus.Subscribe<Score>(listen(1));
    Lifetime lifetime;
    bus.Subscribe<Score>(listen(2)).AddTo(lifetime);
    {
        ScopedSignalSubscription scoped(bus.Subscribe<Score>(listen(3)));
        bus.Fire(Score{});
    }
    bus.Unsubscribe(byHand);
    byHand.Unsubscribe();  // twice is harmless
    bus.Fire(Score{});
    lifetime.End();
    // The first fire gave 1, 2, 3. With the scoped and the manual subscription gone the second
    // gave just 2, and after the lifetime ended this one adds nothing.
    bus.TryFire(Score{});
    EXPECT_THAT(heard, ElementsAre(1, 2, 3, 2));
    EXPECT_EQ(bus.SubscriberCount<Score>(), 0u);
}

TEST_F(SignalBusTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    bus.Subscribe<Score>([](const Score&) { throw std::runtime_error("broken"); });
    bus.Subscribe<Score>([this](const Score& s) { heard.push_back(s.Value); });
    bus.Fire(Score{5});
    // The throwing handler was subscribed first, so hearing 5 shows that its exception did not cut
    // the delivery short.
    EXPECT_THAT(heard, ElementsAre(5));
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_THAT(Logged()[0], HasSubstr("Score failed: broken"));
}

TEST_F(SignalBusTest, HandlersMayFireAgainAndStreamsSubscribeLikeTheBus) {
    bus.GetStream<Quit>().Subscribe([this](const Quit&) { heard.push_back(0); });
    bus.Subscribe<Score>([this](const Score& s) {
        heard.push_back(s.Value);
        // Each nested fire finishes before the outer one returns: 2 fires 1, 1 fires 0, and 0
        // fires Quit, whose handler adds the final 0.
        if (s.Value > 0) bus.Fire(Score{s.Value - 1});
        else bus.Fire<Quit>();
    });
    bus.Fire(Score{2});
    EXPECT_THAT(heard, ElementsAre(2, 1, 0, 0));
}

TEST(SignalBusLifetimeTest, HandlesAndStreamsOutliveTheBusSafely) {
    // Held by pointer so that the bus can be destroyed while the handle, the stream and the
    // lifetime are still in use.
    auto bus = std::make_unique<SignalBus>();
    bus->DeclareSignal<Score>();
    SignalSubscription handle = bus->Subscribe<Score>([](const Score&) {});
    SignalStream<Score> stream = bus->GetStream<Score>();
    Lifetime lifetime;
    handle.AddTo(lifetime);
    bus.reset();
    EXPECT_FALSE(handle.Active());
    handle.Unsubscribe();
    // The lifetime still holds the subscription, so ending it must also cope with the bus being
    // gone.
    lifetime.End();
    EXPECT_FALSE(stream.Subscribe([](const Score&) {}).Active());
}

TEST(SignalBusContainerTest, SceneContainersShareTheProjectBus) {
    Container project;
    project.Bind<SignalBus>().AsSingle();
    auto scene = project.CreateChild();
    SignalBus& fromScene = scene->Resolve<SignalBus>();
    EXPECT_EQ(&fromScene, &project.Resolve<SignalBus>());
    // Declares through the scene and checks through the project, which works only if both hold the
    // same bus.
    fromScene.DeclareSignal<Score>();
    EXPECT_TRUE(project.Resolve<SignalBus>().IsDeclared<Score>());
}

}  // namespace
}  // namespace engine::di
