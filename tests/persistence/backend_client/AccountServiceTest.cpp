/*
 * Tests the device login of the backend client and the token it returns. The fixture's tests talk
 * to a fake backend that issues tokens from chosen claims and records requests, so they can check
 * both the result and what was sent. The LoginTokenTest cases build LoginToken directly, without a
 * connection, to pin how claims, padding and expiry are read. Discovery has to come before a
 * login, and a successful login supplies the bearer for later calls. Expiry is judged against the
 * manual clock.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "engine/core/Debug.h"
#include "persistence/backend_client/Jwt.h"
#include "tests/persistence/backend_client/BackendClientFixture.h"

using namespace backend_test;
using testing_support::TestBackend;
using Nimbrel::LoginToken;
using Nimbrel::Accounts::Role;
using Nimbrel::Accounts::UserContext;

namespace {

constexpr std::int64_t Year2026 = 1'767'225'600;  // 2026-01-01 00:00 UTC, the manual clock's start

TestBackend::Claims claims(std::optional<std::string> role, std::optional<double> exp) {
    TestBackend::Claims c;
    c.Role = std::move(role);
    c.Exp = exp;
    return c;
}

}  // namespace

TEST_F(BackendClientTest, DeviceLoginInstallsTheBearerAndReadsTheClaims) {
    // Set before the login because the token's expiry is given in local time.
    clock.SetLocalOffsetSeconds(3 * 3600);
    auto c = claims("Tester", static_cast<double>(Year2026 + 3600));
    c.AccountId = "acc-42";
    c.SessionId = "sess-9";
    backend.SetClaims(c);
    backend.SetMinimalVersion(140);
    Discover();

    auto login = Await(client->AccountService().DeviceLoginAsync(DeviceModel()));
    ASSERT_TRUE(login.IsSuccessed) << login.ErrorMessage;
    EXPECT_EQ(login.StatusCode, 200);
    // A successful login does not hand back the raw reply: this text and the token's Json are both
    // empty. A failed login does return the body here.
    EXPECT_EQ(login.ResultText, "");
    EXPECT_TRUE(client->IsAuthorized());
    EXPECT_EQ(login.Value.Role, Role::Tester);
    ASSERT_TRUE(login.Value.AppInfo);
    EXPECT_EQ(login.Value.AppInfo->MinimalVersion, 140);
    const LoginToken& token = login.Value.LoginToken;
    // MakeToken gives the same text for the same claims, so the expected token can be rebuilt and
    // need not be captured.
    EXPECT_EQ(token.JwtToken, TestBackend::MakeToken(c));
    EXPECT_EQ(token.Json, "");
    EXPECT_EQ(token.AccountId, "acc-42");
    EXPECT_EQ(token.SessionId, "sess-9");
    EXPECT_EQ(token.Issuer, "brambleholt-test");
    EXPECT_EQ(token.Audience, "brambleholt");
    EXPECT_EQ(token.Role, "Tester");
    EXPECT_EQ(token.Expiration.Kind(), engine::DateTimeKind::Local);
    EXPECT_EQ(token.Expiration.Hour(), 4);  // 01:00 UTC at +03:00
    EXPECT_EQ(token.TokenFields.at("exp"), std::to_string(Year2026 + 3600));

    auto sent = backend.LastRequestTo("/api/Account/DeviceLogin");
    ASSERT_TRUE(sent);
    // The login itself goes out without a bearer; the Load call below is the first to carry the
    // new one.
    EXPECT_FALSE(sent->Header("Authorization"));
    EXPECT_EQ(sent->Body,
              R"({"DeviceId":"device-7f3a","DeviceType":"android","DeviceName":"Desktop","AdvertisingId":"ad-1",)"
              R"("BaseUtcOffset":"03:00:00","LocalZoneId":"Europe/Moscow","LocalZoneDisplayName":"Moscow",)"
              R"("AppVersion":"1.2.133"})");

    backend.SetProfile(1, "{}");
    ASSERT_TRUE(Await(client->GameService().Load()).IsSuccessed);
    EXPECT_EQ(backend.LastRequestTo("/api/Player/Load")->Header("Authorization"), "Bearer " + token.JwtToken);
}

TEST(LoginTokenTest, RoleIsTesterOnlyForTheExactClaim) {
    // The match is exact and case-sensitive. Other roles, an empty one and a missing one all end
    // up as Player, so an unknown role never gains tester rights.
    struct Case {
        std::optional<std::string> role;
        Role expected;
    } cases[] = {
        {"Player", Role::Player}, {"Tester", Role::Tester}, {"tester", Role::Player},
        {"Admin", Role::Player},  {std::nullopt, Role::Player}, {"", Role::Player},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role.value_or("<none>"));
        LoginToken token("", TestBackend::MakeToken(claims(c.role, std::nullopt)));
        EXPECT_EQ(UserContext(token, "", std::nullopt).Role, c.expected);
    }
    // The token keeps the placeholder text for a missing claim; it is UserContext that turns it
    // into the Player role.
    EXPECT_EQ(LoginToken("", TestBackend::MakeToken(claims(std::nullopt, 1))).Role, "Property not found");
    EXPECT_EQ(UserContext(LoginToken("", "not a token"), "", std::nullopt).Role, Role::Player);
}

TEST(LoginTokenTest, PayloadDecodesWhateverPaddingItNeeds) {
    // Payloads of 20 to 23 bytes leave remainders 3, 0, 2 and 3 once the padding is stripped.
    for (const char* id : {"a", "ab", "abc", "abcd"}) {
        // The fixed part is 19 bytes, so "a" makes 20. With "abc" it is 22 bytes, which encode to
        // 30 characters; 30 leaves remainder 2 by 4, so two padding signs must be put back before
        // decoding.
        std::string payload = R"({"nameid":")" + std::string(id) + R"(","x":1})";
        std::string token = TestBackend::MakeTokenWithPayload(payload);
        EXPECT_EQ(token.find('='), std::string::npos);
        EXPECT_EQ(LoginToken("", token).AccountId, id) << payload.size();
    }
    // A token of one segment is its own payload.
    std::string bare = TestBackend::MakeTokenWithPayload(R"({"nameid":"solo"})");
    // Cuts off the header up to the first dot, then everything from the next dot on, which leaves
    // the middle segment alone.
    bare = bare.substr(bare.find('.') + 1);
    bare = bare.substr(0, bare.find('.'));
    EXPECT_EQ(LoginToken("", bare).AccountId, "solo");
}

TEST(LoginTokenTest, ClaimTextsAndExpiry) {
    engine::ManualClock clock;
    clock.SetLocalOffsetSeconds(-5 * 3600);
    engine::Time::SetCurrent(&clock);
    // Claims of different JSON types are all kept as text: true becomes "True" and null becomes an
    // empty string. An exp of 0 is a real instant, not a missing one.
    LoginToken token("", TestBackend::MakeTokenWithPayload(
                             R"({"exp":0,"n":12,"f":1.5,"b":true,"z":null,"s":"t","role":"Player"})"));
    EXPECT_EQ(token.TokenFields.at("n"), "12");
    EXPECT_EQ(token.TokenFields.at("f"), "1.5");
    EXPECT_EQ(token.TokenFields.at("b"), "True");
    EXPECT_EQ(token.TokenFields.at("z"), "");
    EXPECT_EQ(token.TokenFields.at("s"), "t");
    EXPECT_EQ(token.AccountId, "Property not found");
    // 1970-01-01 00:00 UTC at -05:00.
    EXPECT_EQ(token.Expiration, *engine::DateTime::FromParts(1969, 12, 31, 19, 0, 0));

    // A missing exp and one that is not a number both give MinValue, so callers can tell them from
    // a real expiry.
    EXPECT_EQ(LoginToken("", TestBackend::MakeTokenWithPayload(R"({"role":"Player"})")).Expiration,
              engine::DateTime::MinValue());
    EXPECT_EQ(LoginToken("", TestBackend::MakeTokenWithPayload(R"({"exp":"soon"})")).Expiration,
              engine::DateTime::MinValue());
    // A number inside a string is accepted, with its fraction. 86400.5 seconds is half a second
    // past midnight UTC on 2 January 1970, which at -05:00 is 19:00:00.500 on the 1st.
    EXPECT_EQ(LoginToken("", TestBackend::MakeTokenWithPayload(R"({"exp":"86400.5"})")).Expiration.Ticks(),
              engine::DateTime::FromParts(1970, 1, 1, 19, 0, 0, 500)->Ticks());
    engine::Time::SetCurrent(nullptr);
}

TEST(LoginTokenTest, UnreadablePayloadsFallBack) {
    // Reading is all or nothing. The last payload holds a valid Tester role, but its array claim
    // makes the whole payload unreadable, so the role falls back to Player.
    for (const std::string& token : {std::string(""), std::string("a.!!!.c"),
                                    TestBackend::MakeTokenWithPayload("not json"),
                                    TestBackend::MakeTokenWithPayload("[1,2]"),
                                    TestBackend::MakeTokenWithPayload(R"({"role":"Tester","aud":["a","b"]})")}) {
        SCOPED_TRACE(token);
        LoginToken read("", token);
        EXPECT_FALSE(read.AccountId.empty());
        // "Property not found" is kept for a readable payload that lacks a claim. An unreadable
        // one gets a different text, shared by the account, session, issuer and audience, and only
        // that sharing is checked.
        EXPECT_NE(read.AccountId, "Property not found");
        EXPECT_EQ(read.SessionId, read.AccountId);
        EXPECT_EQ(read.Issuer, read.AccountId);
        EXPECT_EQ(read.Audience, read.AccountId);
        EXPECT_EQ(read.Role, "Player");
        EXPECT_EQ(read.Expiration, engine::DateTime::MinValue());
        EXPECT_TRUE(read.TokenFields.empty());
        EXPECT_EQ(read.JwtToken, token);
    }
}

TEST_F(BackendClientTest, KeptTokenIsReusedUntilItExpires) {
    backend.SetClaims(claims("Player", static_cast<double>(Year2026 + 600)));
    DiscoverAndLogIn();
    backend.SetProfile(3, "kept");
    // Stands for a token saved by an earlier run, rebuilt from the claims the backend used for the
    // login.
    LoginToken kept("", TestBackend::MakeToken(claims("Player", static_cast<double>(Year2026 + 600))));

    Nimbrel::NimbrelSettings settings;
    settings.ConfigurationUrl = backend.ConfigurationUrl();
    // A second service that never logs in itself. Passing the kept token to InitServices is enough
    // to authorize it and load the profile.
    Nimbrel::NimbrelService again(settings);
    auto resumed = Await(again.InitServices(backend.ConfigurationUrl(), kept));
    ASSERT_TRUE(resumed.IsSuccessed) << resumed.ErrorMessage;
    EXPECT_TRUE(again.IsAuthorized());
    EXPECT_EQ(Await(again.GameService().Load()).Value.RawPlayerData, "kept");

    clock.Advance(600);  // now equal to the expiry: no longer before it
    // Cleared so that the final check sees only what the late service sends. An empty list proves
    // the expired token is refused locally, before discovery.
    backend.ClearRequests();
    Nimbrel::NimbrelService late(settings);
    auto refused = Await(late.InitServices(backend.ConfigurationUrl(), kept));
    EXPECT_FALSE(refused.IsSuccessed);
    EXPECT_EQ(refused.StatusCode, 401);
    EXPECT_EQ(refused.ErrorMessage, "Deprecated authorization token");
    EXPECT_FALSE(late.IsInitialized());
    EXPECT_FALSE(late.IsAuthorized());
    EXPECT_TRUE(backend.Requests().empty());
}

TEST_F(BackendClientTest, FailedLoginKeepsTheEarlierBearer) {
    DiscoverAndLogIn();
    TestBackend::Switch broken;
    broken.Status = 500;
    broken.Body = "login is down";
    backend.SetSwitch("/api/Account/DeviceLogin", broken);
    auto login = Await(client->AccountService().DeviceLoginAsync(DeviceModel()));
    EXPECT_FALSE(login.IsSuccessed);
    EXPECT_EQ(login.StatusCode, 500);
    EXPECT_EQ(login.ErrorMessage, "login is down");
    EXPECT_EQ(login.ResultText, "login is down");
    EXPECT_EQ(login.Value.Role, Role::Player);
    // The failed result holds default values only, while the client keeps the bearer from the
    // first login, as the Load below shows.
    EXPECT_FALSE(login.Value.AppInfo);
    EXPECT_TRUE(client->IsAuthorized());
    backend.SetProfile(1, "{}");
    EXPECT_TRUE(Await(client->GameService().Load()).IsSuccessed);
}

TEST_F(BackendClientTest, LoginReplyWithoutATokenIsNotALogin) {
    Discover();
    // An empty body, an object without a token, and an empty token next to valid AppInfo. Each
    // arrives with HTTP status 200, yet the result reports 504 and the client stays unauthorized.
    for (const char* body : {"", "{}", R"({"Token":"","AppInfo":{"MinimalVersion":1}})"}) {
        SCOPED_TRACE(body);
        TestBackend::Switch empty;
        empty.Status = 200;
        empty.Body = body;
        backend.SetSwitch("/api/Account/DeviceLogin", empty);
        auto login = Await(client->AccountService().DeviceLoginAsync(DeviceModel()));
        EXPECT_FALSE(login.IsSuccessed);
        EXPECT_EQ(login.StatusCode, 504);
        EXPECT_FALSE(client->IsAuthorized());
    }
}

TEST_F(BackendClientTest, TheLogNeverHoldsTheTokenOrTheDeviceId) {
    // Log lines may arrive from a thread other than the test's, so both the listener and the final
    // loop take the lock.
    std::mutex linesMutex;
    std::vector<std::string> lines;
    int listener = engine::Debug::AddListener([&](engine::LogLevel, const std::string& line) {
        std::lock_guard lock(linesMutex);
        lines.push_back(line);
    });
    DiscoverAndLogIn();
    // The failing login is included because error paths write log lines of their own.
    TestBackend::Switch broken;
    broken.Status = 500;
    backend.SetSwitch("/api/Account/DeviceLogin", broken);
    Await(client->AccountService().DeviceLoginAsync(DeviceModel()));
    // The listener refers to local variables, so it has to be removed before they go out of scope.
    engine::Debug::RemoveListener(listener);

    // This test sets no claims, so the token to search for is built from the default ones.
    std::string token = TestBackend::MakeToken(TestBackend::Claims{});
    std::lock_guard lock(linesMutex);
    // Without this, a log that recorded nothing would pass the loop below unchecked.
    EXPECT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        // Looks for the first 20 characters of the payload as well, which catches a token logged
        // only in part.
        EXPECT_EQ(line.find(token.substr(token.find('.') + 1, 20)), std::string::npos) << line;
        EXPECT_EQ(line.find("device-7f3a"), std::string::npos) << line;
    }
}
