/*
 * Checks how the backend analytics handler batches, retries, links and stores events, first with a
 * fake upload service and then with the real client and a loopback backend. A test sends events,
 * decides when and how each upload is answered, and compares the batches by their EventData. At
 * most one batch is in flight; a failed one returns to the unsent events and waits for a timer,
 * which the tests move by hand. Stored events are read when a handler is built, so anything in
 * PlayerPrefs has to be set before that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/config/AnalyticsRegistry.h"
#include "framework/config/NetworkSettings.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "persistence/analytics/InstallEvent.h"
#include "persistence/network/NetworkDataBuilder.h"
#include "persistence/network/INetworkDataService.h"
#include "services/analytics/BackendAnalyticsHandler.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/persistence/network/NetworkTestSupport.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using Analytics::BackendAnalyticsHandler;
using Network::Events::GameProgressEvent;

// Holds every upload until the test answers it (or answers at once when told).
class FakeEventsService final : public Network::INetworkDataService {
public:
    void SendOAuthLogin(TesselClientApi::Nimbrel::Accounts::OAuthLoginModel, BoolCallback) override {}
    void SendDeviceLogin(TesselClientApi::Nimbrel::Accounts::DeviceLoginModel, BoolCallback) override {}
    void GetPlayerData(PlayerDataCallback) override {}
    void SendPlayerData(const std::string&, std::function<void(bool)>) override {}
    void SendPlayerData(const ::Data::PlayerData&, BoolCallback) override {}
    void GetUtcTime(std::function<void(std::optional<std::int64_t>)>) override {}
    // Records the batch before answering, because the callback may start the next upload from
    // inside this call; recording afterwards would reverse the order of the batches.
    void SendEvents(Network::Data::SendEventsData requestData, BoolCallback callback) override {
        Batches.push_back(requestData.Events);
        if (AnswerAtOnce) {
            callback(*AnswerAtOnce);
            return;
        }
        waiting.push_back(std::move(callback));
    }
    // Answers the oldest upload. The callback is moved out and removed before it runs, since it
    // may send again and so change the waiting list.
    void Answer(bool ok) {
        ASSERT_FALSE(waiting.empty()) << "no upload is waiting";
        BoolCallback callback = std::move(waiting.front());
        waiting.erase(waiting.begin());
        callback(ok);
    }
    // The EventData of each event of each upload.
    std::vector<std::vector<std::string>> Sent() const {
        std::vector<std::vector<std::string>> out;
        for (const auto& batch : Batches) {
            std::vector<std::string> names;
            for (const std::string& json : batch) names.push_back(nlohmann::json::parse(json).value("EventData", ""));
            out.push_back(names);
        }
        return out;
    }

    std::vector<std::vector<std::string>> Batches;
    // Empty holds uploads until Answer is called; true or false answers each one with that value
    // before SendEvents returns.
    std::optional<bool> AnswerAtOnce;

private:
    std::vector<BoolCallback> waiting;
};

using Batches = std::vector<std::vector<std::string>>;

class BackendSink : public services_test::ServicesTest {
protected:
    // Built on first use, so a test can prepare PlayerPrefs beforehand. After sink.reset() the
    // next call builds a fresh handler, which stands for a restart.
    BackendAnalyticsHandler& Sink() {
        if (!sink) sink = std::make_unique<BackendAnalyticsHandler>(network, registry, settings);
        return *sink;
    }
    void Send(const std::string& text) { Sink().SendEvent(std::make_shared<GameProgressEvent>(text)); }

    FakeEventsService network;
    Config::AnalyticsRegistry registry;
    Config::NetworkSettings settings;
    // Declared last and so destroyed first, while the service, registry and settings it was given
    // still exist.
    std::unique_ptr<BackendAnalyticsHandler> sink;
};

// "a" leaves at once because nothing is in flight. The other three wait and then share one batch
// instead of taking three.
TEST_F(BackendSink, EventsArrivingDuringAFlightGoOutTogetherInOrderAfterItSucceeds) {
    Send("a");
    Send("b");
    Send("c");
    Send("d");
    EXPECT_EQ(network.Sent(), (Batches{{"a"}})) << "one batch in flight at a time";
    network.Answer(true);
    EXPECT_EQ(network.Sent(), (Batches{{"a"}, {"b", "c", "d"}}));
    network.Answer(true);
    EXPECT_EQ(Sink().UnsentCount(), 0u);
    EXPECT_EQ(Sink().InFlightCount(), 0u);
}

TEST_F(BackendSink, AFailedBatchIsRetriedFiveSecondsLaterBehindWhatArrivedDuringItsFlight) {
    Send("a");
    Send("b");
    Send("c");
    network.Answer(false);
    // The failure does not release "b" and "c" either; they wait for the same timer.
    EXPECT_EQ(network.Sent(), (Batches{{"a"}}));
    RunFor(4.75);
    EXPECT_EQ(network.Batches.size(), 1u) << "no retry before 5 s";
    RunFor(0.25);
    EXPECT_EQ(network.Sent(), (Batches{{"a"}, {"b", "c", "a"}}));
}

TEST_F(BackendSink, AfterFiveTimedRetriesItWaitsForTheNextEventWhichGoesFirstAndReleasesTheRest) {
    network.AnswerAtOnce = false;
    Send("a");
    // Uploads happen at 0, 5, 10, 15, 20 and 25 seconds, which makes six. The rest of the 60
    // seconds would have room for more, so the count proves that the timer stopped.
    RunFor(60);
    EXPECT_EQ(network.Batches.size(), 6u) << "the first try and five retries, 5 s apart";
    EXPECT_FALSE(Sink().RetryPending());

    // The new event goes out alone as the seventh upload, index 6. Its success shows that the
    // backend answers again, and only then does "a" follow.
    network.AnswerAtOnce = true;
    Send("b");
    EXPECT_EQ(network.Sent().back(), (std::vector<std::string>{"a"})) << network.Sent().size();
    EXPECT_EQ(network.Sent().at(6), (std::vector<std::string>{"b"}));
    EXPECT_EQ(Sink().UnsentCount(), 0u);
}

// The same object is sent twice, not two events with equal text. The second call must leave
// nothing behind that would go out after the answer.
TEST_F(BackendSink, TheSameEventIsNotBufferedAgainWhileItIsInFlight) {
    auto event = std::make_shared<GameProgressEvent>("a");
    Sink().SendEvent(event);
    Sink().SendEvent(event);
    EXPECT_EQ(Sink().UnsentCount(), 0u);
    network.Answer(true);
    EXPECT_EQ(network.Batches.size(), 1u);
}

// The source is found by event name among the remembered events, so the InstallEvent has to be
// sent before the event that names it. An event that names no source keeps an empty one.
TEST_F(BackendSink, StampsTheDeviceLinksNamedSourcesAndRemembersAtMost51Events) {
    auto session = std::make_shared<Network::Events::InstallEvent>();
    Sink().SendEvent(session);
    auto linked = std::make_shared<GameProgressEvent>("after_session");
    linked->AddSourceName("InstallEvent");
    auto plain = std::make_shared<GameProgressEvent>("plain");
    Sink().SendEvent(linked);
    Sink().SendEvent(plain);
    EXPECT_EQ(linked->EventSourceId, session->EventId);
    EXPECT_TRUE(plain->EventSourceId.IsEmpty());
    EXPECT_EQ(plain->DeviceId, services_test::DeviceId);
    EXPECT_EQ(plain->DeviceType, std::optional<std::string>("android"));

    // 63 events have been sent by the end of this loop, yet only 51 are remembered.
    for (int i = 0; i < 60; ++i) Send("e" + std::to_string(i));
    EXPECT_EQ(Sink().RememberedCount(), 51u);
}

TEST_F(BackendSink, UnsentEventsAreKeptAcrossARestartCappedOldestFirstAndSentAfterTheStart) {
    LogCapture log;
    network.AnswerAtOnce = false;
    const std::size_t extra = 7;
    // With 7 events over the limit, e0 to e6 are dropped and e7 becomes the oldest one kept.
    for (std::size_t i = 0; i < BackendAnalyticsHandler::MaxUnsentEvents + extra; ++i) Send("e" + std::to_string(i));
    bool warned = false;
    for (const auto& [level, line] : log.Lines()) warned |= line.find("oldest events dropped") != std::string::npos;
    EXPECT_TRUE(warned) << "dropping events is never silent";
    Sink().Save();
    sink.reset();

    const auto kept = nlohmann::json::parse(engine::PlayerPrefs::GetString(BackendAnalyticsHandler::EventsPrefsKey));
    ASSERT_TRUE(kept.is_array());
    ASSERT_EQ(kept.size(), BackendAnalyticsHandler::MaxUnsentEvents);
    EXPECT_EQ(kept.front().value("EventData", ""), "e" + std::to_string(extra)) << "the oldest went first";

    // Cleared so that the size checked below counts only uploads made after the restart.
    network.Batches.clear();
    network.AnswerAtOnce = true;
    Sink();
    // The stored list is removed once it is loaded; if it stayed, another start would send the
    // same events again.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(BackendAnalyticsHandler::EventsPrefsKey)) << "taken, not copied";
    ASSERT_EQ(network.Batches.size(), 1u) << "sent after the start";
    EXPECT_EQ(network.Batches[0].size(), BackendAnalyticsHandler::MaxUnsentEvents);
    EXPECT_EQ(nlohmann::json::parse(network.Batches[0].back()).value("EventData", ""),
              "e" + std::to_string(BackendAnalyticsHandler::MaxUnsentEvents + extra - 1));
}

TEST_F(BackendSink, AnUnreadableKeptListIsDroppedWithAWarningAndChangesNothingElse) {
    LogCapture log;
    // Has to be written before the first Sink() call, because that call builds the handler that
    // reads it.
    engine::PlayerPrefs::SetString(BackendAnalyticsHandler::EventsPrefsKey, "{not a list");
    Sink();
    EXPECT_TRUE(network.Batches.empty());
    bool warned = false;
    for (const auto& [level, line] : log.Lines()) warned |= line.find("cannot be read") != std::string::npos;
    EXPECT_TRUE(warned);
    Send("a");
    EXPECT_EQ(network.Sent(), (Batches{{"a"}}));
}

// The real client against the loopback backend, which goes down and comes back.
class BackendSinkOnline : public network_test::NetworkLayerTest {
protected:
    // The services have to be found before the login can be sent. The optional tells "no answer
    // yet" from "refused", so the pump stops for either answer and the last check decides.
    void LogIn() {
        auto found = client->InitServices().get();
        ASSERT_TRUE(found.IsSuccessed) << found.ErrorMessage;
        std::optional<bool> answer;
        network.SendDeviceLogin(Network::NetworkDataBuilder::CreateDeviceLogInData(network_test::TestDeviceId),
                                [&](bool ok) { answer = ok; });
        ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
        ASSERT_TRUE(*answer);
    }
    // EventData of every event the backend received, in order.
    std::vector<std::string> Received() const {
        std::vector<std::string> names;
        for (const std::string& body : backend.EventBatches())
            for (const auto& event : nlohmann::json::parse(body)) names.push_back(event.value("EventData", ""));
        // Each body is an array of events, so the batches are flattened and their boundaries are
        // lost.
        return names;
    }
    void Down() {
        testing_support::TestBackend::Switch down;
        down.Status = 503;
        down.Body = "maintenance";
        // Only this path answers 503, so the login keeps working while uploads fail.
        backend.SetSwitch("/api/SendEvents", down);
    }

    Config::AnalyticsRegistry registry;
};

TEST_F(BackendSinkOnline, EventsSentWhileTheBackendIsDownArriveOnceItIsBack) {
    LogIn();
    Down();
    BackendAnalyticsHandler sink(network, registry, networkSettings);
    sink.SendEvent(std::make_shared<GameProgressEvent>("while_down"));
    // Waits until the failure has reached the handler. If the switch were cleared earlier, the
    // first upload might still succeed and no retry would be tested.
    ASSERT_TRUE(PumpUntil([&] { return sink.RetryPending(); }));
    EXPECT_TRUE(Received().empty());

    backend.ClearSwitch("/api/SendEvents");
    Advance(5);
    // The backend has the event before the client has handled the answer, so the wait also covers
    // the end of the flight.
    ASSERT_TRUE(PumpUntil([&] { return !Received().empty() && sink.InFlightCount() == 0; }));
    EXPECT_EQ(Received(), std::vector<std::string>{"while_down"});
    EXPECT_EQ(sink.UnsentCount(), 0u);
}

TEST_F(BackendSinkOnline, WhatWasUnsentAtQuitReachesTheBackendAfterTheNextStart) {
    LogIn();
    Down();
    {
        // The scope destroys this handler before the backend returns, so whatever arrives later
        // can only come from the restarted one.
        BackendAnalyticsHandler sink(network, registry, networkSettings);
        sink.SendEvent(std::make_shared<GameProgressEvent>("first"));
        ASSERT_TRUE(PumpUntil([&] { return sink.InFlightCount() == 0; }));
        sink.SendEvent(std::make_shared<GameProgressEvent>("second"));
        // Both conditions are needed: nothing is on its way any more, and both events are held for
        // Save to write.
        ASSERT_TRUE(PumpUntil([&] { return sink.InFlightCount() == 0 && sink.UnsentCount() == 2; }));
        sink.Save();
    }
    backend.ClearSwitch("/api/SendEvents");
    BackendAnalyticsHandler restarted(network, registry, networkSettings);
    ASSERT_TRUE(PumpUntil([&] { return Received().size() == 2; }));
    EXPECT_EQ(Received(), (std::vector<std::string>{"first", "second"}));
}

}  // namespace
