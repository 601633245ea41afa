/*
 * Runs the HTTP layer against local servers started by the tests, and checks URL origins and
 * header maps as plain values. A request is created by WebRequest::Get and then polled through
 * pollUntilDone before its final status and error are read. Routes are set up before the request
 * that needs them, and the server records what it receives so that tests can count and inspect the
 * traffic.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/net/HttpHeaders.h"
#include "engine/net/Reachability.h"
#include "engine/net/UrlOrigin.h"
#include "engine/net/WebRequest.h"
#include "fixtures/HttpServer.h"
#include "fixtures/PumpUntil.h"

using namespace engine;
using testing_support::CannedReply;
using testing_support::HttpServer;

namespace {

// Polls as the frame loop would, with a bound so a fault cannot hang the test.
bool pollUntilDone(const WebRequest& request, std::vector<float>* progress = nullptr) {
    return testing_support::PumpUntil([&] { return request.IsDone(); }, [&] {
        // Without a vector this step does nothing, so callers that want completion alone share the
        // same wait.
        if (progress) progress->push_back(request.Progress());
    });
}

}  // namespace

TEST(NetUrlOrigin, ParsesSchemeHostAndPort) {
    struct Case { const char* url; const char* scheme; const char* host; int port; };
    // Scheme and host come back in lower case, and a missing port becomes 443 or 80 by scheme. The
    // brackets stay in the IPv6 host, which keeps its colons apart from the port: "[::1]:9" gives
    // "[::1]" and 9.
    for (const Case& c : {Case{"https://Api.Example.com/v1?q=1", "https", "api.example.com", 443},
                          Case{"http://example.com", "http", "example.com", 80},
                          Case{"HTTP://127.0.0.1:8080/x", "http", "127.0.0.1", 8080},
                          Case{"https://[::1]:9/", "https", "[::1]", 9}}) {
        auto origin = UrlOrigin::Parse(c.url);
        ASSERT_TRUE(origin) << c.url;
        EXPECT_EQ(origin->Scheme, c.scheme);
        EXPECT_EQ(origin->Host, c.host);
        EXPECT_EQ(origin->Port, c.port);
    }
    // Path and query take no part in equality, and an implied port equals the same port written
    // out.
    EXPECT_EQ(UrlOrigin::Parse("https://a.com/x"), UrlOrigin::Parse("https://A.com:443/y"));
    EXPECT_NE(UrlOrigin::Parse("https://a.com"), UrlOrigin::Parse("http://a.com"));
    // Refused are relative paths, a URL without a scheme, schemes other than http and https, and a
    // scheme with no host behind it.
    for (const char* bad : {"", "/api/Account/DeviceLogin", "a.com/x", "ftp://a.com", "file:///etc/passwd", "https://"})
        EXPECT_FALSE(UrlOrigin::Parse(bad)) << bad;
}

TEST(NetHttpHeaders, LookupIgnoresCaseAndKeepsOrder) {
    HttpHeaders headers;
    headers.Add("Set-Cookie", "a=1");
    headers.Add("set-cookie", "b=2");
    headers.Add("X-Profile-Version", "7");
    // With several values under one name, Get returns the first that was added.
    EXPECT_EQ(headers.Get("SET-COOKIE"), "a=1");
    EXPECT_EQ(headers.GetAll("Set-Cookie"), (std::vector<std::string>{"a=1", "b=2"}));
    // Set replaces the stored value where Add would append a second one.
    headers.Set("x-profile-version", "8");
    EXPECT_EQ(headers.Get("X-Profile-Version"), "8");
    // One Remove drops both cookie entries, so the version header alone is left.
    headers.Remove("SET-cookie");
    EXPECT_EQ(headers.Size(), 1u);
    EXPECT_FALSE(headers.Get("Set-Cookie"));
}

TEST(NetWebRequest, DownloadIsPolledToCompletion) {
    HttpServer server;
    ASSERT_TRUE(server.Start());
    // The body is not valid JSON, which shows that the client hands the text over unparsed
    // whatever its content type.
    std::string data(300000, 'k');
    server.Route("GET", "/Keepers/keepers.json", CannedReply::Json(data));
    server.Route("GET", "/missing.json", CannedReply::Text("not here", 404));

    auto request = WebRequest::Get(server.Url("/Keepers/keepers.json"));
    std::vector<float> progress;
    ASSERT_TRUE(pollUntilDone(*request, &progress));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), data);
    EXPECT_EQ(request->Error(), "");
    EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
    // The loop also passes with no samples, so a download that finishes at once does not fail
    // here.
    for (float p : progress) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
    }
    EXPECT_FALSE(server.LastRequest()->HasHeader("Authorization"));

    // An HTTP error still completes the request: status and body stay readable, while Succeeded
    // turns false and the error is built from the status.
    auto missing = WebRequest::Get(server.Url("/missing.json"));
    ASSERT_TRUE(pollUntilDone(*missing));
    EXPECT_FALSE(missing->Succeeded());
    EXPECT_EQ(missing->StatusCode(), 404);
    EXPECT_EQ(missing->Text(), "not here");
    EXPECT_EQ(missing->Error(), "HTTP 404");
}

TEST(NetWebRequest, FollowsAMirrorOnAnotherHostAndCanBeAborted) {
    HttpServer origin, mirror;
    ASSERT_TRUE(origin.Start());
    ASSERT_TRUE(mirror.Start());
    mirror.Route("GET", "/data.json", CannedReply::Json(R"({"v":2})"));
    origin.Route("GET", "/data.json", CannedReply::Redirect(mirror.Url("/data.json")));
    auto followed = WebRequest::Get(origin.Url("/data.json"));
    ASSERT_TRUE(pollUntilDone(*followed));
    EXPECT_TRUE(followed->Succeeded()) << followed->Error();
    EXPECT_EQ(followed->Text(), R"({"v":2})");

    CannedReply slow = CannedReply::Json("{}");
    // The delay keeps the reply pending long after the abort, so the request is certainly in
    // flight.
    slow.Delay = std::chrono::seconds(30);
    origin.Route("GET", "/slow.json", slow);
    auto aborted = WebRequest::Get(origin.Url("/slow.json"));
    // The count includes the earlier /data.json request, so 2 means that /slow.json has arrived.
    // Waiting for 1 would return at once.
    ASSERT_TRUE(origin.WaitForRequests(2, std::chrono::seconds(10)));
    EXPECT_FALSE(aborted->IsDone());
    EXPECT_EQ(aborted->Text(), "");
    aborted->Abort();
    // The abort is polled to its end like any other outcome, so the error is read from a finished
    // request.
    ASSERT_TRUE(pollUntilDone(*aborted));
    EXPECT_FALSE(aborted->Succeeded());
    EXPECT_EQ(aborted->Error(), "request cancelled");
}

TEST(NetReachability, ReportsWhetherAHostAcceptsConnections) {
    HttpServer server;
    ASSERT_TRUE(server.Start());
    const auto timeout = std::chrono::seconds(2);
    EXPECT_TRUE(Reachability::IsReachable(server.BaseUrl(), timeout));
    EXPECT_TRUE(Reachability::IsReachable(server.Url("/api/config?x=1"), timeout));
    // A bare host and port without a scheme is accepted too.
    EXPECT_TRUE(Reachability::IsReachable("127.0.0.1:" + std::to_string(server.Port()), timeout));
    EXPECT_EQ(server.RequestCount(), 0u);  // connecting sends no request

    // The address is copied while the server runs, so that the same port can be probed after it
    // stops.
    std::string url = server.BaseUrl();
    server.Stop();
    EXPECT_FALSE(Reachability::IsReachable(url, timeout));
    for (const char* bad : {"", "ftp://127.0.0.1:21", "http://", "no such host!"})
        EXPECT_FALSE(Reachability::IsReachable(bad, timeout)) << bad;
}

TEST(NetHttpServer, UnscriptedRoutesAnswer404AndEveryRequestIsRecorded) {
    HttpServer server;
    ASSERT_TRUE(server.Start());
    // The "*" stands for any method, so the GET below matches.
    server.Route("*", "/any", CannedReply::Json("{}"));
    auto first = WebRequest::Get(server.Url("/nowhere?a=b%20c"));
    ASSERT_TRUE(pollUntilDone(*first));
    EXPECT_EQ(first->StatusCode(), 404);
    auto second = WebRequest::Get(server.Url("/any"));
    ASSERT_TRUE(pollUntilDone(*second));
    EXPECT_EQ(second->StatusCode(), 200);

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Path, "/nowhere");
    // The query is recorded without its question mark and with its percent escapes undecoded.
    EXPECT_EQ(requests[0].Query, "a=b%20c");
    EXPECT_EQ(requests[1].Method, "GET");
    server.ClearRequests();
    EXPECT_EQ(server.RequestCount(), 0u);
}
