/*
 * Plays the start of the game through the authorisation controller: a request signal leads to
 * discovery, then the device login, the version check and finally the request for the server's
 * copy of the progress. The fixture joins a real controller and update service to the shared
 * network layer, with counting fakes for the popup and the remote loader. Tests fire the request
 * on the bus, pump frames until the initialized signal arrives, and compare the recorded order of
 * signals. Timeouts and retries are driven by the manual clock, so their seconds are exact, while
 * backend answers take real time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "framework/config/NimbrelSettingsRegistry.h"
#include "persistence/network/AuthController.h"
#include "persistence/network/ForceGameUpdateService.h"
#include "persistence/network/IRemoteProgressLoader.h"
#include "tests/persistence/network/NetworkTestSupport.h"

namespace network_test {
namespace {

namespace Nimbrel = TesselClientApi::Nimbrel;

class FakePopup : public Network::IForceGameUpdatePopup {
public:
    void Open() override { ++Opened; }
    int Opened = 0;
};

class FakeRemoteLoader : public Network::IRemoteProgressLoader {
public:
    void GetRemoteProgressDate() override { ++Calls; }
    int Calls = 0;
};

// Adds the controller and its collaborators to the network layer. Members are destroyed in reverse
// order, so the controller goes before the services, fakes and registry it was given.
class AuthControllerTest : public NetworkLayerTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it starts the backend, whose address goes into the
        // registry, and creates the client that is dereferenced below.
        NetworkLayerTest::SetUp();
        SetConfigUrl(backend.ConfigurationUrl());
        forceUpdate.Construct(bus, popup);
        auth.SetWorkerPool(&pool);
        auth.Construct(network, {&remote}, connection, forceUpdate, *client, registry, networkSettings, bus);
    }
    void TearDown() override {
        // The controller is disposed first, while the update service and the network layer it was
        // constructed with are still in place.
        auth.Dispose();
        forceUpdate.Dispose();
        NetworkLayerTest::TearDown();
    }
    void SetConfigUrl(const std::string& url) {
        Data::NimbrelSettings row;
        row.ConfigUrl = url;
        registry.SetItems({row});
    }
    void Start() { bus.Fire(Signals::NetworkSignals::AuthorisationRequest{}); }
    // Waits for a total, not for a new signal: after one start, a test expecting another must pass
    // 2.
    bool WaitForInitialised(int count = 1) {
        return PumpUntil([&] { return Count("initialized") >= count; });
    }

    Config::NimbrelSettingsRegistry registry;
    FakePopup popup;
    FakeRemoteLoader remote;
    Network::ForceGameUpdateService forceUpdate;
    Controllers::AuthController auth;
};

TEST_F(AuthControllerTest, StartLogsInThenAsksForTheServerCopy) {
    backend.SetMinimalVersion(133);
    Start();
    ASSERT_TRUE(WaitForInitialised());
    Settle();
    EXPECT_EQ(Events, (std::vector<std::string>{"role:Player", "version:133", "initialized"}));
    EXPECT_TRUE(auth.IsLoggedIn());
    EXPECT_EQ(remote.Calls, 1);
    EXPECT_EQ(popup.Opened, 0);
    EXPECT_FALSE(auth.IsWaitingToReconnect());
}

TEST_F(AuthControllerTest, MinimalVersionAgainstBuild133) {
    struct Case {
        int minimal;
        bool outdated;
    };
    // The limit is inclusive. A minimal version of 133 still passes and so does 100, while 140
    // makes the build outdated.
    for (const Case& c : {Case{133, false}, Case{140, true}, Case{100, false}}) {
        SCOPED_TRACE(c.minimal);
        // Each case gets a new service with its own popup, so no verdict carries over. The
        // fixture's own service hears the same bus but opens the other popup.
        Network::ForceGameUpdateService service;
        FakePopup shown;
        service.Construct(bus, shown);
        bus.Fire(Signals::NetworkSignals::AppInfoReceived(c.minimal));
        EXPECT_EQ(service.isValidVersion(), !c.outdated);
        // The verdict is known before this signal, and the popup count is read after it, when the
        // profile is there.
        bus.Fire(GameSignals::PlayerProfileLoaded{});
        EXPECT_EQ(shown.Opened, c.outdated ? 1 : 0);
        service.Dispose();
    }
}

TEST_F(AuthControllerTest, OutdatedBuildOpensThePopupInsteadOfTheDownload) {
    backend.SetMinimalVersion(140);
    Start();
    ASSERT_TRUE(PumpUntil([&] { return popup.Opened > 0; }));
    Settle();
    // The profile is announced as loaded without any download, which lets the popup open; the game
    // is still reported as initialised, but the controller does not count as logged in.
    EXPECT_EQ(Events, (std::vector<std::string>{"role:Player", "version:140", "profileLoaded", "initialized"}));
    EXPECT_FALSE(auth.IsLoggedIn());
    EXPECT_EQ(remote.Calls, 0);
}

// The login cannot be sent: the version is unknown and blocks nothing; the
// game starts and the login is tried again once online.
TEST_F(AuthControllerTest, OfflineStartReachesTheGameWithoutThePopupAndRetriesLater) {
    // This switches only the reachability fake. The loopback backend keeps running, so a login
    // missing from its records was held back on the client's side.
    SetOnline(false);
    backend.SetMinimalVersion(133);
    Start();
    ASSERT_TRUE(WaitForInitialised());
    Settle();
    EXPECT_EQ(Events, (std::vector<std::string>{"initialized"}));
    bus.Fire(GameSignals::PlayerProfileLoaded{});  // the local profile loads
    EXPECT_EQ(popup.Opened, 0);
    EXPECT_TRUE(auth.IsWaitingToReconnect());
    // With no version received the build is neither valid nor outdated, so a caller must not take
    // one answer as the opposite of the other.
    EXPECT_FALSE(forceUpdate.isValidVersion());
    EXPECT_FALSE(forceUpdate.IsOutdated());

    Advance(5);
    EXPECT_TRUE(backend.RequestsTo("/api/Account/DeviceLogin").empty());
    SetOnline(true);
    Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return auth.IsLoggedIn(); }));
    EXPECT_EQ(remote.Calls, 1);
    EXPECT_EQ(popup.Opened, 0);
}

TEST_F(AuthControllerTest, DiscoveryFailureStartsTheGameAndRetriesWithinASecondOfGoingOnline) {
    SetOnline(false);
    testing_support::TestBackend::Switch fail;
    fail.Status = 503;
    backend.SetSwitch("/config", fail);
    Start();
    ASSERT_TRUE(WaitForInitialised());
    EXPECT_EQ(Events, (std::vector<std::string>{"initialized"}));
    EXPECT_TRUE(auth.IsWaitingToReconnect());

    // From here discovery would succeed, so during the next ten seconds only the missing
    // connection holds the retry back.
    backend.ClearSwitch("/config");
    for (int i = 0; i < 10; ++i) Advance(1);
    Settle();
    EXPECT_EQ(backend.RequestsTo("/config").size(), 1u) << "no retry while offline";
    SetOnline(true);
    Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return auth.IsLoggedIn(); }));
    // One failed request and one retry; the ten offline seconds added none.
    EXPECT_EQ(backend.RequestsTo("/config").size(), 2u);
}

TEST_F(AuthControllerTest, FailedLoginAsksForTheServerCopyAfterTheTimeout) {
    testing_support::TestBackend::Switch fail;
    fail.Status = 500;
    backend.SetSwitch("/api/Account/DeviceLogin", fail);
    Start();
    ASSERT_TRUE(WaitForInitialised());
    Settle();
    EXPECT_EQ(Events, (std::vector<std::string>{"role:Player", "version:0", "initialized"}));
    EXPECT_TRUE(forceUpdate.isValidVersion()) << "version 0 is valid";
    EXPECT_EQ(popup.Opened, 0);
    // The timeout is 300 seconds: nothing is asked for at 299, and the one second after it brings
    // exactly one request, even though the login never succeeded.
    Advance(299);
    EXPECT_EQ(remote.Calls, 0);
    Advance(1);
    EXPECT_EQ(remote.Calls, 1);
    EXPECT_FALSE(auth.IsLoggedIn());
}

TEST_F(AuthControllerTest, NoBackendConfiguredPlaysOfflineWithoutRetrying) {
    SetConfigUrl("");
    Start();
    // Checked without pumping a frame, so the signal must be fired inside Start itself.
    EXPECT_EQ(Events, (std::vector<std::string>{"initialized"})) << "at once, no worker";
    EXPECT_FALSE(auth.IsWaitingToReconnect());
    Advance(5);
    Settle();
    EXPECT_TRUE(backend.Requests().empty());
}

TEST_F(AuthControllerTest, ThrownDiscoveryFailuresBackOff) {
    // Atomic because the discovery call may run on a worker while the test reads the count.
    std::atomic<int> calls{0};
    auth.SetDiscoveryCall([&](const std::string&) -> Nimbrel::NimbrelResponse<> {
        ++calls;
        throw std::runtime_error("not a valid address");
    });
    Start();
    ASSERT_TRUE(WaitForInitialised());
    EXPECT_EQ(calls, 1);
    // Waits of 1, 2 and 4 s between tries, never a tight loop.
    for (const auto& [wait, expected] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {4, 4}}) {
        // Steps through all but the last second of the wait. For the wait of 4 the count stays at
        // 3 over three steps, and the fourth brings it to 4.
        for (int s = 1; s < wait; ++s) {
            Advance(1);
            Settle();
        }
        EXPECT_EQ(calls, expected - 1) << "before a wait of " << wait << " s";
        Advance(1);
        Settle();
        EXPECT_EQ(calls, expected) << "after a wait of " << wait << " s";
    }
    // The delay doubles after each failure, so the three waits of 1, 2 and 4 s leave 8 s for the
    // next.
    EXPECT_EQ(auth.RetryDelaySeconds(), 8);
}

TEST_F(AuthControllerTest, ASecondRequestReplacesTheDiscoveryInFlight) {
    testing_support::TestBackend::Switch slow;
    // The delay keeps the first discovery unanswered while the second request is fired.
    slow.Delay = std::chrono::milliseconds(200);
    backend.SetSwitch("/config", slow);
    Start();
    Start();
    ASSERT_TRUE(WaitForInitialised());
    Settle();
    // The first request is not withdrawn and still reaches the backend; what is dropped is its
    // result, so one login and one initialized signal follow.
    EXPECT_EQ(backend.RequestsTo("/config").size(), 2u);
    EXPECT_EQ(backend.RequestsTo("/api/Account/DeviceLogin").size(), 1u) << "only the second discovery logs in";
    EXPECT_EQ(Count("initialized"), 1);
}

}  // namespace
}  // namespace network_test
