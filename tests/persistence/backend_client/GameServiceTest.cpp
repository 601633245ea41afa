/*
 * Follows a player profile from the game client to the backend and back. Saving packs the text
 * with gzip and uploads it with a version number as a two-part form; loading unpacks the bytes and
 * takes the version from a response header. The tests change what the backend holds or answers
 * through SetProfile and SetSwitch, then check the result object. A download that cannot be used
 * must come back as a failure with an empty profile. The server time call is checked in the same
 * way.
 */
#include <gtest/gtest.h>

#include "engine/crypto/Gzip.h"
#include "engine/reflect/TypeInfo.h"
#include "persistence/backend_client/PlayerDataContextExtension.h"
#include "tests/persistence/backend_client/BackendClientFixture.h"

using namespace backend_test;
using testing_support::TestBackend;

namespace {

// The name holds two-byte and three-byte UTF-8 sequences, so a step that changed the encoding or
// counted characters instead of bytes would show up in the comparisons.
const std::string Profile = "{\"Name\":\"Brambleholt \xC3\xA9\xC3\xA0 \xE2\x9C\x93\",\"Coins\":12}";

// Compresses with the engine's own Gzip, so the upload test can compare bytes. That comparison
// needs the client to produce the same output for the same input.
std::string gzip(const std::string& text) { return engine::ToText(*engine::Gzip::Compress(engine::AsBytes(text))); }

// A small record for the typed Save and Deserialize calls. Describe lists the members by JSON
// name, and the expected text has them in the same order.
struct SavedProfile {
    std::string Name;
    std::int32_t Coins = 0;
    static void Describe(engine::reflect::TypeBuilder<SavedProfile>& type) {
        type.Field("Name", &SavedProfile::Name).Field("Coins", &SavedProfile::Coins);
    }
};

}  // namespace

TEST_F(BackendClientTest, ProfileRecordsGoThroughTheContextAsJson) {
    using Nimbrel::Game::PlayerDataContextExtension;
    DiscoverAndLogIn();
    SavedProfile profile{"Brambleholt", 12};
    auto saved = Await(client->GameService().Save(1, profile));
    ASSERT_TRUE(saved.IsSuccessed) << saved.ErrorMessage;
    EXPECT_EQ(backend.Profile().Text, R"({"Name":"Brambleholt","Coins":12})");

    auto loaded = Await(client->GameService().Load());
    auto back = PlayerDataContextExtension::Deserialize<SavedProfile>(loaded.Value);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, "Brambleholt");
    EXPECT_EQ(back->Coins, 12);

    // Text that is not JSON, an array in place of an object, and a string where Coins needs an
    // integer each give an empty result instead of a half-filled record.
    for (const char* unreadable : {"not json", "[1]", R"({"Coins":"many"})"})
        EXPECT_FALSE(PlayerDataContextExtension::Deserialize<SavedProfile>({1, unreadable})) << unreadable;
}

TEST_F(BackendClientTest, SaveUploadsAMultipartFormWithTheGzipByteExact) {
    DiscoverAndLogIn();
    auto saved = Await(client->GameService().SaveRaw(1, Profile));
    ASSERT_TRUE(saved.IsSuccessed) << saved.ErrorMessage;

    auto sent = backend.LastRequestTo("/api/Player/Save");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->Method, "POST");
    EXPECT_TRUE(sent->Header("Content-Type").value_or("").starts_with("multipart/form-data; boundary="));
    EXPECT_TRUE(sent->Header("Authorization").value_or("").starts_with("Bearer "));
    // The form holds exactly two parts in a fixed order: the version as decimal text with no file
    // name, then the compressed profile sent as a file.
    ASSERT_EQ(sent->Parts.size(), 2u);
    EXPECT_EQ(sent->Parts[0].Name, "version");
    EXPECT_EQ(sent->Parts[0].Data, "1");
    EXPECT_EQ(sent->Parts[0].FileName, "");
    EXPECT_EQ(sent->Parts[0].ContentType, "text/plain; charset=utf-8");
    EXPECT_EQ(sent->Parts[1].Name, "profileSave");
    EXPECT_EQ(sent->Parts[1].FileName, "profileSave");
    EXPECT_EQ(sent->Parts[1].Data, gzip(Profile));

    // The backend's copy is the unpacked text, which shows that the uploaded bytes form a readable
    // gzip stream.
    auto stored = backend.Profile();
    EXPECT_EQ(stored.Version, 1u);
    EXPECT_EQ(stored.Text, Profile);
}

TEST_F(BackendClientTest, SaveAndSaveRawPutTheSamePartsOnTheWire) {
    DiscoverAndLogIn();
    ASSERT_TRUE(Await(client->GameService().SaveRaw(9, Profile)).IsSuccessed);
    Nimbrel::Game::PlayerDataContext context{9, Profile};
    ASSERT_TRUE(Await(client->GameService().Save(context)).IsSuccessed);
    auto both = backend.RequestsTo("/api/Player/Save");
    ASSERT_EQ(both.size(), 2u);
    ASSERT_EQ(both[0].Parts.size(), both[1].Parts.size());
    // Parts are compared one by one and not as raw bodies, because the boundary text between them
    // may differ from one request to the next.
    for (std::size_t i = 0; i < both[0].Parts.size(); ++i) {
        EXPECT_EQ(both[0].Parts[i].Name, both[1].Parts[i].Name);
        EXPECT_EQ(both[0].Parts[i].Data, both[1].Parts[i].Data);
        EXPECT_EQ(both[0].Parts[i].ContentType, both[1].Parts[i].ContentType);
    }
}

TEST_F(BackendClientTest, ProfileRoundTripsUnchangedWhateverItHolds) {
    DiscoverAndLogIn();
    // The explicit length 3 keeps the zero byte inside the last text; without it the string would
    // end after the x. The empty profile must also load as a success and not be taken for a
    // missing one.
    for (const std::string& text : {Profile, std::string(), std::string("x\0y", 3)}) {
        ASSERT_TRUE(Await(client->GameService().SaveRaw(5, text)).IsSuccessed);
        auto loaded = Await(client->GameService().Load());
        ASSERT_TRUE(loaded.IsSuccessed) << loaded.ErrorMessage;
        EXPECT_EQ(loaded.Value.RawPlayerData, text);
        EXPECT_EQ(loaded.Value.PlayerDataVersion, 5u);
        EXPECT_EQ(loaded.ErrorMessage, "");
        // The profile is returned only in Value; ResultText stays empty even on success.
        EXPECT_EQ(loaded.ResultText, "");
    }
}

TEST_F(BackendClientTest, LoadReadsTheVersionHeaderAndFailsWithoutIt) {
    DiscoverAndLogIn();
    backend.SetProfile(7, "abc");
    auto loaded = Await(client->GameService().Load());
    ASSERT_TRUE(loaded.IsSuccessed) << loaded.ErrorMessage;
    EXPECT_EQ(loaded.Value.PlayerDataVersion, 7u);
    EXPECT_EQ(loaded.Value.RawPlayerData, "abc");

    // Sent as a content encoding over the plain text: unpacked once, not twice.
    backend.SetProfileAsContentEncoding(true);
    loaded = Await(client->GameService().Load());
    ASSERT_TRUE(loaded.IsSuccessed) << loaded.ErrorMessage;
    EXPECT_EQ(loaded.Value.RawPlayerData, "abc");
    backend.SetProfileAsContentEncoding(false);

    // The profile itself is still served, but without a version the load fails with the client's
    // own 504 and the text is withheld.
    backend.SetProfileVersionHeader(false);
    loaded = Await(client->GameService().Load());
    EXPECT_FALSE(loaded.IsSuccessed);
    EXPECT_EQ(loaded.StatusCode, 504);
    EXPECT_EQ(loaded.ErrorMessage, "Server can't get profile version");
    EXPECT_EQ(loaded.Value.RawPlayerData, "");
}

TEST_F(BackendClientTest, MalformedOrRefusedDownloadsAreReportedAndCarryNoProfile) {
    DiscoverAndLogIn();
    // The first four rows answer 200 with something unusable, which the client reports as 504 with
    // a message. The last two are refusals by the server: their status is kept, but their body
    // text reaches neither ErrorMessage nor ResultText. The version 4294967296 is 2 to the power
    // 32, one more than a 32-bit unsigned number can hold. A gzip header takes at least 10 bytes,
    // so a cut at 12 leaves almost no compressed data.
    struct Case {
        const char* label;
        int status;
        std::string body;
        const char* version;
        int expectedStatus;
        bool messageExpected;
    } cases[] = {
        {"not gzip", 200, "plain text", "1", 504, true},
        {"truncated gzip", 200, gzip(Profile).substr(0, 12), "1", 504, true},
        {"version not a number", 200, gzip("abc"), "seven", 504, true},
        {"version out of range", 200, gzip("abc"), "4294967296", 504, true},
        {"refused", 404, "no such profile", "1", 404, false},
        {"server error", 500, "boom", "1", 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TestBackend::Switch answer;
        answer.Status = c.status;
        answer.Body = c.body;
        answer.ContentType = "application/octet-stream";
        answer.Headers.emplace_back("X-Profile-Version", c.version);
        backend.SetSwitch("/api/Player/Load", answer);
        auto loaded = Await(client->GameService().Load());
        EXPECT_FALSE(loaded.IsSuccessed);
        EXPECT_EQ(loaded.StatusCode, c.expectedStatus);
        // A false messageExpected demands an empty message; it does not merely allow one.
        EXPECT_EQ(!loaded.ErrorMessage.empty(), c.messageExpected) << loaded.ErrorMessage;
        EXPECT_EQ(loaded.ResultText, "");
        EXPECT_EQ(loaded.Value.RawPlayerData, "");
    }
}

TEST_F(BackendClientTest, UploadFailuresComeBackInTheResult) {
    DiscoverAndLogIn();
    TestBackend::Switch drop;
    drop.Drop = true;
    backend.SetSwitch("/api/Player/Save", drop);
    auto saved = Await(client->GameService().SaveRaw(1, Profile));
    EXPECT_FALSE(saved.IsSuccessed);
    EXPECT_EQ(saved.StatusCode, 504);
    EXPECT_FALSE(saved.ErrorMessage.empty());

    // Unlike a refused download, a refused upload returns the server's text, in both ErrorMessage
    // and ResultText.
    TestBackend::Switch full;
    full.Status = 507;
    full.Body = "storage full";
    backend.SetSwitch("/api/Player/Save", full);
    saved = Await(client->GameService().SaveRaw(1, Profile));
    EXPECT_EQ(saved.StatusCode, 507);
    EXPECT_EQ(saved.ErrorMessage, "storage full");
    EXPECT_EQ(saved.ResultText, "storage full");
}

TEST_F(BackendClientTest, UtcTimeReadsTheServersInteger) {
    DiscoverAndLogIn();
    backend.SetUtcTime(1'800'000'000);
    auto time = Await(client->GameService().UtcTime());
    ASSERT_TRUE(time.IsSuccessed) << time.ErrorMessage;
    EXPECT_EQ(time.Value, 1'800'000'000);

    TestBackend::Switch odd;
    // A JSON string is well formed but not an integer, so the call fails and Value stays 0.
    odd.Body = "\"noon\"";
    backend.SetSwitch("/api/Time/utcTime", odd);
    time = Await(client->GameService().UtcTime());
    EXPECT_FALSE(time.IsSuccessed);
    EXPECT_EQ(time.StatusCode, 504);
    EXPECT_EQ(time.Value, 0);
}
