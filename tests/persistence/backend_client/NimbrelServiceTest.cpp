/*
 * Tests how NimbrelService learns, keeps and forgets the addresses of its service clients.
 * InitServices fetches a discovery document and points the clients at the addresses in it. A
 * failed or refused document leaves the earlier addresses in place, and LogOut ends the session
 * without clearing them. Most checks compare BaseUrl before and after such a step, together with
 * IsInitialized and the status of a following call.
 */
#include <gtest/gtest.h>

#include "tests/persistence/backend_client/BackendClientFixture.h"

using namespace backend_test;
using testing_support::TestBackend;

namespace {

struct Pointed {
    std::string Login, Game, GameData, Events, Payments, Leaderboards;
};

// Takes a snapshot of the six base addresses, so a test can check them together after a discovery.
Pointed pointed(const Nimbrel::NimbrelService& client) {
    return {client.AccountService().BaseUrl(),     client.GameService().BaseUrl(),
            client.GameDataService().BaseUrl(),    client.EventsService().BaseUrl(),
            client.PaymentsService().BaseUrl(),    client.LeaderboardsService().BaseUrl()};
}

}  // namespace

TEST_F(BackendClientTest, DiscoveryPointsEachClientAtItsAddressWhateverTheMemberCase) {
    const std::string base = backend.BaseUrl();
    // Each service gets its own path, so two swapped addresses would be noticed. The extra Unknown
    // member must be ignored.
    const std::string declared = R"({"LoginService":")" + base + R"(/login","GameService":")" + base +
                                 R"(/game","GameDataService":")" + base + R"(/data","EventService":")" + base +
                                 R"(/events","PaymentService":")" + base + R"(/pay","LeaderboardService":")" + base +
                                 R"(/rank","Unknown":1})";
    std::string camel = declared;
    for (const char* name : {"LoginService", "GameService", "GameDataService", "EventService", "PaymentService",
                             "LeaderboardService"}) {
        // The search text includes the quotes and the colon, so it matches a whole member name and
        // no part of an address. Index 1 is the first letter after the opening quote:
        // "LoginService": becomes "loginService":.
        std::string quoted = std::string("\"") + name + "\":";
        std::string lower = quoted;
        lower[1] = static_cast<char>(std::tolower(lower[1]));
        camel.replace(camel.find(quoted), quoted.size(), lower);
    }
    for (const std::string& document : {declared, camel}) {
        SCOPED_TRACE(document);
        // Taken before the discovery, so the later comparison shows that the client object was
        // updated in place and that references held by callers stay valid.
        auto* account = &client->AccountService();
        backend.SetDiscoveryBody(document);
        auto result = Await(client->InitServices());
        ASSERT_TRUE(result.IsSuccessed) << result.ErrorMessage;
        EXPECT_EQ(result.StatusCode, 200);
        EXPECT_TRUE(client->IsInitialized());
        Pointed p = pointed(*client);
        EXPECT_EQ(p.Login, base + "/login");
        EXPECT_EQ(p.Game, base + "/game");
        EXPECT_EQ(p.GameData, base + "/data");
        EXPECT_EQ(p.Events, base + "/events");
        EXPECT_EQ(p.Payments, base + "/pay");
        EXPECT_EQ(p.Leaderboards, base + "/rank");
        EXPECT_EQ(&client->AccountService(), account);  // clients keep their identity
    }
    EXPECT_FALSE(backend.LastRequestTo("/config")->Header("Authorization"));
}

TEST_F(BackendClientTest, FailedDiscoveryKeepsThePreviousDocument) {
    Discover();
    TestBackend::Switch down;
    down.Status = 503;
    down.Body = "maintenance";
    backend.SetSwitch("/config", down);
    auto result = Await(client->InitServices());
    EXPECT_FALSE(result.IsSuccessed);
    EXPECT_EQ(result.StatusCode, 503);
    EXPECT_EQ(result.ErrorMessage, "maintenance");
    // The server's text goes to ErrorMessage only; a failed discovery leaves ResultText empty.
    EXPECT_EQ(result.ResultText, "");
    EXPECT_TRUE(client->IsInitialized());
    EXPECT_EQ(client->GameService().BaseUrl(), backend.BaseUrl());
}

TEST_F(BackendClientTest, DocumentNamingAPlainHttpAddressIsRefusedWhole) {
    Discover();
    // Only one address breaks the rule, yet the whole document is turned down and the game client
    // keeps its earlier address.
    backend.SetServiceAddress("GameService", "http://elsewhere.example");
    auto result = Await(client->InitServices());
    EXPECT_FALSE(result.IsSuccessed);
    EXPECT_EQ(result.StatusCode, 502);
    EXPECT_EQ(client->GameService().BaseUrl(), backend.BaseUrl());

    // The same host over https is accepted. Discovery only stores the address.
    backend.SetServiceAddress("GameService", "https://elsewhere.example");
    result = Await(client->InitServices());
    EXPECT_TRUE(result.IsSuccessed) << result.ErrorMessage;
    EXPECT_EQ(client->GameService().BaseUrl(), "https://elsewhere.example");
}

TEST_F(BackendClientTest, MissingOrBlankAddressesLeaveTheirServiceUninitialised) {
    backend.SetServiceAddress("GameService", std::nullopt);
    // An address of spaces counts as missing. Discovery itself still succeeds, but the client as a
    // whole is not initialised.
    backend.SetServiceAddress("LoginService", "   ");
    Discover();
    EXPECT_FALSE(client->IsInitialized());
    auto load = Await(client->GameService().Load());
    EXPECT_EQ(load.StatusCode, 502);
    EXPECT_EQ(load.ErrorMessage, "Url services not initialised!");
}

TEST_F(BackendClientTest, LogOutForgetsTheDocumentAndTheBearer) {
    DiscoverAndLogIn();
    backend.SetProfile(1, "{}");
    // Shows that the bearer works before the logout, so the 401 below is the effect of LogOut.
    ASSERT_TRUE(Await(client->GameService().Load()).IsSuccessed);

    client->LogOut();
    EXPECT_FALSE(client->IsInitialized());
    EXPECT_FALSE(client->IsAuthorized());
    // The base address stays although IsInitialized is now false, which is why the next load fails
    // with 401 for the login and not with 502 for the address.
    EXPECT_EQ(client->GameService().BaseUrl(), backend.BaseUrl());
    auto load = Await(client->GameService().Load());
    EXPECT_EQ(load.StatusCode, 401);
    EXPECT_EQ(load.ErrorMessage, "Not logged!");

    // A new discovery brings a new cancellation source: requests work again.
    Discover();
    auto login = Await(client->AccountService().DeviceLoginAsync(DeviceModel()));
    EXPECT_TRUE(login.IsSuccessed) << login.ErrorMessage;
}
