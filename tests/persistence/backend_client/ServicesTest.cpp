/*
 * Drives the client's payments, game data and leaderboard services against a loopback backend and
 * checks both what goes out and what comes back. The tests that expect data first discover and log
 * in through the fixture, then wait for one call at a time, so the backend's last recorded request
 * belongs to the call just made. Replies are read into typed records, and a reply that arrives but
 * cannot be read is reported with status 504 and the reader's message. Ranking stands for a record
 * type that the client does not know, joined to it by a ReplyReader specialization.
 */
#include <gtest/gtest.h>

#include "persistence/backend_client/JsonForm.h"
#include "tests/persistence/backend_client/BackendClientFixture.h"

using namespace backend_test;
using testing_support::TestBackend;
using Nimbrel::GameData::GameDataModel;
using Nimbrel::Payments::BonusType;

namespace {

// A caller's own reply record, read through its own ReplyReader.
struct Ranking {
    std::vector<std::string> Names;
};

}  // namespace

// The specialization sits in the client's namespace and is declared before the first
// GetRanking<Ranking> call, since C++ requires it to be visible before the use that would
// instantiate the primary template.
template <>
struct TesselClientApi::Nimbrel::ReplyReader<Ranking> {
    static std::optional<std::string> Read(std::string_view text, Ranking& value) {
        return JsonForm::ReadRecord(text, "Ranking", [&](const JsonForm::Json& json) -> JsonForm::Error {
            const auto* entries = JsonForm::Member(json, "entries");
            // A missing member and one that is no array give the same error text, which the caller
            // later finds in ErrorMessage.
            if (!entries || !entries->is_array()) return "no entries";
            // An entry object without a Name adds an empty string, so positions in Names still
            // match positions in the reply.
            for (const auto& entry : *entries) value.Names.push_back(entry.value("Name", ""));
            return std::nullopt;
        });
    }
};

TEST_F(BackendClientTest, OffersGetTheirBonusTypeWorkedOut) {
    DiscoverAndLogIn();
    auto offers = Await(client->PaymentsService().GetOffersAsync());
    ASSERT_TRUE(offers.IsSuccessed) << offers.ErrorMessage;
    ASSERT_EQ(offers.Value.size(), 3u);
    EXPECT_EQ(offers.Value[0].BonusType, BonusType::OneTimePurchase);
    EXPECT_EQ(offers.Value[1].BonusType, BonusType::Subscription);
    EXPECT_EQ(offers.Value[2].BonusType, BonusType::DailyReward);
    EXPECT_EQ(offers.Value[1].BundleId, "monthly");
    EXPECT_DOUBLE_EQ(offers.Value[1].Price, 5);
    ASSERT_TRUE(offers.Value[1].Start);
    EXPECT_EQ(*offers.Value[1].Start, *engine::DateTime::FromParts(2026, 12, 1));
    EXPECT_FALSE(offers.Value[0].Start);
    EXPECT_FALSE(offers.Value[2].Finish);

    // A refused call keeps the backend's own status and raw text and leaves Value empty. The
    // variable held three offers before, so the empty list also shows that nothing of the old
    // result survives the assignment.
    TestBackend::Switch down;
    down.Status = 500;
    down.Body = "offers unavailable";
    backend.SetSwitch("/api/offer/list", down);
    offers = Await(client->PaymentsService().GetOffersAsync());
    EXPECT_FALSE(offers.IsSuccessed);
    EXPECT_EQ(offers.StatusCode, 500);
    EXPECT_EQ(offers.ResultText, "offers unavailable");
    EXPECT_TRUE(offers.Value.empty());

    // The transport succeeds here with status 200, but Price is a string where a number is needed.
    // The result therefore reports 504 instead of 200, and no half-read offer is handed out.
    down.Status = 200;
    down.Body = R"([{"BundleId":"x","Price":"five"}])";
    backend.SetSwitch("/api/offer/list", down);
    offers = Await(client->PaymentsService().GetOffersAsync());
    EXPECT_EQ(offers.StatusCode, 504);
    EXPECT_TRUE(offers.Value.empty());
}

TEST_F(BackendClientTest, ValuesInPathsAndQueriesArePercentEncoded) {
    DiscoverAndLogIn();
    auto byVersion = Await(client->GameDataService().GetGameDataByVersionAsync<GameDataModel>(12));
    ASSERT_TRUE(byVersion.IsSuccessed) << byVersion.ErrorMessage;
    EXPECT_EQ(byVersion.Value.Version, 12);
    EXPECT_EQ(backend.LastRequestTo("/api/GetGameDataByVersion")->Query, "version=12");

    // Left as they are, the & would start a new parameter and the # would cut off the rest as a
    // fragment. The hash in the reply equals the unencoded input, so the encoding is undone at the
    // other end.
    auto byHash = Await(client->GameDataService().GetGameDataByHashAsync<GameDataModel>("a&b=c d#e"));
    ASSERT_TRUE(byHash.IsSuccessed) << byHash.ErrorMessage;
    EXPECT_EQ(backend.LastRequestTo("/api/GetGameDataByHash")->Query, "hash=a%26b%3Dc%20d%23e");
    EXPECT_EQ(byHash.Value.Hash, "a&b=c d#e");

    // The slashes inside the id become %2F, which keeps it a single path segment; the dots may
    // stay because the segment as a whole is not a dot segment.
    auto packs = Await(client->PaymentsService().GetOfferPacksAsync("x/../y"));
    ASSERT_TRUE(packs.IsSuccessed) << packs.ErrorMessage;
    ASSERT_EQ(packs.Value.size(), 2u);
    EXPECT_EQ(packs.Value[0].RewardId, 1);
    EXPECT_EQ(packs.Value[0].Count, 10);
    EXPECT_EQ(backend.Requests().back().Path, "/api/offer/pack/x%2F..%2Fy/list");

    // An id of just two dots is a dot segment that URL normalisation would resolve to the parent
    // path, so here the dots are encoded too.
    Await(client->PaymentsService().GetOfferPacksAsync(".."));
    EXPECT_EQ(backend.Requests().back().Path, "/api/offer/pack/%2E%2E/list");

    auto relation = Await(client->GameDataService().GetGameDataByClientVersionAsync("1.2.133 beta"));
    ASSERT_TRUE(relation.IsSuccessed) << relation.ErrorMessage;
    EXPECT_EQ(backend.LastRequestTo("/api/GetGameDataByClientVersion")->Query, "clientVersion=1.2.133%20beta");
    EXPECT_EQ(relation.Value.ClientVersion, "1.2.133");  // read from lower camel case members
    EXPECT_EQ(relation.Value.GameDataVersion, 2);
}

TEST_F(BackendClientTest, GameDataAndRankingReadIntoTheCallersRecords) {
    DiscoverAndLogIn();
    auto list = Await(client->GameDataService().GetGameDataListAsync<GameDataModel>());
    ASSERT_TRUE(list.IsSuccessed) << list.ErrorMessage;
    ASSERT_EQ(list.Value.size(), 2u);
    EXPECT_EQ(list.Value[1].Document, "{\"a\":1}");
    // The time is compared together with its kind, because equal clock values alone would not show
    // that it was read as UTC.
    EXPECT_EQ(list.Value[1].Created, *engine::DateTime::FromParts(2026, 12, 2, 10, 0, 0));
    EXPECT_EQ(list.Value[1].Created.Kind(), engine::DateTimeKind::Utc);

    auto last = Await(client->GameDataService().GetGameDataLastAsync<GameDataModel>());
    EXPECT_EQ(last.Value.Id, "gd-2");
    auto relation = Await(
        client->GameDataService().GetRelationClientGameDataByGDVersionAsync<Nimbrel::GameData::RelationClientGameDataModel>(2));
    EXPECT_EQ(relation.Value.Id, "rel-1");
    EXPECT_EQ(backend.Requests().back().Query, "version=2");
    // This call names its parameter appVersion, while the lookup by client version above uses
    // clientVersion.
    auto changes = Await(client->GameDataService().GetGameDataChangesAsync<GameDataModel>("1.2.133"));
    EXPECT_EQ(changes.Value.Version, 2);
    EXPECT_EQ(backend.Requests().back().Query, "appVersion=1.2.133");

    auto ranking = Await(client->LeaderboardsService().GetRanking<Ranking>());
    ASSERT_TRUE(ranking.IsSuccessed) << ranking.ErrorMessage;
    EXPECT_EQ(ranking.Value.Names, std::vector<std::string>{"a"});

    // Entries is a number here, so the caller's own reader refuses the reply; its text "no
    // entries" reaches ErrorMessage and the status turns from a successful one into 504.
    backend.SetRouteBody("/api/leaderboards/GetRanking", R"({"Entries":5})");
    ranking = Await(client->LeaderboardsService().GetRanking<Ranking>());
    EXPECT_EQ(ranking.StatusCode, 504);
    EXPECT_EQ(ranking.ErrorMessage, "no entries");
}

TEST_F(BackendClientTest, FurtherServicesNeedTheBearer) {
    Discover();
    EXPECT_EQ(Await(client->PaymentsService().GetOffersAsync()).StatusCode, 401);
    EXPECT_EQ(Await(client->LeaderboardsService().GetRanking<Ranking>()).StatusCode, 401);
    EXPECT_EQ(Await(client->GameDataService().GetGameDataLastAsync<GameDataModel>()).StatusCode, 401);
    // The count of 1 leaves room for the discovery request alone, so the three 401 results were
    // produced without asking the backend.
    EXPECT_EQ(backend.Requests().size(), 1u);
}
