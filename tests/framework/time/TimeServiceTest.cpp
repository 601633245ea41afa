#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/Threads.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/InstallSignals.h"
#include "framework/time/BaseGameTickRule.h"
#include "framework/time/InstallTimeService.h"
#include "framework/time/TimeService.h"
#include "tests/framework/log/LogCapture.h"

using ::testing::ElementsAre;

namespace {

// Listens to both signals of the game tick on a bus with the game's signals.
class TickJournal {
public:
    explicit TickJournal(engine::di::SignalBus& bus) {
        bus.Subscribe<GameSignals::TimeTick>([this](const GameSignals::TimeTick& tick) {
            ASSERT_NE(tick.TimeData, nullptr);
            Deltas.push_back(tick.TimeData->DeltaTime);
            Data.push_back(tick.TimeData);
        });
        bus.Subscribe<GameSignals::SecondPassed>([this] { SecondsAt.push_back(Deltas.size() + 1); });
    }
    std::vector<float> Deltas;
    std::vector<const TimeData*> Data;
    // The number of the tick each SecondPassed came with (1-based).
    std::vector<std::size_t> SecondsAt;
};

class TimeServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        service.Construct(bus);
        service.Initialize();
    }
    engine::di::SignalBus bus;
    TimeService service;
    // Declared before the journal subscribes.
    bool declared = (Signals::InstallSignals(bus), true);
    TickJournal journal{bus};
};

TEST_F(TimeServiceTest, SecondPassedComesOnTheTickWhereTheStepsFirstReachOneSecond) {
    for (int i = 0; i < 60; ++i) service.UpdateTime(0.05f);
    // Twenty float steps of 0.05 sum to just over 1.0, so the 20th tick counts
    // the second; the remainder is dropped and counting restarts from 0.
    EXPECT_THAT(journal.SecondsAt, ElementsAre(20u, 40u, 60u));
    EXPECT_EQ(service.TotalTime(), 3);
    ASSERT_EQ(journal.Deltas.size(), 60u);
    for (float delta : journal.Deltas) EXPECT_EQ(delta, 0.05f);
    EXPECT_EQ(journal.Data.front(), journal.Data.back()) << "one TimeData travels in every tick";
}

TEST_F(TimeServiceTest, PauseRequestStopsTheTickAndUnpauseResumesIt) {
    bus.Fire(GameSignals::PauseTimeRequest{});
    service.UpdateTime(0.05f);
    EXPECT_TRUE(journal.Deltas.empty());
    bus.Fire(GameSignals::UnpauseTimeRequest{});
    service.UpdateTime(0.05f);
    EXPECT_EQ(journal.Deltas.size(), 1u);
}

TEST_F(TimeServiceTest, SkippedSecondsGoOutAsOneTick) {
    LogCapture log;
    struct Case {
        int Seconds;
        bool SecondPassed;
        int64_t Total;
    };
    for (Case c : {Case{0, false, 0}, Case{90, true, 90}, Case{1, true, 91}}) {
        SCOPED_TRACE(c.Seconds);
        service.UpdateTime(0.05f);  // a part-second the skip resets
        journal.SecondsAt.clear();
        journal.Deltas.clear();
        bus.Fire(GameSignals::SkipTimeRequest(c.Seconds));
        EXPECT_EQ(journal.Deltas, std::vector<float>{static_cast<float>(c.Seconds)});
        EXPECT_EQ(!journal.SecondsAt.empty(), c.SecondPassed);
        EXPECT_EQ(service.TotalTime(), c.Total);
    }
    EXPECT_EQ(log.Lines().back().second, "[Offline]  added 1 seconds, TotalTime: 91");

    // After a counted skip the next second needs a full twenty steps again.
    journal.SecondsAt.clear();
    journal.Deltas.clear();
    for (int i = 0; i < 19; ++i) service.UpdateTime(0.05f);
    EXPECT_TRUE(journal.SecondsAt.empty());
}

TEST_F(TimeServiceTest, NegativeSkipIsRefusedAndChangesNothing) {
    LogCapture log;
    service.SetTotalGameTime(500);
    service.AddSeconds(-30);
    EXPECT_TRUE(journal.Deltas.empty());
    EXPECT_EQ(service.TotalTime(), 500);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(TimeServiceSetup, ZeroTickTimeLogsAnErrorAndSubscribesNothing) {
    LogCapture log;
    engine::di::SignalBus bus;
    Signals::InstallSignals(bus);
    TimeService service(0.0f);
    service.Construct(bus);
    service.Initialize();
    EXPECT_EQ(log.Lines().at(0).second, "[TimeService] tick time is zero");
    EXPECT_EQ(bus.SubscriberCount<GameSignals::PauseTimeRequest>(), 0u);
    EXPECT_EQ(bus.SubscriberCount<GameSignals::SkipTimeRequest>(), 0u);
}

// A rule that notes its ticks where the test can read them after the
// container has destroyed it.
class CountingRule : public BaseGameTickRule {
public:
    static inline std::vector<float> Seen;
    int Initialized = 0;
    void Initialize() override { ++Initialized; }

protected:
    void GameTick() override { Seen.push_back(DeltaTime()); }
};

// The container as the game wires it: the signals, the time service started
// by the start-of-game signal, a game-tick rule; frames on a manual clock.
class GameTickWiring : public ::testing::Test {
protected:
    void SetUp() override {
        CountingRule::Seen.clear();
        clock.SetFrameStep(0.25);
        engine::Time::SetCurrent(&clock);
        engine::MainThread::BindToCurrentThread();
        engine::di::SignalBus& bus = Signals::InstallSignals(container);
        InstallTimeService(container);
        container.Bind<CountingRule>().AsSingleNonLazy();
        container.Start();
        journal = std::make_unique<TickJournal>(bus);
        rule = &container.Resolve<CountingRule>();
    }
    void TearDown() override {
        container.Dispose();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
        engine::Time::SetCurrent(nullptr);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.BeginFrame();
            engine::FrameEvents::Raise(engine::FramePhase::Update);
        }
    }
    engine::ManualClock clock;
    engine::di::Container container;
    std::unique_ptr<TickJournal> journal;
    CountingRule* rule = nullptr;
};

TEST_F(GameTickWiring, StartOfGameStartsOneFixedStepClockThatDrivesTheRules) {
    EXPECT_EQ(rule->Initialized, 1);
    Frames(2);
    EXPECT_TRUE(CountingRule::Seen.empty()) << "nothing ticks before the game starts";

    engine::di::SignalBus& bus = container.Resolve<engine::di::SignalBus>();
    bus.Fire(GameSignals::StartGameSignal{});
    Frames(4);  // one second in frames of 0.25 s
    EXPECT_EQ(CountingRule::Seen.size(), 20u);
    for (float delta : CountingRule::Seen) EXPECT_EQ(delta, 0.05f);
    EXPECT_EQ(journal->SecondsAt.size(), 1u);
    EXPECT_EQ(container.Resolve<TimeService>().TotalTime(), 1);

    // A second start restarts the step instead of adding another.
    bus.Fire(GameSignals::StartGameSignal{});
    Frames(4);
    EXPECT_EQ(CountingRule::Seen.size(), 40u);

    container.Dispose();
    Frames(4);
    EXPECT_EQ(CountingRule::Seen.size(), 40u) << "disposed: the step and the rule's subscription are gone";
}

}  // namespace
