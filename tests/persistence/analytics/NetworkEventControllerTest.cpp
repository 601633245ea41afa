/*
 * Drives NetworkEventController through the signal bus and records which of six fake sinks
 * receives what, and when. Requests arrive as SendEventRequest signals: an immediate one reaches
 * the sinks before Fire returns, a paced one reaches them one second apart. Time moves only when
 * RunFor steps the manual clock and raises Update, so delivery times can be compared exactly.
 * GameQuit makes the sinks save. The sinks write to journals owned by the fixture, which the tests
 * compare with computed schedules.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/Threads.h"
#include "engine/di/SignalBus.h"
#include "engine/json/JsonSerializer.h"
#include "framework/config/NetworkSettings.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/GameSignals.h"
#include "persistence/analytics/EndSessionEvent.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "persistence/analytics/NetworkEventController.h"

using Network::Events::GameEvent;
using Network::Events::GameProgressEvent;
using Network::Events::NetworkEventController;
using SendEventRequest = Signals::AnalyticsSignals::SendEventRequest;

namespace {

// Equality compares At exactly, without a tolerance. That holds because the clock moves in steps
// of 0.25, which a double stores without rounding.
struct Delivery {
    int Sink = 0;
    std::string Event;  // EventData, so two progress events can be told apart
    double At = 0;      // real seconds since the test started
    bool operator==(const Delivery&) const = default;
};

// Lets the test library print a readable journal when two schedules differ.
std::ostream& operator<<(std::ostream& out, const Delivery& d) {
    return out << "{sink " << d.Sink << ", " << d.Event << ", " << d.At << " s}";
}

// Writes what reaches it into one journal shared by all six sinks.
class FakeSink : public Analytics::IAnalyticsHandler {
public:
    // Keeps references to the journals, so these must outlive the sink. The fixture declares them
    // before the sinks and so destroys them afterwards.
    FakeSink(int index, std::vector<Delivery>& deliveries, std::vector<int>& saves)
        : index(index), deliveries(deliveries), saves(saves) {}
    void SendEvent(std::shared_ptr<GameEvent> eventItem) override {
        // Recorded before the throw, so a failing sink still shows in the journal that it was
        // reached, and at what time.
        deliveries.push_back({index, eventItem->EventData, engine::Time::RealtimeSinceStartup()});
        if (ThrowOnSend) throw std::runtime_error("sink offline");
    }
    void Save() override {
        saves.push_back(index);
        if (ThrowOnSave) throw std::runtime_error("disk full");
    }
    bool ThrowOnSend = false;
    bool ThrowOnSave = false;

private:
    int index;
    std::vector<Delivery>& deliveries;
    std::vector<int>& saves;
};

// The manual clock steps a quarter second a frame (exact in binary), and each
// frame raises Update as the frame loop does, which drives the timers.
class EventDispatcher : public ::testing::Test {
protected:
    // The controller is not built here, so a test can first change the settings or the sinks. The
    // log listener is already in place by then, which lets the construction line be counted.
    void SetUp() override {
        clock.SetFrameStep(0.25);
        engine::Time::SetCurrent(&clock);
        engine::MainThread::BindToCurrentThread();
        listener = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            log.push_back({level, line});
        });
        for (int i = 0; i < 6; ++i) sinks.push_back(std::make_unique<FakeSink>(i, deliveries, saves));
        bus.DeclareSignal<SendEventRequest>();
        bus.DeclareSignal<GameSignals::GameQuit>();
    }
    void TearDown() override {
        // Goes first, while the bus, sinks and clock it was working with still exist. The global
        // clock pointer is cleared last.
        controller.reset();
        engine::Debug::RemoveListener(listener);
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
        engine::Time::SetCurrent(nullptr);
    }
    // Builds the controller on first use and returns the same one afterwards. It gets raw
    // pointers; the fixture keeps ownership of the sinks.
    NetworkEventController& Controller() {
        if (!controller)
            controller =
                std::make_unique<NetworkEventController>(bus, sinks[0].get(), sinks[1].get(), sinks[2].get(),
                                                         sinks[3].get(), sinks[4].get(), sinks[5].get(), settings);
        return *controller;
    }
    void Request(const std::string& text, bool immediate) {
        // Makes sure the controller exists before the signal is fired, so that there is something
        // to receive it.
        Controller();
        bus.Fire(SendEventRequest(std::make_shared<GameProgressEvent>(text), immediate));
    }
    void RunFor(double seconds) {
        // The division is cut to whole frames: 0.75 gives 3, and 0.6 would give 2. The clock moves
        // before Update is raised, so timers see the new time in the same frame.
        for (int frames = static_cast<int>(seconds / 0.25); frames > 0; --frames) {
            clock.BeginFrame();
            engine::FrameEvents::Raise(engine::FramePhase::Update);
        }
    }
    void DisableEvents(bool disabled) {
        // Writes into the settings object the controller was built with, so the change also
        // affects a controller that already exists. A failed ASSERT leaves only this helper, not
        // the calling test.
        ASSERT_TRUE(engine::json::JsonSerializer::Populate(
            std::string(R"({"_eventsDisabled":)") + (disabled ? "true}" : "false}"), settings));
    }
    int LinesContaining(const std::string& text) const {
        int n = 0;
        // The comparison adds 0 or 1, so this counts matching lines, not occurrences within a
        // line.
        for (const auto& [level, line] : log) n += line.find(text) != std::string::npos;
        return n;
    }
    static std::vector<Delivery> ImmediateSchedule(const std::string& event, double at) {
        std::vector<Delivery> out;
        for (int i = 0; i < 6; ++i) out.push_back({i, event, at});
        return out;
    }
    static std::vector<Delivery> PacedSchedule(const std::string& event, double start) {
        std::vector<Delivery> out;
        // Sink i is due i + 1 seconds after the request: from 0 the times are 1 to 6, from 8 they
        // are 9 to 14.
        for (int i = 0; i < 6; ++i) out.push_back({i, event, start + i + 1});
        return out;
    }

    engine::ManualClock clock;
    engine::di::SignalBus bus;
    Config::NetworkSettings settings;
    std::vector<Delivery> deliveries;
    std::vector<int> saves;
    std::vector<std::unique_ptr<FakeSink>> sinks;
    std::unique_ptr<NetworkEventController> controller;
    std::vector<std::pair<engine::LogLevel, std::string>> log;
    int listener = 0;
};

}  // namespace

TEST_F(EventDispatcher, PacedEventReachesSinkIAfterIPlusOneSeconds) {
    Request("casino_win", false);
    // Three frames, one short of the first delivery; the fourth brings the clock to 1.0.
    RunFor(0.75);
    EXPECT_TRUE(deliveries.empty());
    RunFor(0.25);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], (Delivery{0, "casino_win", 1.0}));
    // Runs to 10 seconds, well past the last delivery at 6, so a repeated delivery would show up.
    RunFor(9);
    EXPECT_EQ(deliveries, PacedSchedule("casino_win", 0));
    EXPECT_EQ(LinesContaining(" NetworkEventController construct with 6 handlers"), 1);
    EXPECT_EQ(LinesContaining("<color=#ffffff>SendEvent:</color> GameProgressEvent"), 1);
}

TEST_F(EventDispatcher, TwoPacedEventsRunSideBySideInRequestOrder) {
    Request("first", false);
    RunFor(0.25);
    Request("second", false);
    RunFor(8);
    std::vector<Delivery> expected;
    for (int i = 0; i < 6; ++i) {
        // Both events keep their own timers. The second was requested at 0.25, so its deliveries
        // fall between those of the first: 1.0, 1.25, 2.0, 2.25 and so on.
        expected.push_back({i, "first", i + 1.0});
        expected.push_back({i, "second", i + 1.25});
    }
    EXPECT_EQ(deliveries, expected);
}

TEST_F(EventDispatcher, ImmediateEventReachesAllSinksBeforeFireReturns) {
    Request("inapp_gems", true);
    EXPECT_EQ(deliveries, ImmediateSchedule("inapp_gems", 0));  // backend first
    // Time runs on to show that an immediate event is not also delivered on the paced schedule.
    RunFor(8);
    EXPECT_EQ(deliveries.size(), 6u);
}

TEST_F(EventDispatcher, PacingFollowsRealTimeNotTheTimeScale) {
    // A scale of zero stops scaled time, as in a paused game, while the real time used for pacing
    // goes on.
    clock.SetTimeScale(0);
    Request("paused", false);
    RunFor(7);
    EXPECT_EQ(deliveries, PacedSchedule("paused", 0));
}

TEST_F(EventDispatcher, DisabledEventsReachNoSinkAndAreNotLogged) {
    DisableEvents(true);
    Request("casino_lose", false);
    Request("inapp_gems", true);
    RunFor(8);
    EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(LinesContaining("SendEvent:"), 0);

    // Looked at once per request: a paced event already under way still arrives.
    DisableEvents(false);
    Request("casino_win", false);
    DisableEvents(true);
    RunFor(8);
    // The first run has moved the clock to 8, so this event reaches the sinks from 9 to 14,
    // although events were disabled again right after the request.
    EXPECT_EQ(deliveries, PacedSchedule("casino_win", 8));
}

TEST_F(EventDispatcher, ThrowingSinkIsContainedOnBothPaths) {
    sinks[1]->ThrowOnSend = true;
    Request("now", true);
    Request("later", false);
    RunFor(7);
    // The journal must look as if nothing had failed: the sinks after the throwing one still get
    // both events at their normal times.
    std::vector<Delivery> expected = ImmediateSchedule("now", 0);
    for (const Delivery& d : PacedSchedule("later", 0)) expected.push_back(d);
    EXPECT_EQ(deliveries, expected);
    // One line per path. Sink 1 is reported under the name FlurryHandler.
    EXPECT_EQ(LinesContaining("FlurryHandler failed on GameProgressEvent: sink offline"), 2);
}

TEST_F(EventDispatcher, QuitSavesEverySinkOnceInOrderAndDropsPendingDeliveries) {
    sinks[2]->ThrowOnSave = true;
    Controller();
    // The end-of-session event at quit is requested for immediate sending, so
    // the backend sink has it before it saves.
    bus.Fire(SendEventRequest(std::make_shared<Network::Events::EndSessionEvent>("device-1"), true));
    Request("pending", false);
    bus.Fire(GameSignals::GameQuit{});
    // Sink 2 throws while saving, yet sinks 3 to 5 still follow, and each index appears once.
    EXPECT_EQ(saves, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(LinesContaining("FacebookHandler.Save failed: disk full"), 1);
    ASSERT_EQ(deliveries.size(), 6u);
    EXPECT_EQ(deliveries[0], (Delivery{0, "EndSessionEvent", 0}));

    // The app ends with the controller; what was still paced never arrives.
    controller.reset();
    // No frame passed between the quit and the reset, so this shows that the pending event is gone
    // once the controller is destroyed; it does not test the quit signal alone.
    RunFor(8);
    EXPECT_EQ(deliveries.size(), 6u);
}

TEST_F(EventDispatcher, MissingSinkIsSkipped) {
    sinks[3].reset();
    // Built by hand to pass a null for sink 3. Request finds this controller already present and
    // keeps it.
    controller = std::make_unique<NetworkEventController>(bus, sinks[0].get(), sinks[1].get(), sinks[2].get(), nullptr,
                                                          sinks[4].get(), sinks[5].get(), settings);
    Request("casino_win", false);
    bus.Fire(SendEventRequest(nullptr, true));
    RunFor(7);
    std::vector<Delivery> expected = PacedSchedule("casino_win", 0);
    // The gap is not closed up: sink 2 is served at 3 seconds and sink 4 still at 5.
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(deliveries, expected);
    bus.Fire(GameSignals::GameQuit{});
    EXPECT_EQ(saves, (std::vector<int>{0, 1, 2, 4, 5}));
    EXPECT_EQ(LinesContaining("a request without an event was ignored"), 1);
}
