/*
 * Covers the layer below the service clients: building and vetting addresses, the checks made
 * before a request leaves, and the mapping of replies and network failures to results. The Url
 * tests are pure string checks, while the others drive the transport or a service client against
 * local servers. The status tells the stages apart: 502 for an address that is absent or not
 * allowed, 401 for a missing login, and 504 when no usable reply came back. Other HTTP errors keep
 * the server's status. Failures arrive in the result and not as exceptions.
 */
#include <gtest/gtest.h>

#include <thread>

#include "fixtures/HttpServer.h"
#include "fixtures/PumpUntil.h"
#include "persistence/backend_client/Url.h"
#include "tests/persistence/backend_client/BackendClientFixture.h"

using namespace backend_test;
using testing_support::TestBackend;
using TesselClientApi::Nimbrel::Helper::Url;

TEST(UrlTest, CombineJoinsOnlyADoubledSlash) {
    struct Case {
        const char* host;
        const char* part;
        const char* expected;
    } cases[] = {
        {"https://a.test/", "/api/x", "https://a.test/api/x"},
        {"https://a.test", "/api/x", "https://a.test/api/x"},
        {"https://a.test//", "/api/x", "https://a.test//api/x"},
        {"https://a.test", "api/x", "https://a.testapi/x"},
        {"", "/api/x", "/api/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(Url::Combine(c.host, c.part), c.expected) << c.host << " + " << c.part;
}

TEST(UrlTest, EscapingKeepsValuesInsideTheirSegmentOrQueryValue) {
    // A space becomes %20 and not a plus sign, and the characters that separate parts of a URL are
    // escaped as well.
    EXPECT_EQ(Url::EscapeDataString("a b&c=d/e?f#g"), "a%20b%26c%3Dd%2Fe%3Ff%23g");
    EXPECT_EQ(Url::EscapeDataString("1.2.133-x_y~"), "1.2.133-x_y~");
    // Escaping works on UTF-8 bytes, so one two-byte character gives two escapes.
    EXPECT_EQ(Url::EscapeDataString("\xC3\xA9"), "%C3%A9");
    // Dots are normally left alone, but a segment of just two dots would mean the parent directory
    // and change the path. It is escaped, while the dots inside a longer name stay.
    EXPECT_EQ(Url::EscapePathSegment(".."), "%2E%2E");
    EXPECT_EQ(Url::EscapePathSegment("com.game.pack"), "com.game.pack");
}

TEST(UrlTest, OnlyHttpsOrLoopbackAddressesMayCarryTheBearer) {
    EXPECT_TRUE(Url::IsAllowedServiceAddress("https://backend.example/api"));
    EXPECT_TRUE(Url::IsAllowedServiceAddress("http://127.0.0.1:8080/"));
    EXPECT_TRUE(Url::IsAllowedServiceAddress("http://localhost/"));
    // Plain http is allowed for loopback hosts only. The two cases after this one have no scheme
    // or host at all and are refused too.
    EXPECT_FALSE(Url::IsAllowedServiceAddress("http://backend.example/api"));
    EXPECT_FALSE(Url::IsAllowedServiceAddress("/api/Player/Load"));
    EXPECT_FALSE(Url::IsAllowedServiceAddress(""));
}

// The address is checked before the login: with neither in place the answer is 502, and once
// discovery has succeeded the same call gives 401.
TEST_F(BackendClientTest, RequestsBeforeDiscoveryOrLoginAreRefusedAndSendNothing) {
    auto load = Await(client->GameService().Load());
    EXPECT_FALSE(load.IsSuccessed);
    EXPECT_EQ(load.StatusCode, 502);
    EXPECT_EQ(load.ErrorMessage, "Url services not initialised!");
    auto events = Await(client->EventsService().SendEvents({}));
    EXPECT_EQ(events.StatusCode, 502);
    EXPECT_TRUE(backend.Requests().empty());

    Discover();
    load = Await(client->GameService().Load());
    EXPECT_EQ(load.StatusCode, 401);
    EXPECT_EQ(load.ErrorMessage, "Not logged!");
    EXPECT_EQ(load.ResultText, "");
    auto save = Await(client->GameService().SaveRaw(1, "{}"));
    EXPECT_EQ(save.StatusCode, 401);
    ASSERT_EQ(backend.Requests().size(), 1u);  // the discovery only
    // Discovery itself needs no login and carries no bearer.
    EXPECT_FALSE(backend.Requests()[0].Header("Authorization"));
}

TEST_F(BackendClientTest, UntypedReplyOutcomes) {
    struct Case {
        // An untyped reply succeeds on a 2xx status when its body is empty, null or an object.
        // Other JSON values and broken text under status 200 turn into 504. An error status keeps
        // its number, and its body fills both text fields.
        int status;
        std::string body;
        bool success;
        int expectedStatus;
        std::string message;  // "*": any non-empty text
        std::string resultText;
    } cases[] = {
        {200, "", true, 200, "", ""},
        {200, "null", true, 200, "", ""},
        {200, R"({"anything":[1,2]})", true, 200, "", ""},
        {201, "{}", true, 201, "", ""},  // any 2xx is a success
        {204, "", true, 204, "", ""},
        {200, "42", false, 504, "*", ""},
        {200, "\"text\"", false, 504, "*", ""},
        {200, "true", false, 504, "*", ""},
        {200, "[1]", false, 504, "*", ""},
        {200, "not json", false, 504, "*", ""},
        {500, "server broke", false, 500, "server broke", "server broke"},
        {404, "", false, 404, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        TestBackend::Switch answer;
        answer.Status = c.status;
        answer.Body = c.body;
        backend.SetSwitch("/probe", answer);
        // The last argument is false, so the request goes out although this test neither discovers
        // nor logs in.
        auto result = Await(client->Transport().PostRequestAsync(backend.Url("/probe"), "{}", false));
        EXPECT_EQ(result.IsSuccessed, c.success);
        EXPECT_EQ(result.StatusCode, c.expectedStatus);
        if (c.message == "*")
            EXPECT_FALSE(result.ErrorMessage.empty());
        else
            EXPECT_EQ(result.ErrorMessage, c.message);
        EXPECT_EQ(result.ResultText, c.resultText);
    }
}

TEST_F(BackendClientTest, MalformedTypedReplyIsAnErrorWithNoValue) {
    // The bodies are a document cut short, an object where a string is needed, an array and a
    // number. None may leave a partly filled model behind.
    for (const char* body : {R"({"LoginService": )", R"({"LoginService": {"x":1}})", "[]", "12"}) {
        SCOPED_TRACE(body);
        backend.SetDiscoveryBody(std::string(body));
        auto reply = Await(client->Transport().GetRequestAsync<Nimbrel::Helper::UrlServicesModel>(
            backend.ConfigurationUrl(), false));
        EXPECT_FALSE(reply.IsSuccessed);
        EXPECT_EQ(reply.StatusCode, 504);
        EXPECT_FALSE(reply.ErrorMessage.empty());
        EXPECT_EQ(reply.Value.LoginService, "");

        // The same body is then read through InitServices, which must not mark the client as
        // initialised.
        auto discovery = Await(client->InitServices());
        EXPECT_FALSE(discovery.IsSuccessed);
        EXPECT_FALSE(client->IsInitialized());
    }
}

TEST_F(BackendClientTest, CompressedJsonRepliesAreDecoded) {
    // Only the encoding is switched, so the backend still serves its usual discovery document, now
    // compressed.
    TestBackend::Switch gzipped;
    gzipped.GzipEncoding = true;
    backend.SetSwitch("/config", gzipped);
    auto discovery = Await(client->InitServices());
    EXPECT_TRUE(discovery.IsSuccessed) << discovery.ErrorMessage;
    EXPECT_EQ(client->GameService().BaseUrl(), backend.BaseUrl());
    auto sent = backend.LastRequestTo("/config");
    ASSERT_TRUE(sent);
    // The client has to announce gzip in its request as well as unpack it.
    EXPECT_NE(sent->Header("Accept-Encoding").value_or("").find("gzip"), std::string::npos);
}

// Builds its own client instead of using the fixture because it needs a timeout of 300 ms, far
// below the 5000 ms delay of the slow address.
TEST(BackendTransportTest, TimeOutsDropsAndRefusedConnectionsAre504WithoutThrowing) {
    TestBackend backend;
    ASSERT_TRUE(backend.Start());
    Nimbrel::NimbrelSettings settings;
    settings.Timeout = std::chrono::milliseconds(300);
    Nimbrel::NimbrelService client(settings);

    TestBackend::Switch slow;
    slow.Delay = std::chrono::milliseconds(5000);
    backend.SetSwitch("/slow", slow);
    TestBackend::Switch drop;
    drop.Drop = true;
    backend.SetSwitch("/drop", drop);

    // Starting a second backend and stopping it again gives a loopback address where nothing
    // should be listening. The URL is taken while that backend is still running.
    TestBackend closed;
    ASSERT_TRUE(closed.Start());
    std::string closedUrl = closed.Url("/config");
    closed.Stop();

    for (const std::string& url : {backend.Url("/slow"), backend.Url("/drop"), closedUrl}) {
        SCOPED_TRACE(url);
        auto result = Await(client.Transport().GetRequestAsync(url, false));
        EXPECT_FALSE(result.IsSuccessed);
        EXPECT_EQ(result.StatusCode, 504);
        EXPECT_FALSE(result.ErrorMessage.empty());
        EXPECT_EQ(result.ResultText, "");
    }
}

TEST_F(BackendClientTest, AddressesThatAreNotHttpsAreRefusedBeforeSending) {
    // The rule holds even for a request that asks for no bearer, and the message names https as
    // what is required.
    auto result = Await(client->Transport().GetRequestAsync("http://backend.example/config", false));
    EXPECT_FALSE(result.IsSuccessed);
    EXPECT_EQ(result.StatusCode, 502);
    EXPECT_NE(result.ErrorMessage.find("https"), std::string::npos);

    auto discovery = Await(client->InitServices("http://backend.example/config"));
    EXPECT_FALSE(discovery.IsSuccessed);
    EXPECT_EQ(discovery.StatusCode, 502);
}

TEST_F(BackendClientTest, RedirectToAnotherHostArrivesWithoutTheBearer) {
    testing_support::HttpServer other;
    ASSERT_TRUE(other.Start());
    // The second server answers the redirected POST, so a successful result shows that the
    // redirect was followed.
    other.Route("POST", "/api/SendEvents", testing_support::CannedReply::Json("{}"));
    DiscoverAndLogIn();

    TestBackend::Switch away;
    // Same machine, another host name and port: another origin.
    away.RedirectTo = "http://localhost:" + std::to_string(other.Port()) + "/api/SendEvents";
    backend.SetSwitch("/api/SendEvents", away);
    auto result = Await(client->EventsService().SendEvents({R"({"EventName":"InstallEvent"})"}));
    EXPECT_TRUE(result.IsSuccessed) << result.ErrorMessage;

    auto first = backend.LastRequestTo("/api/SendEvents");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Header("Authorization").value_or("").starts_with("Bearer "));
    auto arrived = other.LastRequest();
    ASSERT_TRUE(arrived);
    // The first request carried the bearer, but the header must not follow to another origin. The
    // body must still arrive unchanged.
    EXPECT_FALSE(arrived->HasHeader("Authorization"));
    EXPECT_EQ(arrived->Body, R"([{"EventName":"InstallEvent"}])");
}

TEST_F(BackendClientTest, DisposeCancelsPendingRequestsAndLaterCallsFailAtOnce) {
    TestBackend::Switch slow;
    slow.Delay = std::chrono::milliseconds(20000);
    backend.SetSwitch("/slow", slow);
    auto pending = client->Transport().GetRequestAsync(backend.Url("/slow"), false);
    // Waits until the backend has seen the request, so that Dispose meets a call in flight and not
    // one still waiting to start.
    testing_support::PumpUntil([&] { return !backend.RequestsTo("/slow").empty(); });

    client->Transport().Dispose();
    auto cancelled = Await(std::move(pending));
    EXPECT_FALSE(cancelled.IsSuccessed);
    EXPECT_EQ(cancelled.StatusCode, 504);
    // The backend is still running and would answer this address, so the 504 comes from the
    // disposed transport.
    auto later = Await(client->Transport().GetRequestAsync(backend.Url("/config"), false));
    EXPECT_EQ(later.StatusCode, 504);
    EXPECT_FALSE(client->IsAuthorized());
}
