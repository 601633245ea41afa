/*
 * Loads game data into keepers through the model singleton and runs UI queries over the rows that
 * arrive. A shared fixture resets the singletons and engine state around each test, points the
 * assets path at a temporary folder, and records error log lines, load failures and inited calls
 * for the asserts. Text, preference and local file reads finish inside InitKeepers, so those tests
 * assert at once; URL reads complete only while frames are pumped. The query tests fill keepers
 * directly and compare result pointers to tell a cached answer from a fresh one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KeeperTestRows.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "fixtures/HttpServer.h"
#include "fixtures/TempDir.h"
#include "fixtures/PumpUntil.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"

using namespace keepers_test;
using engine::reflect::Value;
using testing_support::CannedReply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The path is relative, so the tests must run from the folder that holds tests/. A file that
// cannot be opened gives an empty text here, not an error.
std::string ReadFixture(const std::string& name) {
    std::ifstream in("tests/fixtures/keepers/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Walks the keeper in its own iteration order and merges nothing, so two rows with the Id "a" give
// "a" twice. Tests rely on that to check order and duplicates together.
template <typename TKeeper>
std::vector<std::string> IdsOf() {
    std::vector<std::string> ids;
    for (const auto& row : TKeeper::Instance()) ids.push_back(row->Id);
    return ids;
}

// The engine is handed pointers to clock and prefs, which are members here, so they must be
// detached before the fixture is destroyed.
class ModelFixture : public ::testing::Test {
protected:
    // ResetAll comes first because singletons outlive a test. The model listeners must be added
    // after it: they sit on the current Model instance, and a later ResetInstance would leave
    // inited and failures without a source.
    void SetUp() override {
        ResetAll();
        clock.SetFrameStep(0.25);
        engine::Time::SetCurrent(&clock);
        engine::Application::SetAssetsPath(assets.Path());
        std::filesystem::create_directories(KeepersFolder());
        engine::PlayerPrefs::SetStore(&prefs);
        // Only error-level lines are collected, so a warning leaves errors empty. Tests use this
        // to tell a tolerated problem from a reported one.
        listener = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errors.push_back(line);
        });
        Model::Instance().OnInited.AddListener([this] { ++inited; });
        Model::Instance().OnLoadFailed.AddListener([this](const std::string& reason) { failures.push_back(reason); });
    }
    // The log listener goes first, so nothing logged during the reset reaches errors. The store
    // and clock are unset last, after the objects that may still use them have been reset.
    void TearDown() override {
        engine::Debug::RemoveListener(listener);
        ResetAll();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::SetCurrent(nullptr);
    }
    // Runs before and after each test, so neither rows nor pending frame and main-thread work pass
    // from one test to the next. A test that uses another keeper singleton needs that keeper added
    // here.
    static void ResetAll() {
        Model::ResetInstance();
        TestRowKeeper::ResetInstance();
        ResourcesKeeper::ResetInstance();
        GameResourcesKeeper::ResetInstance();
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
    }
    // Has to match the folder part of Model::KeeperFilePath() below the assets path, or files
    // written by the tests would not be found.
    std::filesystem::path KeepersFolder() const { return assets.Path() / "StreamingAssets" / "Keepers"; }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller starts a read. Binary mode keeps line ends as given. The folder must already exist,
    // which SetUp takes care of.
    void WriteKeepersFile(const std::string& name, const std::string& text) {
        std::ofstream(KeepersFolder() / name, std::ios::binary) << text;
    }
    // Frames until done holds; bounded so a fault cannot hang the run.
    bool FramesUntil(const std::function<bool()>& done) {
        return testing_support::PumpUntil(done, [this] { loop.RunFrame(); });
    }
    Model& TheModel() { return Model::Instance(); }

    testing_support::TempDir assets{"brambleholt-keepers"};
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::PlayerPrefsStore prefs;
    std::vector<std::string> errors;
    std::vector<std::string> failures;
    // A count, not a flag, so that raising OnInited twice shows up as 2.
    int inited = 0;
    int listener = 0;
};

using ModelGameData = ModelFixture;
using ModelRead = ModelFixture;
using ModelQuery = ModelFixture;

// One fixture text covers the accepted layouts: rows listed in a block, rows nested under members
// and arrays, and a row standing before its block's "Type".
TEST_F(ModelGameData, BlocksRowsBeforeTypeAndNestedRowsLandInTheirKeepers) {
    TheModel().InitKeepers(ReadFixture("keepers.json"));
    ASSERT_EQ(inited, 1) << ::testing::PrintToString(failures);

    // Two blocks naming one keeper add in file order; a row under a member and
    // one inside a nested array are rows too.
    EXPECT_THAT(IdsOf<TestRowKeeper>(), ElementsAre("a", "a", "b", "c"));
    // Rows sharing an Id are kept side by side. Index 0 and 1 follow the order in which the blocks
    // were read, hence Count 1 and then 2.
    auto& rows = TestRowKeeper::Instance();
    EXPECT_EQ(rows.GetAllById("a")[0]->Count, 1);
    EXPECT_EQ(rows.GetAllById("a")[1]->Count, 2);
    EXPECT_EQ(rows.GetById("c")->Level, 4);
    EXPECT_TRUE(rows.GetById("b")->Active) << "members the text lacks keep the constructor's value";
    // "stone" comes before its block's "Type": it belongs to the block before.
    EXPECT_THAT(IdsOf<ResourcesKeeper>(), ElementsAre("wood", "stone"));
    EXPECT_EQ(ResourcesKeeper::Instance().GetById("wood")->CountAtStart, 10);
}

// Loading is all or nothing. The first three texts each contain a sound row "a", yet the keeper
// stays at 0, so rows may be pushed only once the whole text has been read and converted.
TEST_F(ModelGameData, BadDataIsReportedAndPushesNoRowAtAll) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The texts fail at different stages: a cut-off text in the parser, "many" when converted to
    // the float Count, a non-text "Type" after a complete first block, and a blank text. The
    // reason carries the path to the spot: [0].Items[1].Count is block 0, second row, field Count.
    const Case cases[] = {
        {R"([{"Type":"TestRowKeeper","Items":[{"Id":"a"},{"Id":"b")", "parse error"},
        {R"([{"Type":"TestRowKeeper","Items":[{"Id":"a"},{"Id":"b","Count":"many"}]}])", "[0].Items[1].Count"},
        {R"([{"Type":"TestRowKeeper","Items":[{"Id":"a"}]},{"Type":{"Name":"x"}}])", "\"Type\" must be a text"},
        {" ", "the game data is empty"},
    };
    // The same model instance serves each pass. failures and errors are cleared to count one
    // report per read, while inited is left alone because it must stay 0 throughout.
    for (const Case& c : cases) {
        failures.clear();
        errors.clear();
        TheModel().InitKeepers(c.text);
        EXPECT_FALSE(TheModel().IsInited()) << c.text;
        EXPECT_EQ(inited, 0) << c.text;
        EXPECT_EQ(TestRowKeeper::Instance().Count(), 0) << c.text;
        ASSERT_EQ(failures.size(), 1u) << c.text;
        EXPECT_THAT(failures[0], AllOf(HasSubstr("Game data could not be loaded"), HasSubstr(c.reason)));
        // The listener, LoadError and the log line all carry the reason, and one failed read
        // produces one report of each kind.
        EXPECT_EQ(TheModel().LoadError(), failures[0]);
        EXPECT_THAT(errors, ElementsAre(HasSubstr(c.reason))) << c.text;
    }
    // A good read afterwards still gets through.
    TheModel().InitKeepers(R"([{"Type":"TestRowKeeper","Items":[{"Id":"a"}]}])");
    // A failed read does not block the model: the next good one raises OnInited and clears
    // LoadError.
    EXPECT_EQ(inited, 1);
    EXPECT_EQ(TheModel().LoadError(), "");
}

// An unknown "Type" costs its own block only. Rows x, y and z, the nested one included, must not
// slip into a neighbouring keeper, and the load still counts as a success. "Resource" is a row
// class, not a keeper, so it is treated like an unknown name.
TEST_F(ModelGameData, BlocksNamingNoKeeperAreSkippedCleanly) {
    TheModel().InitKeepers(R"([
        {"Type":"NoSuchKeeper","Items":[{"Id":"x","Inner":{"Id":"y"}},{"Id":"z"}]},
        {"Type":"TestRowKeeper","Items":[{"Id":"after"}]},
        {"Type":"Resource","Items":[{"Id":"row-class"}]},
        {"Type":"ResourcesKeeper","Items":[{"Id":"wood"}]}])");
    EXPECT_EQ(inited, 1);
    EXPECT_THAT(IdsOf<TestRowKeeper>(), ElementsAre("after"));
    EXPECT_THAT(IdsOf<ResourcesKeeper>(), ElementsAre("wood"));
    EXPECT_THAT(errors, ElementsAre(HasSubstr("\"Type\" NoSuchKeeper names no keeper class"),
                                    HasSubstr("\"Type\" Resource names no keeper class")));
}

TEST_F(ModelRead, AFileIsReadBeforeTheCallReturnsAndInitedIsRaisedOnce) {
    WriteKeepersFile("keepers.json", ReadFixture("keepers.json"));
    TheModel().InitKeepers();
    EXPECT_EQ(inited, 1);
    EXPECT_TRUE(TheModel().IsInited());
    EXPECT_EQ(TestRowKeeper::Instance().Count(), 4);

    // Loading again on an inited model is not a failure, but it does not raise OnInited a second
    // time.
    TheModel().InitKeepers(R"([{"Type":"TestRowKeeper","Items":[{"Id":"more"}]}])");
    EXPECT_EQ(inited, 1);
    EXPECT_TRUE(failures.empty());
}

// Both sources exist and hold different rows, so the Ids show which was used. The preference
// replaces the file: "from-prefs" stands alone, without the file's four rows. Its key is the full
// file path.
TEST_F(ModelRead, APreferenceNamedByThePathComesFirst) {
    WriteKeepersFile("keepers.json", ReadFixture("keepers.json"));
    prefs.SetString(Model::KeeperFilePath(), R"([{"Type":"TestRowKeeper","Items":[{"Id":"from-prefs"}]}])");
    TheModel().InitKeepers();
    EXPECT_EQ(inited, 1);
    EXPECT_THAT(IdsOf<TestRowKeeper>(), ElementsAre("from-prefs"));
}

// OnInited must stay silent here, or the game would start with empty keepers. The reason names
// both the path and the cause.
TEST_F(ModelRead, AMissingFileIsAFailureNotAnEmptyGame) {
    TheModel().InitKeepers();
    EXPECT_FALSE(TheModel().IsInited());
    EXPECT_EQ(inited, 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], AllOf(HasSubstr(Model::KeeperFilePath()), HasSubstr("no such file")));
    EXPECT_THAT(errors, ElementsAre(HasSubstr("[GameData] Game data could not be loaded")));
}

TEST_F(ModelRead, AUrlIsFetchedOverLaterFrames) {
    testing_support::HttpServer server;
    ASSERT_TRUE(server.Start());
    server.Route("GET", "/StreamingAssets/Keepers/keepers.json", CannedReply::Json(ReadFixture("keepers.json")));
    // Replaces the temporary folder set in SetUp. It must happen before InitKeepers, since the
    // keeper path is built from it, and an http base turns the read into a fetch.
    engine::Application::SetAssetsPath(server.BaseUrl());
    ASSERT_EQ(Model::KeeperFilePath(), server.Url("/StreamingAssets/Keepers/keepers.json"));

    TheModel().InitKeepers();
    EXPECT_FALSE(TheModel().IsInited()) << "a fetch cannot be done inside the call";
    // Waiting also ends on a failure, so a broken fetch shows in the next asserts at once instead
    // of using up the frame limit.
    ASSERT_TRUE(FramesUntil([&] { return TheModel().IsInited() || !failures.empty(); }));
    EXPECT_EQ(inited, 1);
    EXPECT_EQ(TestRowKeeper::Instance().Count(), 4);

    bool done = false;
    std::string reason;
    // This load answers through its own callback. A 404 reaches that callback and adds one error
    // line to the log, but does not raise OnLoadFailed.
    TheModel().LoadKeeperFormFile(server.Url("/missing.json"), [&](bool loaded, const std::string& error) {
        done = true;
        EXPECT_FALSE(loaded);
        reason = error;
    });
    ASSERT_TRUE(FramesUntil([&] { return done; }));
    EXPECT_THAT(reason, HasSubstr("404"));
    EXPECT_TRUE(failures.empty()) << "only the game-data read reports on the model";
    EXPECT_EQ(errors.size(), 1u);
}

// Two fetches are in flight together, and the game data is held back until the icon table has
// arrived. The finished icon read must not mark the model as inited.
TEST_F(ModelRead, TheIconTablesOwnReadDoesNotStandInForTheGameData) {
    testing_support::HttpServer server;
    ASSERT_TRUE(server.Start());
    std::atomic<bool> release{false};
    // The handler waits while the test goes on pumping frames, so the flag they share is atomic.
    server.Route("GET", "/StreamingAssets/Keepers/keepers.json", [&](const testing_support::CapturedRequest&) {
        testing_support::PumpUntil([&] { return release.load(); });
        return CannedReply::Json(R"([{"Type":"TestRowKeeper","Items":[{"Id":"a"}]}])");
    });
    server.Route("GET", "/StreamingAssets/Keepers/GameResourcesKeeper.json",
                 CannedReply::Json(ReadFixture("GameResourcesKeeper.json")));
    engine::Application::SetAssetsPath(server.BaseUrl());

    TheModel().InitKeepers();
    // Its creation starts its own read of its file.
    GameResourcesKeeper& icons = GameResourcesKeeper::Instance();
    ASSERT_TRUE(FramesUntil([&] { return icons.Count() > 0; }));
    EXPECT_FALSE(TheModel().IsInited());
    EXPECT_EQ(inited, 0);
    EXPECT_TRUE(failures.empty());

    release = true;
    ASSERT_TRUE(FramesUntil([&] { return TheModel().IsInited(); }));
    EXPECT_EQ(inited, 1);
    EXPECT_THAT(IdsOf<TestRowKeeper>(), ElementsAre("a"));

    // The session's own load of the table replaces what the self-read found.
    ASSERT_TRUE(icons.LoadInventoryFromJson(ReadFixture("GameResourcesKeeper.json")));
    // The lookup key "default" is not the Id of the rows it returns, which are coin_ico and
    // another. A total Count of 2 shows that loading replaced the earlier rows; adding to them
    // would give more.
    const auto& rows = icons.GetAllById("default");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Id, "coin_ico");
    EXPECT_EQ(rows[0]->Path, "Icons/coin");
    EXPECT_EQ(rows[0]->Description, "") << "keeper JSON: absent members read as their type default";
    EXPECT_EQ(rows[1]->Description, "Wood");
    EXPECT_EQ(icons.Count(), 2);
}

TEST_F(ModelRead, AMissingIconTableWarnsWithoutFailingTheGameData) {
    WriteKeepersFile("keepers.json", R"([{"Type":"TestRowKeeper","Items":[{"Id":"a"}]}])");
    // Called for its side effect: creating the keeper starts a read of a file the folder does not
    // have.
    GameResourcesKeeper::Instance();
    TheModel().InitKeepers();
    EXPECT_EQ(inited, 1);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(errors.empty());

    auto dummy = GameResource::Dummy();
    EXPECT_EQ(dummy->Id, "default");
    EXPECT_EQ(dummy->Path, "Icons/Default");
    EXPECT_EQ(dummy->Description, "Empty");
}

void AddResource(const std::string& id, bool raw, float sortOrder = 0) {
    auto row = std::make_shared<Resource>();
    row->Id = id;
    row->IsRaw = raw;
    row->SortOrder = sortOrder;
    ResourcesKeeper::Instance().Add(row);
}

// The answer is read straight after the call, so the callback has to run inside ProcUiQuery;
// otherwise this returns null. Returning the shared pointer itself lets tests check whether two
// answers are the same object.
std::shared_ptr<const UIQueryResult> Ask(const UIQuery& query) {
    std::shared_ptr<const UIQueryResult> answer;
    Model::Instance().ProcUiQuery(query, nullptr,
                                  [&](const std::shared_ptr<const UIQueryResult>& r, UIPresenter*) { answer = r; });
    return answer;
}

std::vector<std::string> ItemIds(const std::shared_ptr<const UIQueryResult>& result) {
    std::vector<std::string> ids;
    for (const auto& item : result->Items) ids.push_back(item->Id);
    return ids;
}

TEST_F(ModelQuery, ResultsWithItemsAreKeptUntilTheKeeperChanges) {
    AddResource("wood", true);
    AddResource("plank", false);
    AddResource("stone", true);
    UIQuery raw{"ResourcesKeeper", "IsRaw", RuleConditionMode::Equals, "True"};

    auto first = Ask(raw);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Error, "");
    EXPECT_THAT(ItemIds(first), ElementsAre("wood", "stone"));
    // A copy of the query gets the same answer, so the cache goes by the query's contents and not
    // by its address.
    UIQuery same = raw;
    EXPECT_EQ(Ask(same), first) << "an unchanged keeper answers from the cache";

    auto& resources = ResourcesKeeper::Instance();
    AddResource("clay", true);
    auto added = Ask(raw);
    EXPECT_THAT(ItemIds(added), ElementsAre("wood", "stone", "clay"));
    EXPECT_THAT(ItemIds(first), ElementsAre("wood", "stone")) << "a result handed out is never changed";

    resources.Remove(resources.GetById("wood"));
    EXPECT_THAT(ItemIds(Ask(raw)), ElementsAre("stone", "clay"));

    // An edit through the live list is a change the keeper cannot see row by row.
    resources.GetAllByIdUnsafe("plank")->front()->IsRaw = true;
    // Taking the live list has to drop the cached answer, because the edit through it is invisible
    // to the keeper. Without that, this would still give "stone", "clay" and miss "plank".
    EXPECT_THAT(ItemIds(Ask(raw)), ElementsAre("plank", "stone", "clay"));

    ASSERT_TRUE(resources.LoadInventoryFromJson(
        R"({"Type":"ResourcesKeeper","Items":{"iron":{"Items":[{"Id":"iron","IsRaw":true}]}}})"));
    EXPECT_THAT(ItemIds(Ask(raw)), ElementsAre("iron"));
    resources.Clear();
    EXPECT_TRUE(Ask(raw)->Items.empty());
}

TEST_F(ModelQuery, EachCallerGetsItsOwnPresenter) {
    AddResource("wood", true);
    UIQuery raw{"ResourcesKeeper", "IsRaw", RuleConditionMode::Equals, "True"};
    // Made-up addresses, compared but never dereferenced. The second call can be answered from the
    // cache, so the initiator must come from the call and not be stored with the result.
    auto* firstAsker = reinterpret_cast<UIPresenter*>(0x10);
    auto* secondAsker = reinterpret_cast<UIPresenter*>(0x20);
    std::vector<UIPresenter*> heard;
    auto listen = [&](const std::shared_ptr<const UIQueryResult>&, UIPresenter* initiator) { heard.push_back(initiator); };
    Model::Instance().ProcUiQuery(raw, firstAsker, listen);
    Model::Instance().ProcUiQuery(raw, secondAsker, listen);
    EXPECT_THAT(heard, ElementsAre(firstAsker, secondAsker));
}

TEST_F(ModelQuery, EmptyAndFailedResultsAreComputedAgain) {
    UIQuery missing{"NoSuchKeeper", "Id", RuleConditionMode::NotEqual, ""};
    auto failed = Ask(missing);
    EXPECT_EQ(failed->Error, "Can't find keeper with name NoSuchKeeper");
    EXPECT_TRUE(failed->Items.empty());
    // failed is still held, so a new result cannot reuse its address, and a different pointer
    // proves the query ran again.
    EXPECT_NE(Ask(missing), failed);

    UIQuery raw{"ResourcesKeeper", "IsRaw", RuleConditionMode::Equals, "True"};
    EXPECT_TRUE(Ask(raw)->Items.empty());
    AddResource("wood", true);
    EXPECT_THAT(ItemIds(Ask(raw)), ElementsAre("wood"));

    UIQuery noField{"ResourcesKeeper", "Colour", RuleConditionMode::Equals, "red"};
    auto bad = Ask(noField);
    EXPECT_THAT(bad->Error, AllOf(HasSubstr("Error when processing query: "), HasSubstr("Colour")));
    EXPECT_NE(Ask(noField), bad);
}

TEST_F(ModelQuery, TheValueIsReadAsTheAttributesType) {
    auto& rows = TestRowKeeper::Instance();
    auto a = Row("a", 0.5f, "x");
    a->Level = 1;
    auto b = Row("b", 2, "y");
    b->Level = 5;
    b->Active = false;
    auto c = Row("c", 0, "x");
    c->Level = 3;
    rows.Add({a, b, c});

    struct Case {
        const char* attribute;
        RuleConditionMode mode;
        const char* value;
        std::vector<std::string> expected;
    };
    // With a, b, c holding Level 1, 5, 3, "less than 3" leaves only a, since c is equal. If and
    // IfNot give the same outcome as Equals and NotEqual. Expected Ids follow the order in which
    // the rows were added.
    const Case cases[] = {
        {"Count", RuleConditionMode::Greater, "1.5", {"b"}},
        {"Count", RuleConditionMode::Equals, "not a number", {"c"}},  // reads as 0
        {"Level", RuleConditionMode::Less, "3", {"a"}},
        {"Level", RuleConditionMode::IfNot, "3", {"a", "b"}},
        {"Name", RuleConditionMode::If, "x", {"a", "c"}},
        {"Name", RuleConditionMode::Greater, "x", {"b"}},
        {"Active", RuleConditionMode::Equals, "False", {"b"}},
        {"Id", RuleConditionMode::NotEqual, "a", {"b", "c"}},
        // A 64-bit field is no type a query reads: the target is false, equal to nothing.
        {"Big", RuleConditionMode::NotEqual, "0", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        auto result = Ask({"TestRowKeeper", c.attribute, c.mode, c.value});
        EXPECT_EQ(result->Error, "") << c.attribute << " " << c.value;
        EXPECT_EQ(ItemIds(result), c.expected) << c.attribute << " " << c.value;
    }
    // NotEqual holds between unlike values, but Greater needs an order between them. The 64-bit
    // number and the false target have none, so the query ends in an Error with no items.
    auto incomparable = Ask({"TestRowKeeper", "Big", RuleConditionMode::Greater, "0"});
    EXPECT_THAT(incomparable->Error, HasSubstr("Error when processing query: "));
    EXPECT_TRUE(incomparable->Items.empty());
}

// Values of different types are never equal, even 1 and true or 1 and 1.0f, so NotEqual holds for
// them. The mode cast from 9 is satisfied by nothing, not even two equal values.
TEST_F(ModelQuery, ConditionSatisfiedComparesOnlyLikeValues) {
    EXPECT_TRUE(Model::ConditionSatisfied(Value(int64_t{3}), RuleConditionMode::Equals, Value(int64_t{3})));
    EXPECT_FALSE(Model::ConditionSatisfied(Value(int64_t{1}), RuleConditionMode::Equals, Value(true)));
    EXPECT_TRUE(Model::ConditionSatisfied(Value(int64_t{1}), RuleConditionMode::NotEqual, Value(1.0f)));
    EXPECT_TRUE(Model::ConditionSatisfied(Value(2.0f), RuleConditionMode::Greater, Value(1.0f)));
    EXPECT_FALSE(Model::ConditionSatisfied(Value(2.0f), RuleConditionMode::Greater, Value(std::string("1"))));
    EXPECT_TRUE(Model::ConditionSatisfied(Value(false), RuleConditionMode::Less, Value(true)));
    EXPECT_FALSE(Model::ConditionSatisfied(Value(int64_t{3}), static_cast<RuleConditionMode>(9), Value(int64_t{3})));
}

}  // namespace
