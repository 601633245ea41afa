/*
 * Exercises the network data service directly, without the authorisation controller in between.
 * Discovery and login are made by hand, then profiles and events travel to the backend and back.
 * Two ways of answering are told apart throughout: a refused call runs its callback before
 * returning, while a sent call answers later, from a frame on the main thread. That is why some
 * checks follow the call directly and others pump frames first. The remaining tests cover what may
 * appear in the log, how a record is saved and read back, and the progress sync built on top of
 * the service.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/crypto/Hash.h"
#include <nlohmann/json.hpp>

#include "persistence/network/NetworkData.h"
#include "persistence/network/NetworkDataBuilder.h"
#include "persistence/progress/ServerProgressSync.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "tests/persistence/network/NetworkTestSupport.h"

namespace network_test {
namespace {

namespace Nimbrel = TesselClientApi::Nimbrel;

class NetworkDataServiceTest : public NetworkLayerTest {
protected:
    // Blocks on the future instead of pumping frames. A failed assertion here leaves only this
    // helper, not the test that called it.
    void Discover() {
        auto found = client->InitServices().get();
        ASSERT_TRUE(found.IsSuccessed) << found.ErrorMessage;
    }
    void LogIn() {
        Discover();
        std::optional<bool> answer;
        // The callback writes to a local of this method, so the method pumps until the answer has
        // arrived.
        network.SendDeviceLogin(Network::NetworkDataBuilder::CreateDeviceLogInData(TestDeviceId),
                                [&](bool ok) { answer = ok; });
        ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
        ASSERT_TRUE(*answer);
        // Drops the login's own signals, so that a test starts with an empty record.
        Events.clear();
    }
};

// Refusals answer before the call returns, touch no network and fire nothing.
TEST_F(NetworkDataServiceTest, RefusedCallsAnswerAtOnceWithoutTheNetwork) {
    Discover();
    LogLines log;
    // Forgets the discovery request, so the check for an empty list at the end covers the refused
    // calls alone.
    backend.ClearRequests();

    struct Case {
        const char* name;
        bool online;
    };
    // Having a connection is not enough: the second case is online and is refused only because
    // nobody has logged in.
    for (const Case& c : {Case{"offline", false}, Case{"online but not logged in", true}}) {
        SCOPED_TRACE(c.name);
        SetOnline(c.online);
        std::optional<bool> upload, events;
        bool downloaded = false;
        std::shared_ptr<Data::PlayerData> record;
        // Starts with a value, so that finding none afterwards proves that the callback passed
        // none and did not merely fail to run.
        std::optional<std::string> raw = "untouched";
        network.SendPlayerData("{}", [&](bool ok) { upload = ok; });
        network.SendEvents({{R"({"a":1})"}}, [&](bool ok) { events = ok; });
        network.GetPlayerData([&](std::shared_ptr<Data::PlayerData> r, std::optional<std::string> t) {
            downloaded = true;
            record = r;
            raw = t;
        });
        // Compared without running a frame. An optional that was never set differs from false, so
        // this also proves that the callback ran.
        EXPECT_EQ(upload, false);
        EXPECT_EQ(events, false);
        EXPECT_TRUE(downloaded);
        EXPECT_EQ(record, nullptr);
        EXPECT_EQ(raw, std::nullopt);
    }
    // The login is tried only offline, because without a session it would be sent as soon as there
    // is a connection.
    SetOnline(false);
    std::optional<bool> login;
    network.SendDeviceLogin(Network::NetworkDataBuilder::CreateDeviceLogInData(TestDeviceId),
                            [&](bool ok) { login = ok; });
    EXPECT_EQ(login, false);

    Settle();
    EXPECT_TRUE(Events.empty()) << "a refused login fires no signal";
    EXPECT_TRUE(backend.Requests().empty());
    EXPECT_TRUE(log.Contains("[NimbrelNetworkDataService] sending player data problems"));
}

TEST_F(NetworkDataServiceTest, LoginIsAnsweredOnTheMainThreadWithItsSignalsInOrder) {
    Discover();
    auto claims = testing_support::TestBackend::Claims{};
    // The role and the version are set explicitly, so the values in the signals below can be
    // traced to this reply.
    claims.Role = "Tester";
    backend.SetClaims(claims);
    backend.SetMinimalVersion(120);
    const auto mainThread = std::this_thread::get_id();
    std::optional<bool> answer;
    std::thread::id answeredOn;
    network.SendDeviceLogin(Network::NetworkDataBuilder::CreateDeviceLogInData(TestDeviceId), [&](bool ok) {
        answer = ok;
        answeredOn = std::this_thread::get_id();
        Events.push_back("callback");
    });
    EXPECT_FALSE(answer.has_value()) << "a sent call never answers before it returns";
    // The worker is given time to finish, but no frame is run, so an answer seen here would have
    // come from the wrong thread.
    pool.WaitIdle();
    EXPECT_FALSE(answer.has_value()) << "the worker posts; only the main thread answers";
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(answeredOn, mainThread);
    // The callback runs after the role and the version are announced and before initialized, so
    // code in the callback can rely on the first two but not yet on the last.
    EXPECT_EQ(Events, (std::vector<std::string>{"role:Tester", "version:120", "callback", "initialized"}));
    EXPECT_TRUE(network.IsInitialized());
}

TEST_F(NetworkDataServiceTest, FailedLoginReplyStillReportsRoleVersionZeroAndInitialisedOnce) {
    Discover();
    testing_support::TestBackend::Switch fail;
    fail.Status = 500;
    fail.Body = R"({"error":"boom"})";
    backend.SetSwitch("/api/Account/DeviceLogin", fail);
    std::optional<bool> answer;
    network.SendDeviceLogin(Network::NetworkDataBuilder::CreateDeviceLogInData(TestDeviceId),
                            [&](bool ok) { answer = ok; });
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
    // Runs on past the answer, so that a second initialized signal would show up in the list
    // below.
    Settle();
    EXPECT_FALSE(*answer);
    EXPECT_EQ(Events, (std::vector<std::string>{"role:Player", "version:0", "initialized"}));
    // The signal and the flag differ: the signal says that the start may go on, while the flag
    // stays false because the login failed.
    EXPECT_FALSE(network.IsInitialized());
}

TEST_F(NetworkDataServiceTest, LoggedInUploadDownloadAndEvents) {
    LogIn();
    std::optional<bool> uploaded;
    network.SendPlayerData(R"({"Version":7})", [&](bool ok) { uploaded = ok; });
    ASSERT_TRUE(PumpUntil([&] { return uploaded.has_value(); }));
    EXPECT_TRUE(*uploaded);
    EXPECT_EQ(backend.Profile().Version, 1u) << "the model version travels, not the save counter";
    EXPECT_EQ(backend.Profile().Text, R"({"Version":7})");

    bool downloaded = false;
    std::optional<std::string> raw;
    // The reader returns no record, as for a text it cannot use, so the raw text is the only thing
    // the download can hand over.
    network.SetProfileReader([](const std::string&) { return std::shared_ptr<Data::PlayerData>(); });
    network.GetPlayerData([&](std::shared_ptr<Data::PlayerData>, std::optional<std::string> text) {
        downloaded = true;
        raw = text;
    });
    ASSERT_TRUE(PumpUntil([&] { return downloaded; }));
    EXPECT_EQ(raw, std::optional<std::string>(R"({"Version":7})")) << "a text that is no record still comes back raw";

    std::optional<bool> sent;
    network.SendEvents({{R"({"e":1})", R"({"e":2})"}}, [&](bool ok) { sent = ok; });
    ASSERT_TRUE(PumpUntil([&] { return sent.has_value(); }));
    EXPECT_TRUE(*sent);
    // Two events were passed in one call and travel as one batch.
    ASSERT_EQ(backend.EventBatches().size(), 1u);
}

// Calls in flight wait on the client's own threads: the shared pool, which
// builds the autosave, stays free however slow the backend is.
TEST_F(NetworkDataServiceTest, SlowCallsLeaveTheSharedWorkersFree) {
    LogIn();
    testing_support::TestBackend::Switch slow;
    // Held until the backend stops, so no answer can free a worker in time.
    slow.Delay = std::chrono::minutes(10);
    backend.SetSwitch("/api/SendEvents", slow);
    engine::WorkerPool& shared = engine::WorkerPool::Shared();
    // One more call than there are threads. With four workers, five calls would hold all four and
    // leave one queued, so the job started below could not run if the calls used this pool.
    const int calls = static_cast<int>(shared.ThreadCount()) + 1;
    int answered = 0;
    // A plain int is enough for the count, because the answers are delivered on the main thread.
    for (int i = 0; i < calls; ++i) network.SendEvents({{R"({"e":1})"}}, [&](bool) { ++answered; });

    // The flag is shared with the job because the pool outlives this test: a job that ran late
    // would otherwise write to a local that is gone.
    auto saveBuilt = std::make_shared<std::atomic<bool>>(false);
    shared.Run([saveBuilt] { *saveBuilt = true; });
    EXPECT_TRUE(testing_support::PumpUntil([&] { return saveBuilt->load(); }))
        << "a shared worker was held by a backend call";
    EXPECT_EQ(answered, 0) << "the backend was still answering";
    // Stopping the backend ends the held calls, and each of them must still run its callback, so
    // no caller is left waiting.
    backend.Stop();
    ASSERT_TRUE(PumpUntil([&] { return answered == calls; }));
}

// The game keeps to the device clock: asking for server time answers "none" at once.
TEST_F(NetworkDataServiceTest, UtcTimeAnswersNoneAtOnce) {
    bool answered = false;
    // Starts at 1, so the change to none can only come from the callback.
    std::optional<std::int64_t> time = 1;
    network.GetUtcTime([&](std::optional<std::int64_t> t) {
        answered = true;
        time = t;
    });
    EXPECT_TRUE(answered);
    EXPECT_EQ(time, std::nullopt);
}

TEST_F(NetworkDataServiceTest, RefusedEventBatchIsLoggedWithItsSize) {
    LogIn();
    testing_support::TestBackend::Switch refuse;
    refuse.Status = 500;
    refuse.Body = "queue full";
    backend.SetSwitch("/api/SendEvents", refuse);
    // Created after the login, so the lines searched below come from the batch.
    LogLines log;
    Network::Data::SendEventsData data;
    // Twelve events, from n 0 to n 11, give the queue size that the log line must show.
    for (int i = 0; i < 12; ++i) data.Events.push_back(R"({"n":)" + std::to_string(i) + "}");
    std::optional<bool> sent;
    network.SendEvents(data, [&](bool ok) { sent = ok; });
    ASSERT_TRUE(PumpUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    EXPECT_TRUE(log.Contains("SendEvents Failed, queue: 12, Message = [queue full]"));
}

TEST_F(NetworkDataServiceTest, TheDeviceIdIsLoggedOnlyAsItsShortHash) {
    // Created before the login, unlike in the other tests, because the login's own lines are the
    // ones to inspect.
    LogLines log;
    LogIn();
    // Requiring the short hash first shows that the login did log the device; without it, the
    // search for the full id could pass on an empty log.
    EXPECT_TRUE(log.Contains(engine::Hash::Short(TestDeviceId)));
    for (const auto& line : log.All()) EXPECT_EQ(line.find(TestDeviceId), std::string::npos) << line;
}


TEST_F(NetworkDataServiceTest, TheRecordGoesUpInItsSavedFormAndComesBackAsARecord) {
    LogIn();
    // The handler is a single shared instance. It is reset here and at the end, so no profile
    // leaks in from or out to other tests.
    PlayerDataHandler::ResetInstance();
    Data::PlayerData record;
    // The save counter is 12, yet the backend files the profile under version 1; the 12 travels
    // inside the text and is found again after the download.
    record.Version = 12;
    record.CurrentLanguage = "en";
    record.CompletedQuests = {"q1"};
    record.LocalUserID = "device-1";
    record.DeviceType = DeviceType::Desktop;
    record.ConditionDatas = {{"c", Data::GoalTypes::Spin, "1", "2", {}}};
    std::optional<bool> uploaded;
    network.SendPlayerData(record, [&](bool ok) { uploaded = ok; });
    ASSERT_TRUE(PumpUntil([&] { return uploaded.has_value(); }));
    ASSERT_TRUE(*uploaded);
    EXPECT_EQ(backend.Profile().Version, 1u);
    const nlohmann::json saved = nlohmann::json::parse(backend.Profile().Text);
    // The saved form has its own names and spellings: LocalUserID is written as UserID, and the
    // device type as its name instead of a number.
    EXPECT_EQ(saved.value("UserID", ""), "device-1");
    EXPECT_EQ(saved.value("DeviceType", ""), "Desktop");
    EXPECT_EQ(saved["CompletedQuests"], nlohmann::json::array({"q1"}));
    // The conditions were filled in above, so their absence shows that the saved form leaves them
    // out.
    EXPECT_FALSE(saved.contains("ConditionDatas"));

    // The service does not know how to read a profile itself; this reader turns the text into a
    // record through the handler.
    network.SetProfileReader([](const std::string& text) { return PlayerDataHandler::Instance().ReadProfileRecord(text); });
    std::shared_ptr<Data::PlayerData> downloaded;
    bool answered = false;
    network.GetPlayerData([&](std::shared_ptr<Data::PlayerData> r, std::optional<std::string>) {
        answered = true;
        downloaded = r;
    });
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
    ASSERT_NE(downloaded, nullptr);
    EXPECT_EQ(downloaded->Version, 12u);
    EXPECT_EQ(downloaded->LocalUserID, "device-1");
    // Version 0 is the state after the reset, so reading the download has built a separate record
    // and not loaded it as the player's own.
    EXPECT_EQ(PlayerDataHandler::Instance().PlayerData().Version, 0u) << "the current profile is not touched";
    PlayerDataHandler::ResetInstance();
}

TEST_F(NetworkDataServiceTest, DeserializeReadsARecordOrLogsWhyNotWithoutTheText) {
    using Network::Data::LoginLogoutData;
    const auto read = Network::NimbrelNetworkDataService::Deserialize<LoginLogoutData>(
        R"({"Message":"ok","Status":3,"Time":"t","Progress":{"Progress":"{}","OfferWallReward":true}})", "Login");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Status, 3);
    EXPECT_EQ(read->Progress.Progress, "{}");
    EXPECT_TRUE(read->Progress.OfferWallReward);

    LogLines log;
    // The first text breaks off inside a string and cannot be parsed; the second is valid JSON
    // with a word where a number belongs. Both must give an empty optional and not let an
    // exception out.
    EXPECT_FALSE(Network::NimbrelNetworkDataService::Deserialize<LoginLogoutData>(R"({"Message": "secret-xyz)", "Login"));
    EXPECT_FALSE(Network::NimbrelNetworkDataService::Deserialize<LoginLogoutData>(R"({"Status":"three"})", "Login"));
    EXPECT_TRUE(log.Contains("[ERROR]  [Login] deserialize EXCEPTION LoginLogoutData : "));
    // A parser's own message can quote the text it read last, so it must not reach the log
    // unfiltered.
    EXPECT_FALSE(log.Contains("secret-xyz"));
}

TEST_F(NetworkDataServiceTest, ServerSyncDownloadsWhenLoggedInAndAnswersFalseWhenRefused) {
    Network::ServerProgressSync sync;
    sync.Construct(network, {});
    // This sign-in is separate from the backend login, which is why the downloads below work
    // without it.
    EXPECT_FALSE(sync.Authorized()) << "nobody is signed in to the platform's game services";

    std::optional<bool> refused;
    sync.GetProgressFromServer(true, [&](bool found) { refused = found; });
    // No frame has run, so the refusal must have been answered within the call. The text stays
    // empty although applying was asked for.
    EXPECT_EQ(refused, false) << "not logged in: answered at once";
    EXPECT_EQ(sync.RemoteProgressText(), "");

    LogIn();
    backend.SetProfile(4, R"({"Version":4})");
    std::optional<bool> found;
    sync.GetProgressFromServer(false, [&](bool ok) { found = ok; });
    ASSERT_TRUE(PumpUntil([&] { return found.has_value(); }));
    EXPECT_TRUE(*found);
    EXPECT_EQ(sync.RemoteProgressText(), "") << "kept only when asked to apply";
    // Without the reset, the next wait would end at once on the previous answer.
    found.reset();
    // The same download again, now with the flag set: the answer is true in both cases, and only
    // the kept text differs.
    sync.GetProgressFromServer(true, [&](bool ok) { found = ok; });
    ASSERT_TRUE(PumpUntil([&] { return found.has_value(); }));
    EXPECT_EQ(sync.RemoteProgressText(), R"({"Version":4})");
}

}  // namespace
}  // namespace network_test
