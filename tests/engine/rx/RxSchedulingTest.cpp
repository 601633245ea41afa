/*
 * Checks when stream values arrive, with time moved by hand and with real worker threads. Timers
 * advance as the fixture steps its clock and raises the Update phase. Values from other threads
 * wait until the main thread drains its queue, so tests can look at the state before and after
 * delivery. The clock and the main thread must be set before a test subscribes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/Threads.h"
#include "engine/rx/Rx.h"

using namespace engine;

namespace {

// A manual clock stepped a quarter second a frame (exact in binary), with the
// frame's Update phase raised the way the frame loop does.
class RxFrames : public ::testing::Test {
protected:
    void SetUp() override {
        clock.SetFrameStep(0.25);
        Time::SetCurrent(&clock);
        MainThread::BindToCurrentThread();
    }
    void TearDown() override {
        // Some tests leave timers running whose callbacks refer to locals that are gone by now, so
        // they must not hear a later test's frames.
        FrameEvents::Clear();
        MainThread::Clear();
        // Time was given a pointer to the fixture's clock, which is about to be destroyed.
        Time::SetCurrent(nullptr);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves first, so Update handlers see the new time. Four frames make one
            // second.
            clock.BeginFrame();
            FrameEvents::Raise(FramePhase::Update);
        }
    }
    ManualClock clock;
};

}  // namespace

TEST_F(RxFrames, IntervalTicksOncePerPeriodAndCatchesUp) {
    std::vector<int64_t> ticks;
    Subscription s = rx::Interval(1.0).Subscribe([&](int64_t n) { ticks.push_back(n); });
    // Reaches t = 0.75, just short of the first period.
    Frames(3);
    EXPECT_TRUE(ticks.empty());
    Frames(1);  // t = 1.0
    EXPECT_EQ(ticks, (std::vector<int64_t>{0}));
    Frames(8);  // t = 3.0
    EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1, 2}));
    // One long frame (to t = 6.0) sends each tick it covered.
    clock.Advance(2.75);
    // The frame adds its own 0.25 to the 2.75 above, going from 3.0 to 6.0. The ticks due at 4, 5
    // and 6 carry the numbers 3, 4 and 5.
    Frames(1);
    EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
    s.Dispose();
    Frames(8);
    EXPECT_EQ(ticks.size(), 6u);
}

TEST_F(RxFrames, ScaledTimersStopWithTimeScaleUnscaledOnesDoNot) {
    int scaled = 0;
    int unscaled = 0;
    rx::Interval(0.5).Subscribe([&](int64_t) { ++scaled; });
    rx::Interval(0.5, rx::TimeKind::Unscaled).Subscribe([&](int64_t) { ++unscaled; });
    clock.SetTimeScale(0);
    // One unscaled second passes, enough for two periods of 0.5, while scaled time stands still.
    Frames(4);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 2);
    clock.SetTimeScale(2);
    // At double speed a single 0.25 frame is worth 0.5 scaled seconds, one full period.
    Frames(1);
    EXPECT_EQ(scaled, 1);
}

TEST_F(RxFrames, TimerFiresOnceOrThenPeriodically) {
    std::vector<std::string> once, repeating;
    rx::Timer(0.5).Subscribe([&](int64_t n) { once.push_back(std::to_string(n)); },
                             [&] { once.push_back("done"); });
    // The first value is due at 1.0 and the next ones every 0.25, so 1.0, 1.25 and 1.5 give 0, 1
    // and 2 by the check below.
    rx::Timer(1.0, 0.25).Subscribe([&](int64_t n) { repeating.push_back(std::to_string(n)); });
    Frames(1);
    EXPECT_TRUE(once.empty());
    Frames(5);  // t = 1.5
    EXPECT_EQ(once, (std::vector<std::string>{"0", "done"}));
    EXPECT_EQ(repeating, (std::vector<std::string>{"0", "1", "2"}));

    // A timer due now fires on the next frame, not inside Subscribe.
    bool fired = false;
    rx::Timer(0).Subscribe([&](int64_t) { fired = true; });
    EXPECT_FALSE(fired);
    Frames(1);
    EXPECT_TRUE(fired);
}

TEST_F(RxFrames, EveryUpdateSendsFrameCountFromNextFrame) {
    // Moves the frame count to 2 before subscribing, so the first value sent must be 3. Take(3)
    // then ends the stream although five frames run.
    Frames(2);
    std::vector<int64_t> frames;
    rx::EveryUpdate().Take(3).Subscribe([&](int64_t f) { frames.push_back(f); });
    Frames(5);
    EXPECT_EQ(frames, (std::vector<int64_t>{3, 4, 5}));
}

TEST_F(RxFrames, DisposingFromItsOwnTickStopsCatchUp) {
    int ticks = 0;
    // Declared before it is assigned so that the callback can capture it and dispose its own
    // subscription.
    Subscription s;
    s = rx::Interval(0.25).Subscribe([&](int64_t) {
        if (++ticks == 2)
            s.Dispose();
    });
    // With the next frame 10.25 seconds have passed, so 41 ticks are due at once. Disposing in the
    // second must stop the rest of that same loop, not just later frames.
    clock.Advance(10);
    Frames(1);
    Frames(4);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RxFrames, ObserveOnMainThreadHopsAndDropsDisposedValues) {
    Subject<int> fromWorker;
    std::vector<int> got;
    bool onMain = true;
    bool completed = false;
    fromWorker.ObserveOnMainThread().Subscribe(
        [&](int v) {
            // Once false this stays false, so a single value delivered on the wrong thread fails
            // the test.
            onMain = onMain && MainThread::IsMainThread();
            got.push_back(v);
        },
        [&] { completed = true; });
    Subject<int> other;
    int dropped = 0;
    Subscription late = other.ObserveOnMainThread().Subscribe([&](int) { ++dropped; });

    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            fromWorker.OnNext(i);
        fromWorker.OnCompleted();
        other.OnNext(1);
    });
    // After the join everything has been posted, so an empty list shows that values wait for the
    // drain and were not merely slow.
    worker.join();
    EXPECT_TRUE(got.empty());
    late.Dispose();  // its value is already posted; it must not arrive
    MainThread::Drain();

    ASSERT_EQ(got.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(got[i], i);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(completed);
    EXPECT_EQ(dropped, 0);
}

TEST_F(RxFrames, StartRunsOnAWorkerAndAnswersOnTheMainThread) {
    WorkerPool pool(2);
    auto mainId = std::this_thread::get_id();
    // Answers 42 only when run off the main thread, so the value itself proves where the job ran.
    auto job = rx::Start([mainId] { return std::this_thread::get_id() != mainId ? 42 : -1; }, pool);
    // The exception must not escape the worker; it reaches the subscriber as a stream error
    // carrying its message.
    auto failing = rx::Start([]() -> int { throw std::runtime_error("no network"); }, pool);
    bool voidRan = false;
    auto noResult = rx::Start([&voidRan] { voidRan = true; }, pool);

    std::vector<std::string> got;
    job.Subscribe([&](int v) { got.push_back(std::to_string(v)); }, [&] { got.push_back("done"); });
    failing.Subscribe([&](int) { got.push_back("unexpected"); },
                      [&](const StreamError& e) { got.push_back("error:" + e.Message); });
    int units = 0;
    // A job without a result still sends one value, so subscribers learn that it finished.
    noResult.Subscribe([&] { ++units; });
    // Waits for the jobs to finish, so that one drain below can deliver all their answers.
    pool.WaitIdle();
    EXPECT_TRUE(got.empty());  // nothing arrives before the main thread drains
    MainThread::Drain();
    // The two jobs run on different workers, so either may answer first.
    auto at = [&](const std::string& what) { return std::find(got.begin(), got.end(), what) - got.begin(); };
    ASSERT_EQ(got.size(), 3u);
    EXPECT_LT(at("42"), at("done"));
    // A missing entry would give the index 3, the size of the list, so less than 3 means it was
    // found.
    EXPECT_LT(at("error:no network"), 3);
    EXPECT_TRUE(voidRan);
    EXPECT_EQ(units, 1);

    // A late subscriber gets the kept result at once.
    int late = 0;
    // No drain follows: the value must arrive inside Subscribe.
    job.Subscribe([&](int v) { late = v; });
    EXPECT_EQ(late, 42);
}
