/*
 * Tests the HTTP client against a real local server that answers with prepared replies and records
 * what it receives. A test sets up routes, sends a request, then checks both the response the
 * client returned and the request the server saw. The server counts requests from the start of a
 * test, so several checks depend on the exact number sent so far. The cancellation test uses a
 * second thread, and the asynchronous one needs the test's own thread to drain the main-thread
 * queue.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Threads.h"
#include "engine/crypto/Gzip.h"
#include "engine/net/HttpClient.h"
#include "fixtures/HttpServer.h"
#include "fixtures/PumpUntil.h"

using namespace engine;
using testing_support::CannedReply;
using testing_support::CapturedRequest;
using testing_support::HttpServer;

namespace {

// gtest makes a new fixture for each test, so routes and recorded requests don't carry over. If
// the server can't start, the ASSERT in SetUp keeps the test body from running.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    HttpServer server;
};

// Gives the bytes 0 to 255 in order, including the null, carriage return and line feed that text
// handling tends to damage.
std::string allByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

}  // namespace

TEST_F(HttpClientTest, GetReturnsJsonBodyAndHeadersWithTheDefaultsSent) {
    CannedReply reply = CannedReply::Json(R"({"LoginService":"http://x"})");
    reply.Headers.emplace_back("X-Profile-Version", "7");
    // The route is registered without a query; the request below adds "?lang=en", which the server
    // records apart from the path.
    server.Route("GET", "/config", reply);

    HttpClient client;
    client.SetDefaultHeader("X-Game", "brambleholt");
    HttpResponse response = client.Send(HttpRequest::Get(server.Url("/config?lang=en")));

    EXPECT_TRUE(response.Success) << response.ErrorMessage;
    EXPECT_EQ(response.StatusCode, 200);
    EXPECT_EQ(response.Error, HttpError::None);
    EXPECT_EQ(response.Body, R"({"LoginService":"http://x"})");
    // The lookups use a different case from the header as it was sent, because HTTP header names
    // ignore case.
    EXPECT_EQ(response.Headers.Get("x-profile-version"), "7");
    EXPECT_EQ(response.Headers.Get("CONTENT-TYPE"), "application/json");
    EXPECT_FALSE(response.Headers.Has("X-Missing"));

    auto sent = server.LastRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->Path, "/config");
    EXPECT_EQ(sent->Query, "lang=en");
    EXPECT_EQ(sent->Header("X-Game"), "brambleholt");
    // The test never set this header: the client offers by itself the encodings it can decode.
    EXPECT_EQ(sent->Header("Accept-Encoding"), "gzip, deflate");
    EXPECT_FALSE(sent->HasHeader("Authorization"));
}

// A call to a host already talked to goes over the open connection: no new
// handshake per backend call. Another client keeps its own connections.
TEST_F(HttpClientTest, RequestsToTheSameHostReuseTheConnection) {
    server.Route("GET", "/a", CannedReply::Json("{}"));
    HttpClient client;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(client.Send(HttpRequest::Get(server.Url("/a"))).Success);
    HttpClient other;
    ASSERT_TRUE(other.Send(HttpRequest::Get(server.Url("/a"))).Success);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // RemotePort is the client's end of the connection, so equal ports mean the same connection
    // was used again. The check against 0 makes sure the port was recorded at all, since equal
    // zeros would prove nothing.
    EXPECT_NE(requests[0].RemotePort, 0);
    EXPECT_EQ(requests[1].RemotePort, requests[0].RemotePort);
    EXPECT_EQ(requests[2].RemotePort, requests[0].RemotePort);
    // The first client is still in scope at this point, and the second must open a connection of
    // its own and not share the first one's.
    EXPECT_NE(requests[3].RemotePort, requests[0].RemotePort);
}

TEST_F(HttpClientTest, ErrorStatusesAreFailuresThatKeepTheBody) {
    struct Case { int status; std::string body; };
    for (const Case& c : {Case{401, "token expired"}, Case{404, ""}, Case{500, R"({"error":"boom"})"}, Case{503, "busy"}}) {
        // Registering the same method and path again must replace the earlier reply, as each round
        // of the loop needs its own status and body.
        server.Route("GET", "/e", CannedReply::Json(c.body, c.status));
        // The client is a temporary that is gone after this line, so the response has to own its
        // body and headers.
        HttpResponse response = HttpClient().Send(HttpRequest::Get(server.Url("/e")));
        EXPECT_FALSE(response.Success) << c.status;
        EXPECT_EQ(response.StatusCode, c.status);
        // An error status is told apart from a failed transfer: Error says Status, and the code
        // and body are still there for the caller to read.
        EXPECT_EQ(response.Error, HttpError::Status);
        EXPECT_EQ(response.ErrorMessage, "HTTP " + std::to_string(c.status));
        EXPECT_EQ(response.Body, c.body);
    }
    // A 201 with an empty body shows that success covers more than 200 and doesn't depend on
    // content.
    server.Route("POST", "/created", CannedReply::Json("", 201));
    HttpResponse created = HttpClient().Send(HttpRequest::PostJson(server.Url("/created"), "[]"));
    EXPECT_TRUE(created.Success);
    EXPECT_EQ(created.StatusCode, 201);
}

TEST_F(HttpClientTest, PostJsonCarriesBodyAndBearerUnlessTheRequestOptsOut) {
    server.Route("POST", "/api/SendEvents", CannedReply::Json("{}"));
    HttpClient client;
    client.SetBearerToken("abc.def.ghi");
    EXPECT_TRUE(client.HasBearerToken());

    // The name holds a character outside ASCII, so the comparison below also shows that the body
    // arrives as the same bytes.
    std::string json = R"([{"Name":"Zoë","Value":1}])";
    EXPECT_TRUE(client.Send(HttpRequest::PostJson(server.Url("/api/SendEvents"), json)).Success);
    auto sent = server.LastRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->Method, "POST");
    EXPECT_EQ(sent->Body, json);
    EXPECT_EQ(sent->Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(sent->Header("Authorization"), "Bearer abc.def.ghi");
    // With an Expect header the client would wait for the server's go-ahead before sending the
    // body.
    EXPECT_FALSE(sent->HasHeader("Expect"));

    HttpRequest anonymous = HttpRequest::PostJson(server.Url("/api/SendEvents"), "{}");
    // The opt-out belongs to this one request; the client still holds its token afterwards, which
    // is why it is cleared separately below.
    anonymous.SendBearer = false;
    // The response is ignored here and in the next sends, because what counts is the request the
    // server recorded.
    client.Send(anonymous);
    EXPECT_FALSE(server.LastRequest()->HasHeader("Authorization"));

    client.ClearBearerToken();
    client.Send(HttpRequest::PostJson(server.Url("/api/SendEvents"), "{}"));
    EXPECT_FALSE(server.LastRequest()->HasHeader("Authorization"));

    // An empty POST gets no made-up form content type.
    HttpRequest empty;
    empty.Method = HttpMethod::Post;
    empty.Url = server.Url("/api/SendEvents");
    client.Send(empty);
    EXPECT_FALSE(server.LastRequest()->HasHeader("Content-Type"));
}

TEST_F(HttpClientTest, ShortTimeoutGivesUpOnADelayedRoute) {
    CannedReply slow = CannedReply::Json("{}");
    // The delay is far longer than the 200 ms limits used below, so a reply can't arrive in time.
    slow.Delay = std::chrono::seconds(5);
    server.Route("GET", "/slow", slow);

    HttpRequest request = HttpRequest::Get(server.Url("/slow"));
    request.Timeout = std::chrono::milliseconds(200);
    HttpResponse response = HttpClient().Send(request);
    EXPECT_FALSE(response.Success);
    EXPECT_EQ(response.Error, HttpError::Timeout) << response.ErrorMessage;
    // No status line came back before the limit, so there is no code to report.
    EXPECT_EQ(response.StatusCode, 0);
    EXPECT_FALSE(response.ErrorMessage.empty());

    HttpClientOptions options;
    // The same limit is now set on the client, and the request has none of its own.
    options.Timeout = std::chrono::milliseconds(200);
    EXPECT_EQ(HttpClient(options).Send(HttpRequest::Get(server.Url("/slow"))).Error, HttpError::Timeout);
    EXPECT_EQ(HttpClientOptions().Timeout, std::chrono::seconds(100));
}

TEST_F(HttpClientTest, CancellationAbortsATransferInFlight) {
    CannedReply slow = CannedReply::Json("{}");
    // Thirty seconds is long enough that an early return must come from the cancel and not from
    // the reply.
    slow.Delay = std::chrono::seconds(30);
    server.Route("GET", "/slow", slow);
    HttpClient client;

    auto token = std::make_shared<CancellationToken>();
    HttpRequest request = HttpRequest::Get(server.Url("/slow"));
    request.Cancellation = token;
    std::thread canceller([&] {
        // The cancel waits until the server has seen the request, so it hits a transfer that is
        // really under way. The ten-second bound lets this thread finish, and the join below
        // return, even if no request arrives.
        if (server.WaitForRequests(1, std::chrono::seconds(10))) token->Cancel();
    });
    HttpResponse response = client.Send(request);
    // The join comes before the checks; a std::thread destroyed while still joinable ends the
    // whole program.
    canceller.join();
    EXPECT_EQ(response.Error, HttpError::Cancelled) << response.ErrorMessage;
    EXPECT_FALSE(response.Success);

    // CancelAll reaches transfers that carry no token of their own.
    std::thread cancelAll([&] {
        // This waits for two requests because the server's count still includes the cancelled one
        // above.
        if (server.WaitForRequests(2, std::chrono::seconds(10))) client.CancelAll();
    });
    EXPECT_EQ(client.Send(HttpRequest::Get(server.Url("/slow"))).Error, HttpError::Cancelled);
    cancelAll.join();

    // ...and only those started before it.
    server.Route("GET", "/fast", CannedReply::Json("{}"));
    EXPECT_TRUE(client.Send(HttpRequest::Get(server.Url("/fast"))).Success);
}

TEST_F(HttpClientTest, SameOriginRedirectsKeepTheBearerAndSwitchPostToGet) {
    // The statuses differ on purpose: 303 turns the POST into a GET without a body, while 307 must
    // repeat the same method and body.
    server.Route("GET", "/old", CannedReply::Redirect("/new?x=1", 301));
    server.Route("GET", "/new", CannedReply::Json(R"({"ok":true})"));
    server.Route("POST", "/submit", CannedReply::Redirect("/new", 303));
    server.Route("POST", "/keep", CannedReply::Redirect("/target", 307));
    server.Route("POST", "/target", CannedReply::Json("{}"));
    HttpClient client;
    client.SetBearerToken("secret-token");

    HttpResponse response = client.Send(HttpRequest::Get(server.Url("/old")));
    EXPECT_TRUE(response.Success) << response.ErrorMessage;
    EXPECT_EQ(response.Body, R"({"ok":true})");
    EXPECT_EQ(response.Redirects, 1);
    // The Location was relative, so the final address shows that it was resolved against the
    // server's address with its query kept.
    EXPECT_EQ(response.FinalUrl, server.Url("/new?x=1"));
    // The bearer is still sent after the redirect because host and port did not change.
    EXPECT_EQ(server.LastRequest()->Header("Authorization"), "Bearer secret-token");

    EXPECT_TRUE(client.Send(HttpRequest::PostJson(server.Url("/submit"), "{}")).Success);
    EXPECT_EQ(server.LastRequest()->Method, "GET");
    EXPECT_EQ(server.LastRequest()->Body, "");

    EXPECT_TRUE(client.Send(HttpRequest::PostJson(server.Url("/keep"), R"({"a":1})")).Success);
    EXPECT_EQ(server.LastRequest()->Method, "POST");
    EXPECT_EQ(server.LastRequest()->Body, R"({"a":1})");

    // This route points to itself, so the chain can end only when the client gives up. The
    // response then reports a redirect error with the 302 of the last reply.
    server.Route("GET", "/loop", CannedReply::Redirect("/loop"));
    HttpResponse loop = client.Send(HttpRequest::Get(server.Url("/loop")));
    EXPECT_EQ(loop.Error, HttpError::Redirect);
    EXPECT_EQ(loop.StatusCode, 302);
}

TEST_F(HttpClientTest, RedirectToAnotherOriginNeverCarriesCredentials) {
    HttpServer other;
    ASSERT_TRUE(other.Start());
    other.Route("GET", "/land", CannedReply::Json(R"({"landed":true})"));
    // Another port is another origin, and so is another name for the same machine.
    server.Route("GET", "/to-port", CannedReply::Redirect(other.Url("/land")));
    // The port is this server's own, so the name is the difference that makes it another origin.
    server.Route("GET", "/to-name", CannedReply::Redirect("http://localhost:" + std::to_string(server.Port()) + "/land"));
    server.Route("GET", "/land", CannedReply::Json(R"({"landed":true})"));

    HttpClient strict;  // the default: same origin only
    strict.SetBearerToken("secret-token");
    for (const char* path : {"/to-port", "/to-name"}) {
        HttpResponse refused = strict.Send(HttpRequest::Get(server.Url(path)));
        EXPECT_FALSE(refused.Success) << path;
        EXPECT_EQ(refused.Error, HttpError::Redirect) << path;
        EXPECT_EQ(refused.StatusCode, 302);
        // The message has to say why the redirect was refused, but must not repeat the token,
        // since error texts often end up in logs.
        EXPECT_NE(refused.ErrorMessage.find("another origin"), std::string::npos) << refused.ErrorMessage;
        EXPECT_EQ(refused.ErrorMessage.find("secret-token"), std::string::npos);
    }
    // The other server saw nothing, and this one saw just the two redirecting requests. The
    // refusal therefore comes before the target is contacted.
    EXPECT_EQ(other.RequestCount(), 0u);
    EXPECT_EQ(server.RequestCount(), 2u);

    HttpClientOptions options;
    options.Redirects = RedirectPolicy::CrossOriginWithoutCredentials;
    HttpClient lenient(options);
    lenient.SetBearerToken("secret-token");
    // Credentials now come from three places: the client's token, a default Cookie header and an
    // Authorization header on the request. None of them may reach the other server.
    lenient.SetDefaultHeader("Cookie", "session=1");
    HttpRequest request = HttpRequest::Get(server.Url("/to-port"));
    request.Headers.Add("Authorization", "Basic c2VjcmV0");
    HttpResponse followed = lenient.Send(request);
    EXPECT_TRUE(followed.Success) << followed.ErrorMessage;
    EXPECT_EQ(followed.Body, R"({"landed":true})");
    ASSERT_EQ(other.RequestCount(), 1u);
    auto landed = other.LastRequest();
    EXPECT_FALSE(landed->HasHeader("Authorization"));
    EXPECT_FALSE(landed->HasHeader("Cookie"));
    // The request's own Authorization header wins over the client's bearer token on the first hop.
    EXPECT_EQ(server.LastRequest()->Header("Authorization"), "Basic c2VjcmV0");  // the first hop had it

    // Coming back to the first origin later in the chain does not restore them.
    other.Route("GET", "/back", CannedReply::Redirect(server.Url("/land")));
    server.Route("GET", "/away", CannedReply::Redirect(other.Url("/back")));
    // The chain runs from /away here to /back on the other server and then to /land here. The last
    // hop is on the starting origin again, but once dropped the credentials stay dropped.
    EXPECT_TRUE(lenient.Send(HttpRequest::Get(server.Url("/away"))).Success);
    EXPECT_EQ(server.LastRequest()->Path, "/land");
    EXPECT_FALSE(server.LastRequest()->HasHeader("Authorization"));

    // Redirects to other schemes are refused under every policy.
    server.Route("GET", "/to-file", CannedReply::Redirect("file:///etc/passwd"));
    // This client follows redirects to other origins, so the refusal is due to the file scheme.
    EXPECT_EQ(lenient.Send(HttpRequest::Get(server.Url("/to-file"))).Error, HttpError::Redirect);

    HttpClientOptions none;
    // With redirects off, the 302 comes back as an unsuccessful response, and the caller can read
    // Location and decide for itself.
    none.Redirects = RedirectPolicy::None;
    HttpResponse raw = HttpClient(none).Send(HttpRequest::Get(server.Url("/to-port")));
    EXPECT_FALSE(raw.Success);
    EXPECT_EQ(raw.StatusCode, 302);
    EXPECT_EQ(raw.Headers.Get("Location"), other.Url("/land"));
}

TEST_F(HttpClientTest, GzipAnswersAreDecodedUnlessTheCallerWantsTheRawBytes) {
    std::string text;
    // The rows are long and repetitive, so the packed body differs clearly from the text and must
    // be unpacked to match it.
    for (int i = 0; i < 2000; ++i) text += R"({"row":)" + std::to_string(i) + "},";
    CannedReply packed = CannedReply::Json(text);
    packed.Gzip = true;
    packed.Headers.emplace_back("X-Profile-Version", "3");
    server.Route("GET", "/api/Player/Load", packed);

    HttpResponse decoded = HttpClient().Send(HttpRequest::Get(server.Url("/api/Player/Load")));
    ASSERT_TRUE(decoded.Success) << decoded.ErrorMessage;
    EXPECT_EQ(decoded.Body, text);
    // The header still says gzip although the body is already plain. A caller that unpacked by the
    // header would do it twice, so ContentDecoded is the value to check.
    EXPECT_EQ(decoded.Headers.Get("Content-Encoding"), "gzip");
    EXPECT_TRUE(decoded.ContentDecoded);
    EXPECT_EQ(decoded.Headers.Get("X-Profile-Version"), "3");

    HttpClientOptions options;
    // With decoding off, the client leaves Accept-Encoding to the caller, so it is set as a
    // default header here. The body then arrives packed and is unpacked by hand to show that it is
    // whole.
    options.DecodeCompressed = false;
    HttpClient rawClient(options);
    rawClient.SetDefaultHeader("Accept-Encoding", "gzip");
    HttpResponse raw = rawClient.Send(HttpRequest::Get(server.Url("/api/Player/Load")));
    ASSERT_TRUE(raw.Success);
    EXPECT_NE(raw.Body, text);
    EXPECT_FALSE(raw.ContentDecoded);
    auto unpacked = Gzip::Decompress(AsBytes(raw.Body));
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(ToText(*unpacked), text);

    // With decoding on, the client owns Accept-Encoding: nothing it cannot decode is offered.
    HttpClient decoding;
    decoding.SetDefaultHeader("Accept-Encoding", "gzip, deflate, br");
    decoding.Send(HttpRequest::Get(server.Url("/api/Player/Load")));
    // "br" is gone: the client replaced the caller's list with the two encodings it can decode
    // itself.
    EXPECT_EQ(server.LastRequest()->Header("Accept-Encoding"), "gzip, deflate");
}

TEST_F(HttpClientTest, MultipartUploadArrivesByteExactInOrder) {
    server.Route("POST", "/api/Player/Save", CannedReply::Json(""));
    // The payload is built to upset a multipart reader: it holds every byte value, a run of nulls,
    // and an ending that looks like the start of a boundary line. Nothing in it may be cut or
    // taken for the end of the part.
    std::string payload = allByteValues() + std::string(3, '\0') + "\r\n--tail";
    auto gz = Gzip::Compress(AsBytes(std::string(100000, 'q') + allByteValues()));
    ASSERT_TRUE(gz);
    std::string gzipBytes = ToText(*gz);

    MultipartForm form;
    form.AddText("version", "1")
        .AddFile("profileSave", "profileSave", gzipBytes)
        .AddFile("blob", "blob.bin", payload, "application/octet-stream");
    // No content type is given for the gzip part, and the checks below expect it to arrive without
    // one, while the text part gets a default.
    HttpClient client;
    client.SetBearerToken("t");
    HttpResponse response = client.Send(HttpRequest::PostForm(server.Url("/api/Player/Save"), form));
    ASSERT_TRUE(response.Success) << response.ErrorMessage;

    auto sent = server.LastRequest();
    ASSERT_TRUE(sent);
    EXPECT_NE(sent->Header("Content-Type")->find("multipart/form-data; boundary="), std::string::npos);
    EXPECT_EQ(sent->Header("Authorization"), "Bearer t");
    ASSERT_EQ(sent->Parts.size(), 3u);
    EXPECT_EQ(sent->Parts[0].Name, "version");
    EXPECT_EQ(sent->Parts[0].Data, "1");
    EXPECT_EQ(sent->Parts[0].FileName, "");
    EXPECT_EQ(sent->Parts[0].ContentType, "text/plain; charset=utf-8");
    EXPECT_EQ(sent->Parts[1].Name, "profileSave");
    EXPECT_EQ(sent->Parts[1].FileName, "profileSave");
    EXPECT_EQ(sent->Parts[1].ContentType, "");
    // Comparing inside EXPECT_TRUE keeps thousands of binary bytes out of the log on failure; the
    // size is printed instead.
    EXPECT_TRUE(sent->Parts[1].Data == gzipBytes) << "gzip part differs (" << sent->Parts[1].Data.size() << " bytes)";
    EXPECT_EQ(sent->Parts[2].FileName, "blob.bin");
    EXPECT_EQ(sent->Parts[2].ContentType, "application/octet-stream");
    EXPECT_TRUE(sent->Parts[2].Data == payload);
}

TEST_F(HttpClientTest, SendAsyncDeliversOnTheMainThread) {
    // The callback runs through the main-thread queue, so this thread has to be named as the main
    // one before the request goes out.
    MainThread::BindToCurrentThread();
    server.Route("GET", "/async", CannedReply::Json(R"({"n":1})"));
    HttpClient client;
    std::optional<HttpResponse> delivered;
    std::thread::id deliveredOn;
    // The callback writes to locals by reference, so they must live until it has run. It needs no
    // lock because it runs on this same thread while the queue is drained.
    client.SendAsync(HttpRequest::Get(server.Url("/async")), [&](HttpResponse response) {
        deliveredOn = std::this_thread::get_id();
        delivered = std::move(response);
    });
    // The queue has to be drained while waiting. A plain blocking wait would never see the result,
    // since this thread is the one that runs the callback.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return delivered.has_value(); }, [] { MainThread::Drain(); }));
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_TRUE(delivered->Success);
    EXPECT_EQ(delivered->Body, R"({"n":1})");
}

TEST_F(HttpClientTest, BadInputIsRefusedBeforeAnythingIsSent) {
    HttpClient client;
    // The addresses are, in turn, empty, a path alone, an unsupported scheme, a host without a
    // scheme, and a scheme without a host.
    for (const std::string& url : {std::string(), std::string("/api/Player/Load"), std::string("ftp://127.0.0.1/x"),
                                   std::string("127.0.0.1:1/x"), std::string("http://")}) {
        HttpResponse response = client.Send(HttpRequest::Get(url));
        EXPECT_EQ(response.Error, HttpError::InvalidRequest) << url;
        EXPECT_FALSE(response.ErrorMessage.empty());
    }
    HttpRequest injected = HttpRequest::Get(server.Url("/x"));
    // The line break would end this header and begin a second one, so a value from outside could
    // add an Authorization header. The whole request is refused, not just the header.
    injected.Headers.Add("X-Note", "a\r\nAuthorization: Bearer stolen");
    EXPECT_EQ(client.Send(injected).Error, HttpError::InvalidRequest);
    HttpRequest badName = HttpRequest::Get(server.Url("/x"));
    // A space is not allowed in an HTTP header name.
    badName.Headers.Add("Bad Name", "v");
    EXPECT_EQ(client.Send(badName).Error, HttpError::InvalidRequest);
    // These two requests had a valid address on the running server, so a count of zero shows they
    // were refused before any traffic.
    EXPECT_EQ(server.RequestCount(), 0u);

    client.SetBearerToken("abc\r\nX-Evil: 1");
    // A token with a line break is not stored, so later requests go out without a bearer and not
    // with a broken header.
    EXPECT_FALSE(client.HasBearerToken());
}

TEST_F(HttpClientTest, UnreachableHostAndOversizedAnswersFailCleanly) {
    // Starting a server and stopping it gives an address that was valid a moment ago and now has
    // no listener, which avoids guessing at a free port.
    HttpServer gone;
    ASSERT_TRUE(gone.Start());
    std::string deadUrl = gone.Url("/x");
    gone.Stop();
    HttpResponse refused = HttpClient().Send(HttpRequest::Get(deadUrl));
    EXPECT_EQ(refused.Error, HttpError::Connect) << refused.ErrorMessage;
    EXPECT_FALSE(refused.ErrorMessage.empty());

    // The reply is 200000 bytes against a limit of 100000. The response must report the error and
    // hold no partial body that a caller could take for the full answer.
    server.Route("GET", "/big", CannedReply::Text(std::string(200000, 'b')));
    HttpClientOptions options;
    options.MaxResponseBytes = 100000;
    HttpResponse big = HttpClient(options).Send(HttpRequest::Get(server.Url("/big")));
    EXPECT_EQ(big.Error, HttpError::TooLarge);
    EXPECT_TRUE(big.Body.empty());
}
