/*
 * These tests drive a Timer component frame by frame on a manual clock and check the events it
 * raises, the custom timers it runs and what it stores between runs. Starting raises the launch
 * events and, if a shutdown stamp exists, a catch-up tick; each later tick is followed by a pass
 * over the custom timers. Stopping or destroying the Timer writes the stamp to the profile and the
 * pending timers to PlayerPrefs, where the next start reads them. The fixture turns each event
 * into a short line of text, and Take returns the lines gathered since its last call.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/time/Timer.h"
#include "tests/framework/log/LogCapture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Keeps the profile values in memory as public fields, so a test can set up an earlier run and
// read back what the Timer wrote.
class FakeProfile : public ITimerProfile {
public:
    bool GetFirstLaunchPrefs() const override { return FirstLaunchPrefs; }
    void SetFirstLaunchPrefs(bool value) override { FirstLaunchPrefs = value; }
    int64_t GetShutdownTimeStamp() const override { return ShutdownTimeStamp; }
    void SetShutdownTimeStamp(int64_t value) override { ShutdownTimeStamp = value; }

    // True means that the first launch is already on record. Only the test that sets it to false
    // gets a FirstLaunch event.
    bool FirstLaunchPrefs = true;
    // Zero stands for no recorded shutdown, so a start raises no catch-up tick.
    int64_t ShutdownTimeStamp = 0;
};

// "Tick 0.5", "GameStart 0", "CustomTimer 2 ship": one line per event heard.
std::string Describe(const TimerEventArgs& args) {
    // Indexed by the number of the event type, so the order has to match TimerEventType.
    static const char* names[] = {"None", "Tick", "FirstLaunch", "GameStart", "Custom", "CustomTimer"};
    std::string line = names[static_cast<int>(args.EventType)];
    std::string delta = std::to_string(args.DeltaTime);
    // std::to_string writes six decimals, and the zeros at the end are cut: 0.500000 becomes 0.5.
    // For 3600.000000 the cut stops at the point, which the next line removes, so the zeros of the
    // whole part stay.
    delta.erase(delta.find_last_not_of('0') + 1);
    if (delta.back() == '.') delta.pop_back();
    line += " " + delta;
    if (!args.EventDescription.empty()) line += " " + args.EventDescription;
    return line;
}

constexpr int64_t Start = 1'767'225'600'000LL;

// A Timer on a scene object, a manual clock of 0.5 s frames (exact in binary,
// wall time moves with it) and preferences in memory.
class TimerTest : public ::testing::Test {
protected:
    // The clock and the store are in place before the Timer exists, because it uses both.
    void SetUp() override {
        ResetStatics();
        clock.SetFrameStep(0.5);
        engine::Time::SetCurrent(&clock);
        engine::PlayerPrefs::SetStore(&prefs);
        timer = &NewTimer();
    }
    void TearDown() override {
        // Runs while the clock and the store are still set: a Timer that is destroyed writes its
        // timers and its shutdown stamp.
        ResetStatics();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::SetCurrent(nullptr);
    }
    static void ResetStatics() {
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        Timer::ResetInstance();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
    }
    // Each Timer made here reports to the same heard list and shares the profile, so a second one
    // can act as the next run of the game.
    Timer& NewTimer() {
        Timer& made = engine::GameObject::Create("Timer").AddComponent<Timer>();
        made.SetProfile(&profile);
        made.OnAnyTimerEvent.Add([this](const TimerEventArgs& args) { heard.push_back(Describe(args)); });
        return made;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    // Returns the lines and leaves the list empty, so every check sees only what happened since
    // the previous one.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
    // The fallback text tells a deleted key from a stored value.
    std::string Stored() { return engine::PlayerPrefs::GetString(std::string(Timer::CUSTOM_TIMERS_DATA), "<none>"); }

    engine::ManualClock clock{Start};
    engine::FrameLoop loop;
    engine::PlayerPrefsStore prefs;
    FakeProfile profile;
    Timer* timer = nullptr;
    std::vector<std::string> heard;
};

TEST_F(TimerTest, TicksOnlyOnceMoreThanAQuarterSecondHasPassedCarryingTheRealElapsedTime) {
    Frames(2);
    EXPECT_TRUE(Take().empty()) << "no ticks before the first start";

    // 0.125 is exact in binary, so two frames make exactly 0.25 and test the limit itself, free of
    // rounding.
    clock.SetFrameStep(0.125);
    timer->StartTimer();
    EXPECT_THAT(Take(), ElementsAre("GameStart 0"));
    Frames(2);  // exactly 0.25 s: not yet
    EXPECT_TRUE(Take().empty());
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Tick 0.375"));
    // A slow frame: the tick carries all of it, nothing is lost.
    clock.Advance(2.0);
    Frames(1);
    // The 2.0 s advance and the frame's own 0.125 s arrive as one tick, not as several ticks of a
    // quarter second.
    EXPECT_THAT(Take(), ElementsAre("Tick 2.125"));

    timer->StopTimer();
    Frames(8);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TimerTest, FirstStartRaisesFirstLaunchThenGameStartThenTheCatchUpTick) {
    profile.FirstLaunchPrefs = false;
    // 3,600,000 ms before the clock's start, so the catch-up tick carries 3600 seconds.
    profile.ShutdownTimeStamp = Start - 3'600'000;
    timer->StartTimer();
    EXPECT_THAT(Take(), ElementsAre("FirstLaunch 0", "GameStart 0", "Tick 3600"));
    EXPECT_TRUE(profile.FirstLaunchPrefs);
    // The stamp is cleared once it has been used, so a later start cannot grant the same hour
    // again.
    EXPECT_EQ(profile.ShutdownTimeStamp, 0);

    // A pause records the stamp; the resume grants exactly the time away.
    timer->StopTimer();
    EXPECT_EQ(profile.ShutdownTimeStamp, Start);
    clock.Advance(90.0);
    timer->StartPauseTimer();
    EXPECT_THAT(Take(), ElementsAre("GameStart 0", "Tick 90"));

    // Running: a second resume does nothing. After Init a start runs again,
    // without first launch and, with no stamp, without a catch-up.
    timer->StartPauseTimer();
    EXPECT_TRUE(Take().empty());
    timer->Init();
    timer->StartTimer();
    EXPECT_THAT(Take(), ElementsAre("GameStart 0"));
}

TEST_F(TimerTest, ClockSetBackGivesACatchUpOfZeroNotNegativeTime) {
    LogCapture log;
    // The stamp lies 600,000 ms in the future, so the time away would be negative. The catch-up
    // tick still goes out, but with 0, and the stamp is used up.
    profile.ShutdownTimeStamp = Start + 600'000;
    timer->StartTimer();
    EXPECT_THAT(Take(), ElementsAre("GameStart 0", "Tick 0"));
    EXPECT_EQ(profile.ShutdownTimeStamp, 0);
    bool warned = false;
    for (auto& [level, line] : log.Lines()) warned |= level == engine::LogLevel::Warning && line.find("600000 ms behind") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(TimerTest, ExceptionFromATickListenerEndsThatFrameButTheClockGoesOn) {
    LogCapture log;
    timer->StartTimer();
    Take();
    int expired = 0;
    // Due after 0.1 s, so the first 0.5 s frame would already expire it if the tick listener did
    // not throw.
    timer->InvokeByTimer(0.1f, "soon", [&](const TimerEventArgs&) { ++expired; });
    auto failing = timer->SubscribeForEvent(TimerEventType::Tick, [](const TimerEventArgs&) { throw std::runtime_error("boom"); });
    Frames(1);  // the frame loop reports what Update threw
    EXPECT_EQ(expired, 0) << "the failed tick skips its custom-timer pass";
    EXPECT_THAT(log.Lines().back().second, HasSubstr("boom"));
    timer->UnSubscribeFromEvent(TimerEventType::Tick, failing);
    // Drops the events of the failed frame.
    Take();
    Frames(1);
    EXPECT_EQ(expired, 1);
    // The delta is 0.5 and not 1.0: the failed frame had already counted its time before the
    // listeners ran. The custom timer was only delayed and expires on this pass.
    EXPECT_THAT(Take(), ElementsAre("Tick 0.5", "CustomTimer 0.1 soon"));
}

TEST_F(TimerTest, CustomTimerExpiresOnTheFirstTickStrictlyAfterItsFinish) {
    timer->StartTimer();
    Take();
    std::vector<std::string> calls;
    timer->InvokeByTimer(2, [&](const TimerEventArgs& args) {
        calls.push_back(Describe(args));
        // The time stamp is that of the expiring tick, the fifth frame of 500 ms, and not the
        // timer's finish at 2000 ms.
        EXPECT_EQ(args.TimeStamp, Start + 2500);
    });
    Frames(4);  // a tick at exactly start + 2000 ms
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(timer->CustomTimerCount(), 1u);
    Frames(1);
    EXPECT_THAT(calls, ElementsAre("CustomTimer 2"));
    EXPECT_EQ(timer->CustomTimerCount(), 0u);
    Frames(4);
    EXPECT_EQ(calls.size(), 1u) << "one-shot";
}

TEST_F(TimerTest, TimersExpiringTogetherRunInListOrderAndOneEventCarriesTheLastOne) {
    LogCapture log;
    timer->StartTimer();
    Take();
    std::vector<std::string> calls;
    auto record = [&](const TimerEventArgs& args) { calls.push_back(Describe(args)); };
    // The lengths are out of order on purpose. By due time "broken" would come first and "train"
    // last, but the expected calls follow the order of adding.
    timer->InvokeByTimer(1.5f, "train", record);
    timer->InvokeByTimer(0.75f, "broken", [](const TimerEventArgs&) { throw std::runtime_error("bad cargo"); });
    timer->InvokeByTimer(1.0f, "ship", record);
    int perType = 0;
    timer->SubscribeForEvent(TimerEventType::CustomTimer, [&](const TimerEventArgs&) { ++perType; });
    clock.Advance(2.0);  // one long frame: all three are due on its tick
    Frames(1);
    EXPECT_THAT(calls, ElementsAre("CustomTimer 1.5 train", "CustomTimer 1 ship"));
    EXPECT_THAT(Take(), testing::Contains("CustomTimer 1 ship"));
    // Three timers expire in one pass, yet the CustomTimer event is raised once. It carries
    // "ship", the last in the list.
    EXPECT_EQ(perType, 1);
    EXPECT_EQ(timer->CustomTimerCount(), 0u) << "the throwing timer is removed too";
    bool warned = false;
    for (auto& [level, line] : log.Lines())
        warned |= level == engine::LogLevel::Warning && line == "Error when invoing timer callback tick: bad cargo";
    EXPECT_TRUE(warned);
}

TEST_F(TimerTest, TimerAddedByACallbackWaitsForTheNextPass) {
    timer->StartTimer();
    std::vector<std::string> calls;
    timer->InvokeByTimer(0.1f, "merchant", [&](const TimerEventArgs&) {
        calls.push_back("first");
        // A negative length puts the finish in the past, so the new timer is due as soon as it is
        // added. It still waits a frame, because the running pass does not take up timers added
        // during it.
        timer->InvokeByTimer(-1.0f, "merchant", [&](const TimerEventArgs&) { calls.push_back("again"); });
    });
    Frames(1);
    EXPECT_THAT(calls, ElementsAre("first"));
    Frames(1);
    EXPECT_THAT(calls, ElementsAre("first", "again"));
}

TEST_F(TimerTest, RemoveSubscriptionTakesOnlyTheFirstTimerWithThatLabel) {
    timer->StartTimer();
    std::vector<std::string> calls;
    timer->InvokeByTimer(1.0f, "ship", [&](const TimerEventArgs&) { calls.push_back("first ship"); });
    timer->InvokeByTimer(1.0f, "ship", [&](const TimerEventArgs&) { calls.push_back("second ship"); });
    // Differs only in its capital letter and survives the removal, so labels are compared with
    // case.
    timer->InvokeByTimer(1.0f, "Ship", [&](const TimerEventArgs&) { calls.push_back("other"); });
    timer->RemoveSubscription("ship");
    // An unknown label is ignored, and the count stays at 2.
    timer->RemoveSubscription("nothing");
    EXPECT_EQ(timer->CustomTimerCount(), 2u);
    // Two frames reach exactly 1.0 s, which is not yet past the finish, so a third is needed.
    Frames(3);
    EXPECT_THAT(calls, ElementsAre("second ship", "other"));
}

TEST_F(TimerTest, RefusesATimerLengthThatIsNotANumber) {
    LogCapture log;
    // NaN and infinity give no usable finish time. Each call logs one line and adds nothing.
    timer->InvokeByTimer(std::numeric_limits<float>::quiet_NaN(), "x", [](const TimerEventArgs&) {});
    timer->InvokeByTimer(std::numeric_limits<float>::infinity(), "y", [](const TimerEventArgs&) {});
    EXPECT_EQ(timer->CustomTimerCount(), 0u);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(TimerTest, StopStoresTheTimersAndANewRunRestoresThemWithoutCallbacks) {
    timer->StartTimer();
    int called = 0;
    timer->InvokeByTimer(1.0f, "ship", [&](const TimerEventArgs&) { ++called; });
    timer->InvokeByTimer(3, [&](const TimerEventArgs&) { ++called; });
    timer->StopTimer();
    // Times are stored in milliseconds: 1.0 s adds 1000 to the start and 3 s adds 3000. A timer
    // without a label is stored with an empty description.
    EXPECT_EQ(Stored(), "[{\"StartTime\":1767225600000,\"FinishTime\":1767225601000,\"Description\":\"ship\"},"
                        "{\"StartTime\":1767225600000,\"FinishTime\":1767225603000,\"Description\":\"\"}]");

    // The next run: a new Timer reads the stored form, expires what is due at
    // once and deletes the key.
    engine::DestroyImmediate(&timer->GetGameObject());
    Take();
    // Written after the destroy, because destroying a Timer stores its own timers under this key.
    // The text has its fields in another order and a null description, and both must be readable.
    engine::PlayerPrefs::SetString(std::string(Timer::CUSTOM_TIMERS_DATA),
                                   R"([{"Description":"ship","FinishTime":1767225601000,"StartTime":1767225600000},)"
                                   R"({"StartTime":1767225600000,"FinishTime":1767225609000,"Description":null}])");
    clock.Advance(5.0);
    Timer& next = NewTimer();
    next.StartTimer();
    // The stop left a stamp 5 s back, hence "Tick 5". "ship" finished 1 s after its start and is
    // overdue, so it expires during the start itself, and its length of 1 comes from finish minus
    // start.
    EXPECT_THAT(Take(), ElementsAre("GameStart 0", "Tick 5", "CustomTimer 1 ship"));
    EXPECT_EQ(Stored(), "<none>");
    EXPECT_EQ(next.CustomTimerCount(), 1u);
    // The clock stands at 5 s, and 8 frames bring it to 9 s, the exact finish of the second timer.
    // One more frame is needed to pass it.
    Frames(8);  // to exactly its finish
    EXPECT_EQ(next.CustomTimerCount(), 1u);
    Frames(1);
    EXPECT_THAT(Take(), testing::Contains("CustomTimer 9"));
    // Callbacks cannot be stored, so restored timers report only through events.
    EXPECT_EQ(called, 0);
}

TEST_F(TimerTest, PauseAndResumeWithinOneRunKeepEachTimerOnce) {
    timer->StartTimer();
    int called = 0;
    timer->InvokeByTimer(10.0f, "trade", [&](const TimerEventArgs&) { ++called; });
    timer->InvokeByTimer(10.0f, "trade", [&](const TimerEventArgs&) { ++called; });
    // Each round stores the timers and starts again. If the resume read them back beside the live
    // ones, the count would grow with every round.
    for (int pause = 0; pause < 3; ++pause) {
        timer->StopTimer();
        timer->StartPauseTimer();
    }
    EXPECT_EQ(timer->CustomTimerCount(), 2u) << "two genuine timers with equal labels and times both stay";
    timer->StopTimer();
    const std::string stored = Stored();
    // Each stored timer is one JSON object, so the opening braces count the timers.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), '{'), 2);
    timer->StartPauseTimer();
    // 20 frames make exactly 10 s, and the 21st goes past the finish.
    Frames(21);
    EXPECT_EQ(called, 2) << "the live timers keep their callbacks";
    EXPECT_EQ(timer->CustomTimerCount(), 0u);
}

TEST_F(TimerTest, UnreadableStoredTimersAreDroppedAndTheClockStillStarts) {
    LogCapture log;
    for (const char* bad : {"not json", "{\"StartTime\":1}", "[{\"StartTime\":\"soon\"}]", ""}) {
        SCOPED_TRACE(bad);
        engine::PlayerPrefs::SetString(std::string(Timer::CUSTOM_TIMERS_DATA), bad);
        // The Timer is still running from the previous round, and Init is what lets StartTimer run
        // again.
        timer->Init();
        timer->StartTimer();
        EXPECT_TRUE(timer->IsRunning());
        EXPECT_EQ(Stored(), "<none>");
        Take();
        Frames(1);
        EXPECT_THAT(Take(), ElementsAre("Tick 0.5"));
    }
    int warnings = 0;
    for (auto& [level, line] : log.Lines())
        warnings += level == engine::LogLevel::Warning && line.find("dropped unreadable CUSTOM_TIMERS_DATA") != std::string::npos;
    // One warning for each of the four texts.
    EXPECT_EQ(warnings, 4);
}

TEST_F(TimerTest, StoppingBeforeTheFirstStartKeepsTheTimersOfTheLastRun) {
    const std::string earlier = R"([{"StartTime":1,"FinishTime":2,"Description":"ship"}])";
    engine::PlayerPrefs::SetString(std::string(Timer::CUSTOM_TIMERS_DATA), earlier);
    // A null callback is accepted: the timer is kept and stored like the others.
    timer->InvokeByTimer(60.0f, "merchant", nullptr);
    timer->StopTimer();
    // The stored timers have not been read yet at this point, so the stop has to merge them with
    // the new one instead of writing over them.
    EXPECT_THAT(Stored(), HasSubstr("\"ship\""));
    EXPECT_THAT(Stored(), HasSubstr("\"merchant\""));
}

TEST_F(TimerTest, DestroyStoresTheTimersAndTheShutdownStamp) {
    timer->StartTimer();
    timer->InvokeByTimer(30.0f, "ship", nullptr);
    Frames(2);
    engine::DestroyImmediate(&timer->GetGameObject());
    // Two frames of 500 ms have passed since the start. No StopTimer call came first, so the
    // destroy itself records the stamp.
    EXPECT_EQ(profile.ShutdownTimeStamp, Start + 1000);
    EXPECT_THAT(Stored(), HasSubstr("\"ship\""));
}

TEST_F(TimerTest, ListenersRunInOrderOnceEachAndAnyEventFirst) {
    std::vector<std::string> order;
    auto same = [&](const TimerEventArgs& args) { order.push_back("custom " + args.EventDescription); };
    timer->SubscribeForEvent(TimerEventType::Custom, same);
    // The same callable is added twice and runs twice. Each subscription has its own handle, so
    // removing this one leaves the other in place.
    auto second = timer->SubscribeForEvent(TimerEventType::Custom, same);
    timer->SubscribeForEvent(TimerEventType::GameStart, [&](const TimerEventArgs&) { order.push_back("start"); });
    timer->OnAnyTimerEvent.Add([&](const TimerEventArgs&) { order.push_back("any"); });
    timer->InvokeCustomEvent("sale", 7);
    // The second argument of InvokeCustomEvent arrives as the event's DeltaTime.
    EXPECT_THAT(Take(), ElementsAre("Custom 7 sale"));
    EXPECT_THAT(order, ElementsAre("any", "custom sale", "custom sale"));
    order.clear();
    timer->UnSubscribeFromEvent(TimerEventType::Custom, second);
    timer->UnSubscribeFromEvent(TimerEventType::Tick, second);  // no entry for the type: nothing happens
    timer->InvokeCustomEvent("sale");
    timer->CallFirstStart();
    // One "custom sale" is left after the removal, and CallFirstStart raises a single GameStart
    // event, since the profile already records a first launch.
    EXPECT_THAT(order, ElementsAre("any", "custom sale", "any", "start"));
}

TEST(TimerEventTest, ListenerRemovedDuringInvokeIsSkippedAndOneAddedWaits) {
    TimerEvent event;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference, and filled in below
    // before Invoke runs.
    TimerEvent::Handle later = TimerEvent::NoHandle;
    event.Add([&](const TimerEventArgs&) {
        calls.push_back("a");
        event.Remove(later);
        event.Add([&](const TimerEventArgs&) { calls.push_back("new"); });
    });
    later = event.Add([&](const TimerEventArgs&) { calls.push_back("b"); });
    // A null listener is not added and gets no handle.
    EXPECT_EQ(event.Add(nullptr), TimerEvent::NoHandle);
    TimerEventArgs args(0, 0, TimerEventType::Tick);
    event.Invoke(args);
    EXPECT_THAT(calls, ElementsAre("a"));
    // Three listeners were added and "b" was removed, which leaves "a" and "new". "new" is counted
    // although it did not run in this call.
    EXPECT_EQ(event.Count(), 2u);
    // Removing a handle a second time returns false and changes nothing.
    EXPECT_FALSE(event.Remove(later));
}

}  // namespace
