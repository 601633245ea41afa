/*
 * Exercises a table of rows grouped by id, held by keeper singletons: adding, removing, walking,
 * cloning, events, batches and the JSON form. Saved data goes from rows to text to the preferences
 * store and back, and the tests compare rows as short "id:count" strings or compare the text as a
 * whole. The keepers are shared by the whole process, so the fixture resets them around each test
 * and lends them its own store and log listener.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "KeeperTestRows.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"

using namespace keepers_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

REGISTER_KEEPER(TestRowKeeper);
REGISTER_KEEPER(PlainRowKeeper);

namespace {

// The count is cut to a whole number, so a row with 2.5 shows as 2. A null row shows as "null"
// instead of being dereferenced.
std::vector<std::string> Ids(const TestRowKeeper::ItemList& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row ? row->Id + ":" + std::to_string(static_cast<int>(row->Count)) : "null");
    return ids;
}

class KeeperFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TestRowKeeper::ResetInstance();
        PlainRowKeeper::ResetInstance();
        engine::PlayerPrefs::SetStore(&prefs);
        // Any level other than Info lands in errors, so a test that expects errors to be empty
        // rules out warnings too. The lambda holds this, so TearDown has to remove it before the
        // fixture is destroyed.
        listener = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            (level == engine::LogLevel::Info ? infos : errors).push_back(line);
        });
    }
    void TearDown() override {
        engine::Debug::RemoveListener(listener);
        // The store is a member of the fixture, so its pointer is withdrawn before the member goes
        // away.
        engine::PlayerPrefs::SetStore(nullptr);
        TestRowKeeper::ResetInstance();
        PlainRowKeeper::ResetInstance();
    }
    // Asks for the instance on each call instead of keeping a reference, because tests reset it
    // halfway and a kept reference would go stale.
    TestRowKeeper& Keeper() { return TestRowKeeper::Instance(); }

    engine::PlayerPrefsStore prefs;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
    int listener = 0;
};

using KeeperTable = KeeperFixture;
using KeeperEvents = KeeperFixture;
using KeeperJsonForm = KeeperFixture;

TEST_F(KeeperTable, RowsOfOneIdStayTogetherAtTheIdsFirstPlace) {
    auto a1 = Row("a", 1), b1 = Row("b", 1), a2 = Row("a", 2);
    EXPECT_TRUE(Keeper().Add(a1));
    EXPECT_TRUE(Keeper().Add(b1));
    EXPECT_TRUE(Keeper().Add(a2));

    EXPECT_EQ(Keeper().GetById("a"), a1);
    EXPECT_THAT(Ids(Keeper().GetAllById("a")), ElementsAre("a:1", "a:2"));
    // Although a:2 arrived after b:1, it is listed before it: ids go by first arrival, and rows
    // within an id by their own.
    EXPECT_THAT(Ids(Keeper().GetAllItems()), ElementsAre("a:1", "a:2", "b:1"));
    EXPECT_EQ(Keeper().Count(), 3);

    // Clear forgets the order too.
    Keeper().Clear();
    EXPECT_EQ(Keeper().Count(), 0);
    Keeper().Add(Row("b", 3));
    Keeper().Add(Row("a", 3));
    EXPECT_THAT(Ids(Keeper().GetAllItems()), ElementsAre("b:3", "a:3"));
}

TEST_F(KeeperTable, RemovingTheOnlyRowLeavesAnEmptyId) {
    auto row = Row("a");
    Keeper().Add(row);
    ASSERT_TRUE(Keeper().Remove(row));

    EXPECT_EQ(Keeper().GetById("a"), nullptr);
    EXPECT_TRUE(Keeper().GetAllById("a").empty());
    // GetAllById gives an empty list in both cases. Only the Unsafe form tells an emptied id, a
    // pointer to an empty list, from one that was never added, a null pointer.
    ASSERT_NE(Keeper().GetAllByIdUnsafe("a"), nullptr);
    EXPECT_TRUE(Keeper().GetAllByIdUnsafe("a")->empty());
    EXPECT_EQ(Keeper().GetAllByIdUnsafe("never"), nullptr);
    EXPECT_TRUE(Keeper().GetAllById("never").empty());
}

TEST_F(KeeperTable, RemoveReportsFalseForRowsTheTableDoesNotHold) {
    auto kept = Row("a", 1);
    Keeper().Add(kept);
    int deletes = 0;
    Keeper().OnDeleteItem.AddListener([&](const std::shared_ptr<KeeperItem>&) { ++deletes; });

    // Rows are matched by pointer, so an equal row built afresh is not found. None of the three
    // refusals may raise the delete event.
    EXPECT_FALSE(Keeper().Remove(Row("a", 1))) << "an equal but different row object";
    EXPECT_FALSE(Keeper().Remove(Row("other")));
    EXPECT_FALSE(Keeper().Remove(nullptr));
    EXPECT_EQ(Keeper().GetAllById("a").size(), 1u);
    EXPECT_EQ(deletes, 0);

    EXPECT_TRUE(Keeper().Remove(kept));
    EXPECT_FALSE(Keeper().Remove(kept)) << "already removed";
    EXPECT_EQ(deletes, 1);

    auto b1 = Row("b"), b2 = Row("b");
    EXPECT_EQ(Keeper().Add({b1, b2, Row("c")}), 3);
    // The result counts the rows really removed: b1 and b2 are held, and the fresh "b" between
    // them is passed over without stopping the rest.
    EXPECT_EQ(Keeper().Remove({b1, Row("b"), b2}), 2);
}

TEST_F(KeeperTable, AddRefusesWhatValidateRefuses) {
    Keeper().Admit = [](const TestRowKeeper::ItemPtr& row) { return row->Count >= 0; };
    int adds = 0;
    Keeper().OnAddItem.AddListener([&](const std::shared_ptr<KeeperItem>&) { ++adds; });

    EXPECT_FALSE(Keeper().Add(Row("a", -1)));
    // The Admit function above reads row->Count, so a null row has to be turned down before it is
    // called.
    EXPECT_FALSE(Keeper().Add(TestRowKeeper::ItemPtr()));
    // One refused row does not end the batch; the result and the event count cover only the two
    // that were stored.
    EXPECT_EQ(Keeper().Add({Row("a", 1), Row("b", -5), Row("c", 2)}), 2);
    EXPECT_THAT(Ids(Keeper().GetAllItems()), ElementsAre("a:1", "c:2"));
    EXPECT_EQ(adds, 2);
}

TEST_F(KeeperTable, WalkSkipsRowsAppendedToTheIdBeingWalkedAndStopsWhenIdsChange) {
    Keeper().Add({Row("a", 1), Row("b", 1)});
    std::vector<std::string> seen;
    for (const auto& row : Keeper()) {
        seen.push_back(row->Id + ":" + std::to_string(static_cast<int>(row->Count)));
        // Goes straight into the id's list, past Add. The set of ids is unchanged, so the walk
        // carries on to b, but it does not visit the new row.
        if (row->Id == "a" && row->Count == 1) Keeper().GetAllByIdUnsafe("a")->push_back(Row("a", 2));
    }
    EXPECT_THAT(seen, ElementsAre("a:1", "b:1"));

    seen.clear();
    for (const auto& row : Keeper()) {
        seen.push_back(row->Id);
        // A new id, unlike a new row, ends the walk: b is never reached, and the one logged error
        // is the only sign of it.
        if (seen.size() == 1) Keeper().Add(Row("new"));
    }
    EXPECT_THAT(seen, ElementsAre("a"));
    EXPECT_THAT(errors, ElementsAre(HasSubstr("ids changed during a walk")));
}

TEST_F(KeeperTable, FindAllForVisitsAppendedRowsButNotNewIds) {
    Keeper().Add({Row("a", 1), Row("b", 1)});
    auto found = Keeper().FindAllFor([&](const TestRowKeeper::ItemPtr& row) {
        // The count check lets only a:1 append. Without it, each appended row would be visited in
        // turn and would append another, with no end.
        if (row->Id == "a" && row->Count == 1) {
            // Unlike the range-for walk above, this search visits a row added to the current id.
            // The new id z is stored but not visited, and no error is logged.
            Keeper().Add(Row("a", 2));
            Keeper().Add(Row("z", 1));
        }
        return true;
    });
    EXPECT_THAT(Ids(found), ElementsAre("a:1", "a:2", "b:1"));
    EXPECT_TRUE(errors.empty());
    // The table now holds a:1, a:2, b:1 and z:1, and only a:2 passes.
    EXPECT_EQ(Keeper().FindAll([](const TestRowKeeper::ItemPtr& r) { return r->Count > 1; }).size(), 1u);
}

TEST_F(KeeperTable, ItemsCloneCopiesRowsThatCloneThemselvesAndLeavesOthersEmpty) {
    Keeper().Add({Row("b", 1), Row("a", 2), Row("b", 3)});
    TestRowKeeper::Table copy = Keeper().ItemsClone();
    ASSERT_EQ(copy.IdCount(), 2u);
    EXPECT_EQ(copy.Entries()[0].first, "b");
    EXPECT_THAT(Ids(copy.Find("b")->Items), ElementsAre("b:1", "b:3"));
    // Changing a row of the copy and then reading the original shows that the rows themselves were
    // copied, not just the pointers.
    copy.Find("b")->Items[0]->Count = 99;
    EXPECT_EQ(Keeper().GetById("b")->Count, 1) << "the copy is deep";

    auto plain = std::make_shared<PlainRow>();
    plain->Id = "p";
    PlainRowKeeper::Instance().Add(plain);
    PlainRowKeeper::Table plainCopy = PlainRowKeeper::Instance().ItemsClone();
    ASSERT_NE(plainCopy.Find("p"), nullptr);
    ASSERT_EQ(plainCopy.Find("p")->Items.size(), 1u);
    // A row type that cannot clone itself keeps its place in the list as a null pointer, so users
    // of a clone must check each row.
    EXPECT_EQ(plainCopy.Find("p")->Items[0], nullptr);
}

TEST_F(KeeperEvents, AddAndRemoveRaiseAfterTheTableChanged) {
    std::vector<std::string> journal;
    Keeper().OnAddItem.AddListener([&](const std::shared_ptr<KeeperItem>& row) {
        // The listener looks in the table during the event: an added row can already be found, and
        // a deleted one is already gone.
        journal.push_back("add " + row->Id + (Keeper().GetById(row->Id) == row ? " stored" : " missing"));
    });
    Keeper().OnDeleteItem.AddListener([&](const std::shared_ptr<KeeperItem>& row) {
        journal.push_back("delete " + row->Id + (Keeper().GetById(row->Id) ? " still there" : " gone"));
    });
    auto row = Row("a");
    Keeper().Add(row);
    Keeper().Remove(row);
    EXPECT_THAT(journal, ElementsAre("add a stored", "delete a gone"));
}

TEST_F(KeeperEvents, AThrowingListenerDoesNotSilenceTheOthers) {
    std::vector<std::string> heard;
    // The throwing listeners are registered first, so an exception that got out of the event would
    // keep the second ones from being called.
    Keeper().OnAddItem.AddListener([](const std::shared_ptr<KeeperItem>&) { throw std::runtime_error("boom"); });
    Keeper().OnAddItem.AddListener([&](const std::shared_ptr<KeeperItem>& row) { heard.push_back("add " + row->Id); });
    Keeper().OnDeleteItem.AddListener([](const std::shared_ptr<KeeperItem>&) { throw std::runtime_error("bang"); });
    Keeper().OnDeleteItem.AddListener([&](const std::shared_ptr<KeeperItem>& row) { heard.push_back("delete " + row->Id); });

    auto row = Row("a");
    EXPECT_TRUE(Keeper().Add(row));
    EXPECT_TRUE(Keeper().Remove(row));

    EXPECT_THAT(heard, ElementsAre("add a", "delete a"));
    // The two events log at different levels: an exception from an add listener arrives as an
    // error, one from a delete listener as Info.
    EXPECT_THAT(errors, ElementsAre(HasSubstr("OnAddItem exception boom")));
    EXPECT_THAT(infos, ::testing::Contains(HasSubstr("OnDeleteItem exception bang")));
}

TEST_F(KeeperEvents, ABatchRaisesOneEmptyAddAtItsEndWhileStillOpen) {
    std::vector<std::string> journal;
    Keeper().OnAddItem.AddListener([&](const std::shared_ptr<KeeperItem>& row) {
        // The event that ends a batch carries a null row, so each OnAddItem listener has to be
        // ready for null.
        journal.push_back(std::string(row ? "add " + row->Id : "add none") + (Keeper().InBatch() ? " (open)" : ""));
    });
    Keeper().OnDeleteItem.AddListener([&](const std::shared_ptr<KeeperItem>&) { journal.push_back("delete"); });

    auto b = Row("b");
    Keeper().BeginUpdate();
    Keeper().Add(Row("a"));
    Keeper().Add(b);
    Keeper().Add(Row("c"));
    // This delete is never reported, not even when the batch closes. A listener that tracks the
    // rows must read the table again after the empty add.
    Keeper().Remove(b);
    EXPECT_TRUE(journal.empty());
    Keeper().EndUpdate();
    // The "(open)" mark shows that InBatch is still true inside the listener; it turns false only
    // after the event.
    EXPECT_THAT(journal, ElementsAre("add none (open)"));
    EXPECT_FALSE(Keeper().InBatch());
    EXPECT_EQ(Keeper().Count(), 2);

    // Batches do not nest: the first EndUpdate closes it; an empty batch still reports.
    journal.clear();
    Keeper().BeginUpdate();
    Keeper().BeginUpdate();
    Keeper().EndUpdate();
    Keeper().Add(Row("d"));
    // "add d" without the mark shows that the second BeginUpdate left nothing open: the very next
    // Add is reported at once.
    EXPECT_THAT(journal, ElementsAre("add none (open)", "add d"));
}

TEST_F(KeeperEvents, RemovedListenersHearNothingMore) {
    int heard = 0;
    auto id = Keeper().OnAddItem.AddListener([&](const std::shared_ptr<KeeperItem>&) { ++heard; });
    Keeper().Add(Row("a"));
    EXPECT_TRUE(Keeper().OnAddItem.RemoveListener(id));
    Keeper().Add(Row("b"));
    EXPECT_EQ(heard, 1);
}

TEST_F(KeeperJsonForm, WritesIdsAndRowsInTableOrderWithoutDefaults) {
    auto off = Row("gold", 5);
    off->Active = false;
    Keeper().Add(off);
    Keeper().Add(Row("axe", 0, "Axe"));
    // Members at their type's default are left out: gold lacks Active because it is false, axe
    // lacks Count because it is 0. An empty Name is still written.
    EXPECT_EQ(Keeper().SaveDataToJson(),
              R"({"Type":"TestRowKeeper","Items":{"gold":{"Items":[{"Id":"gold","Count":5.0,"Name":""}]},)"
              R"("axe":{"Items":[{"Id":"axe","Active":true,"Name":"Axe"}]}}})");
    // A row's own text has every member, defaults too.
    EXPECT_EQ(off->Justify(), R"({"Id":"gold","Active":false,"Count":5.0,"Name":"","Level":0,"Big":0})");
}

TEST_F(KeeperJsonForm, ReadsBackEveryValueAsWritten) {
    auto off = Row("gold", 5, "Gold");
    off->Active = false;
    off->Level = -3;
    Keeper().Add(off);
    Keeper().Add(Row("gold", 2.5f));
    Keeper().Add(Row("axe"));
    const std::string text = Keeper().SaveDataToJson();

    // The fresh instance makes sure that the rows checked below come from the text alone.
    TestRowKeeper::ResetInstance();
    ASSERT_TRUE(Keeper().LoadInventoryFromJson(text));
    auto gold = Keeper().GetAllById("gold");
    ASSERT_EQ(gold.size(), 2u);
    EXPECT_FALSE(gold[0]->Active) << "absent from the text: the type default, not the constructor's true";
    EXPECT_EQ(gold[0]->Level, -3);
    EXPECT_EQ(gold[0]->Name, "Gold");
    EXPECT_TRUE(gold[1]->Active);
    EXPECT_EQ(gold[1]->Count, 2.5f);
    EXPECT_TRUE(gold[0]->Validated && gold[1]->Validated);
    // The row with 2.5 shows as gold:2 because Ids cuts the fraction; its real value is checked
    // above.
    EXPECT_THAT(Ids(Keeper().GetAllItems()), ElementsAre("gold:5", "gold:2", "axe:0"));
    // Saving again must give the same text, which also covers the order of ids and the members
    // left out.
    EXPECT_EQ(Keeper().SaveDataToJson(), text);
}

TEST_F(KeeperJsonForm, StoresRowsUnderTheIdsAsWrittenAndKeepsEmptyIds) {
    Keeper().Add(Row("old"));
    // The key decides where a row is stored: it is found under "y" while its own Id stays "x". The
    // Type text is not compared with the keeper's name, and the load replaces the old rows instead
    // of adding to them.
    ASSERT_TRUE(Keeper().LoadInventoryFromJson(
        R"({"Type":"Whatever","Items":{"y":{"Items":[{"Id":"x"}]},"none":{"Items":[]}}})"));
    EXPECT_EQ(Keeper().GetById("old"), nullptr);
    ASSERT_NE(Keeper().GetById("y"), nullptr);
    EXPECT_EQ(Keeper().GetById("y")->Id, "x");
    ASSERT_NE(Keeper().GetAllByIdUnsafe("none"), nullptr);
    EXPECT_TRUE(Keeper().GetAllByIdUnsafe("none")->empty());

    // Empty text counts as success and, unlike a real load, leaves the current rows in place.
    EXPECT_TRUE(Keeper().LoadInventoryFromJson("")) << "nothing to load";
    EXPECT_NE(Keeper().GetById("y"), nullptr);
}

TEST_F(KeeperJsonForm, AFailedLoadLeavesTheTableAsItWas) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Where two ids are given, a is valid and the fault lies in b, so a load that stored rows as
    // it read them would leave a behind. The last case is well-formed JSON and fails only when the
    // row is refused.
    const Case cases[] = {
        {R"({"Type":"TestRowKeeper","Items":{"a":{"Items":[{"Id":"a"})", "parse error"},
        {R"({"Type":"TestRowKeeper"})", "\"Items\" is missing"},
        {R"({"Items":{"a":{"Items":[{"Id":"a"}]},"b":{"Items":[null]}}})", "Items.b.Items[0]: a null row"},
        {R"({"Items":{"a":{"Items":[{"Id":"a"}]},"b":{"Items":[{"Id":"b","Count":"many"}]}}})", "Items.b.Items[0].Count"},
        {R"({"Items":{"a":{"Items":[{"Id":"a"}]},"b":null}})", "Items.b: not an object"},
        {R"({"Items":{"a":{"Items":[{"Id":"a"}]},"b":{}}})", "Items.b: its \"Items\" member is missing"},
        {R"({"Items":{"a":{"Items":[{"Id":"a"}]},"b":{"Items":[{"Id":"b","Name":"refuse"}]}}})", "row refused"},
    };
    for (const Case& c : cases) {
        TestRowKeeper::ResetInstance();
        auto kept = Row("kept", 7);
        Keeper().Add(kept);
        // Cleared after the setup, so that the check below sees exactly one message, the one from
        // the load.
        errors.clear();
        EXPECT_FALSE(Keeper().LoadInventoryFromJson(c.text)) << c.text;
        EXPECT_THAT(Ids(Keeper().GetAllItems()), ElementsAre("kept:7")) << c.text;
        // Compares pointers: the very same row object must still be there, not an equal one
        // rebuilt from a backup.
        EXPECT_EQ(Keeper().GetById("kept"), kept);
        EXPECT_THAT(errors, ElementsAre(AllOf(HasSubstr("KEEPER.LoadFromJson. "), HasSubstr(c.reason)))) << c.text;
    }
}

TEST_F(KeeperJsonForm, SelfSaveAndSelfLoadUseTheProgressSlot) {
    EXPECT_EQ(Keeper().ConfigProgressPath(), "KEEPERS_PROGRESS/Keepers/TestRowKeeper.json");
    EXPECT_EQ(Keeper().ConfigPath(),
              engine::Application::StreamingAssetsPath().string() + "/Keepers/TestRowKeeper.json");
    EXPECT_EQ(Keeper().KeepersRemoteProgressSaveDate(), "_ _ _ _ _");

    Keeper().Add(Row("gold", 3));
    Keeper().SelfSave();
    // The progress path looks like a file name but serves as a key in the preferences store.
    const std::string stored = prefs.GetString("KEEPERS_PROGRESS/Keepers/TestRowKeeper.json");
    EXPECT_EQ(stored, Keeper().SaveDataToJson());

    // A new instance has no rows, so what SelfLoad brings back can only come from the store.
    TestRowKeeper::ResetInstance();
    Keeper().SelfLoad(true);
    EXPECT_THAT(Ids(Keeper().GetAllItems()), ElementsAre("gold:3"));
    EXPECT_EQ(Keeper().KeeprsLoadedProgress(), stored);

    // A row that cannot be written (NaN) must not replace the stored copy with nothing.
    Keeper().GetById("gold")->Count = std::numeric_limits<float>::quiet_NaN();
    errors.clear();
    // An empty string is how a failed save is reported, and SelfSave must not store it.
    EXPECT_EQ(Keeper().SaveDataToJson(), "");
    Keeper().SelfSave();
    EXPECT_EQ(prefs.GetString("KEEPERS_PROGRESS/Keepers/TestRowKeeper.json"), stored);
    // Both the direct save and SelfSave meet the same bad row, so the messages are matched as a
    // group, by keeper name and row id.
    EXPECT_THAT(errors, ::testing::Each(HasSubstr("KEEPER.SaveToJson. TestRowKeeper: row \"gold\"")));
}

}  // namespace
