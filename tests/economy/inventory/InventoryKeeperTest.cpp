/*
 * Checks the inventory table itself: adding with limits, events and batches, the buffer of
 * producing items, expiry dates, maxima and loading. An item has two maxima, a clean one and an
 * effective one; storage bonuses change only the effective one, while permanent raises and repairs
 * change both. BeginUpdate and EndUpdate enclose a batch in which counts change at once, but add
 * events and expiry wait for the end. Derived fixtures add storage goods or owned buildings to the
 * same keeper, so the tests can work through bonus and repair arithmetic.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InventoryTestSupport.h"
#include "engine/crypto/Hash.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"

using namespace inventory_test;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

class InventoryKeeperTest : public InventoryFixture {
protected:
    // Event log: "add:<id>", "add:-" for the end of a batch, "bought:<id>".
    void RecordEvents() {
        // The end of a batch passes a null item to this event, so its listeners have to test for
        // null. The bought event is not raised at a batch end, and its listener reads the id
        // directly.
        Keeper().OnAddItem.AddListener(
            [this](const std::shared_ptr<KeeperItem>& item) { events.push_back("add:" + (item ? item->Id : "-")); });
        Keeper().OnBoughtItem.AddListener(
            [this](const std::shared_ptr<KeeperItem>& item) { events.push_back("bought:" + item->Id); });
    }
    std::vector<std::string> events;
};

TEST_F(InventoryKeeperTest, NewItemTakesTheStartMaximumAndIsClampedToIt) {
    AddResource("wood", {.MaxCountAtStart = 100, .IsRaw = true});
    // The limit already holds when the item is created: 250 is cut to 100. The later add meets the
    // same limit on an existing row.
    Keeper().Add("wood", 250);
    auto wood = Keeper().GetById("wood");
    ASSERT_TRUE(wood);
    EXPECT_FLOAT_EQ(wood->Count, 100);
    EXPECT_FLOAT_EQ(wood->MaxCount, 100);

    Keeper().Add("wood", 250);
    EXPECT_FLOAT_EQ(CountOf("wood"), 100);
}

TEST_F(InventoryKeeperTest, NegativeStartMaximumGivesAnUncappedItem) {
    AddResource("gold", {.MaxCountAtStart = -1});
    // A maximum of -1 means no limit, so the two adds sum to two million without being cut.
    Keeper().Add("gold", 1e6f);
    Keeper().Add("gold", 1e6f);
    EXPECT_FLOAT_EQ(CountOf("gold"), 2e6f);
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("gold"), -1);
}

TEST_F(InventoryKeeperTest, SubtractionHasNoLowerBound) {
    AddResource("wood", {.MaxCountAtStart = 100, .IsRaw = true});
    Keeper().Add("wood", 10);
    // 10 - 15 gives -5 and nothing refuses it, so a caller that must not overspend has to check
    // the count first.
    Keeper().Add("wood", -15);
    EXPECT_FLOAT_EQ(CountOf("wood"), -5);
}

TEST_F(InventoryKeeperTest, IdWithoutResourceRowIsIgnoredSilently) {
    RecordEvents();
    // An unknown id leaves no item, event or error, so a misspelt id gives no sign of itself.
    Keeper().Add("ghost", 5);
    EXPECT_FALSE(Keeper().GetById("ghost"));
    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(InventoryKeeperTest, DatesGoOntoExistingItemsOnly) {
    AddResource("!unit");
    const std::vector<engine::DateTime> dates{clock.Now().AddSeconds(60)};
    // The first add creates the item and drops the dates; the second finds the item and stores
    // them. The count is then 2 with one date. That date lies a minute ahead, so it does not
    // expire during the test.
    Keeper().Add("!unit", 1, &dates);
    EXPECT_THAT(Keeper().GetById("!unit")->ExpirationDates, IsEmpty());
    Keeper().Add("!unit", 1, &dates);
    EXPECT_EQ(Keeper().GetById("!unit")->ExpirationDates, dates);
}

TEST_F(InventoryKeeperTest, AddsOutsideABatchRaiseAddThenBoughtForNonRawItems) {
    AddResource("!house");
    AddResource("wood", {.IsRaw = true});
    RecordEvents();
    Keeper().Add("!house", 1);  // new row
    Keeper().Add("!house", 1);  // existing row
    Keeper().Add("wood", 1);
    // The add event comes before the bought event, for new and existing rows alike. Raw goods
    // raise only the first.
    EXPECT_THAT(events, ElementsAre("add:!house", "bought:!house", "add:!house", "bought:!house", "add:wood"));
}

TEST_F(InventoryKeeperTest, BatchRaisesOneAddWithoutItemAtItsEnd) {
    AddResource("!house");
    AddResource("wood", {.IsRaw = true});
    // Wood is created before recording starts, so the batch covers both an existing row and a new
    // one.
    Keeper().Add("wood", 1);
    RecordEvents();
    Keeper().BeginUpdate();
    Keeper().Add("wood", 1);
    Keeper().Add("!house", 1);  // a new row inside the batch raises nothing either
    EXPECT_THAT(events, IsEmpty());
    Keeper().EndUpdate();
    // Two adds end in one event without an item, and the house gets no bought event. Listeners
    // that need to know what changed must look at the whole table.
    EXPECT_THAT(events, ElementsAre("add:-"));
    EXPECT_FLOAT_EQ(CountOf("wood"), 2);
}

TEST_F(InventoryKeeperTest, BufferHoldsActiveItemsWithTheirOwnModificationRow) {
    for (const char* id : {"!house", "!farm", "!mine", "gold"}) AddResource(id);
    modifications.AddRow("!house");
    modifications.AddRow("!farm");
    Keeper().Add("!house", 1);
    Keeper().Add("!farm", 2);
    Keeper().Add("!mine", 1);  // no row of its own id
    Keeper().Add("gold", 1);
    // An item enters the buffer only if a modification row has exactly its id, so !mine and gold
    // stay out.
    EXPECT_THAT(BufferIds(), ElementsAre("!house", "!farm"));
    EXPECT_EQ(Keeper().GetCollectedModificators()[0].Modification->Id, "!house");

    // Switching rebuilds the buffer, also inside a batch.
    Keeper().BeginUpdate();
    Keeper().SetActive("!house", false);
    EXPECT_THAT(BufferIds(), ElementsAre("!farm"));
    Keeper().SetActive("!house", true);
    Keeper().EndUpdate();
    // The house is back in first place. The buffer is rebuilt in table order, so a reactivated
    // item is not put at the end.
    EXPECT_THAT(BufferIds(), ElementsAre("!house", "!farm"));

    // Removing and clearing must also empty the buffer, or production would go on with items that
    // are no longer owned.
    Keeper().Remove(Keeper().GetById("!farm"));
    EXPECT_THAT(BufferIds(), ElementsAre("!house"));
    Keeper().Clear();
    EXPECT_THAT(BufferIds(), IsEmpty());
}

TEST_F(InventoryKeeperTest, PassedExpiryDatesTakeOneUnitEachFromBufferedItemsOnly) {
    for (const char* id : {"!guard", "!idle", "!plain"}) AddResource(id);
    modifications.AddRow("!guard");
    modifications.AddRow("!idle");
    const std::vector<engine::DateTime> dates{clock.Now().AddSeconds(10), clock.Now().AddSeconds(20),
                                              clock.Now().AddSeconds(100)};
    for (const char* id : {"!guard", "!idle", "!plain"}) {
        // Two calls are needed because dates are stored only on an item that already exists. Each
        // item ends with 3 units and 3 dates.
        Keeper().Add(id, 2);
        Keeper().Add(id, 1, &dates);
    }
    Keeper().SetActive("!idle", false);

    // After 30 seconds the dates at 10 and 20 have passed and the one at 100 has not.
    clock.Advance(30);
    Keeper().BeginUpdate();
    Keeper().Add("!plain", 0);  // counted adds in a batch do not rebuild
    // Expiry is applied when the buffer is rebuilt, which waits for the end of the batch, so the
    // guard still has its 3 units here.
    EXPECT_FLOAT_EQ(CountOf("!guard"), 3);
    Keeper().EndUpdate();

    // Two passed dates take one unit each, 3 - 2 = 1, and are removed from the list. The third
    // date remains for later.
    EXPECT_FLOAT_EQ(CountOf("!guard"), 1);
    EXPECT_EQ(Keeper().GetById("!guard")->ExpirationDates, std::vector<engine::DateTime>{dates[2]});
    EXPECT_FLOAT_EQ(CountOf("!idle"), 3);   // inactive
    EXPECT_FLOAT_EQ(CountOf("!plain"), 3);  // no modification row of its own id
}

TEST_F(InventoryKeeperTest, DefaultAddMaxCountRaisesBothMaximaAndTheEventEvenInABatch) {
    AddResource("wood", {.MaxCountAtStart = 100, .IsRaw = true});
    Keeper().Add("wood", 10);
    RecordEvents();
    Keeper().BeginUpdate();
    Keeper().DefaultAddMaxCount("wood", 50);
    // Unlike a counted add, a raised maximum reports its item at once, even inside a batch.
    EXPECT_THAT(events, ElementsAre("add:wood"));
    Keeper().EndUpdate();
    // Both maxima go from 100 to 150, so the raise survives a later reset to the clean value.
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("wood"), 150);
    EXPECT_FLOAT_EQ(Keeper().GetClearMaxCountOf("wood"), 150);
    Keeper().DefaultAddMaxCount("absent", 50);  // nothing to raise
    EXPECT_FALSE(Keeper().GetById("absent"));
}

// An uncapped item used to become capped at add - 1 and its count froze there.
TEST_F(InventoryKeeperTest, DefaultAddMaxCountLeavesAnUncappedItemUncapped) {
    AddResource("knowledge", {.MaxCountAtStart = -1});
    Keeper().Add("knowledge", 10);
    Keeper().DefaultAddMaxCount("knowledge", 50);
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("knowledge"), -1);
    EXPECT_FLOAT_EQ(Keeper().GetClearMaxCountOf("knowledge"), -1);
    // 110 is more than the 49 that -1 + 50 would have allowed, so the add proves that there is no
    // limit.
    Keeper().Add("knowledge", 100);
    EXPECT_FLOAT_EQ(CountOf("knowledge"), 110);
}

// Sets up storage goods that all start with a maximum of 100. Population, ship and trains have the
// same flags as wood, yet storage bonuses must pass them over by id; gold is passed over because
// it lacks the flag.
class InventoryStorageTest : public InventoryKeeperTest {
protected:
    void SetUp() override {
        InventoryKeeperTest::SetUp();
        for (const char* id : {"wood", "population", "ship", "trains"}) {
            AddResource(id, {.MaxCountAtStart = 100, .IsRaw = true, .AddStorageBonus = true});
            Keeper().Add(id, 0);
        }
        AddResource("gold", {.MaxCountAtStart = 100});
        Keeper().Add("gold", 0);
    }
    void AddDepotLevels(float levels) {
        // The depot's level is simply its count, and the legacy tag is needed for the bonus to
        // work.
        AddResource("!depot", {.Tag = "legacy"});
        Keeper().Add("!depot", levels);
    }
    void ExpectUntouched() {
        for (const char* id : {"population", "ship", "trains", "gold"}) EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf(id), 100) << id;
    }
};

TEST_F(InventoryStorageTest, StorageBonusMultipliesAndCancelDividesStorageMaximaOnly) {
    // 100 * 1.5 = 150, and cancelling divides by the same 1.5. The caller must therefore cancel
    // with the value it accepted, or the maximum does not return to 100.
    Keeper().AcceptStorageBonus(0.5f);
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("wood"), 150);
    EXPECT_FLOAT_EQ(Keeper().GetClearMaxCountOf("wood"), 100);
    ExpectUntouched();
    Keeper().CancelStorageBonus(0.5f);
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("wood"), 100);
}

TEST_F(InventoryStorageTest, DepotLevelsCompoundOneByOneButNotOnTheResetPath) {
    Keeper().AcceptDepotBonus();  // no depot yet: nothing
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("wood"), 100);

    AddDepotLevels(3);
    // Each call multiplies the current maximum by 1.01, so three calls give about 103.03.
    for (int i = 0; i < 3; ++i) Keeper().AcceptDepotBonus();
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("wood"), 100 * 1.01f * 1.01f * 1.01f);
    ExpectUntouched();

    // This path starts again from the clean maximum and adds one percent per level in a single
    // step: 100 * 1.03 = 103. It replaces the compounded result and does not build on it.
    Keeper().AcceptDepotBonuses();
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("wood"), 103);
    ExpectUntouched();
}

TEST_F(InventoryStorageTest, DepotOutsideTheLegacyTagDoesNothing) {
    // Same id and level as a working depot but without the tag, so neither bonus path may touch
    // wood.
    AddResource("!depot");
    Keeper().Add("!depot", 3);
    Keeper().AcceptDepotBonus();
    Keeper().AcceptDepotBonuses();
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("wood"), 100);
}

class ValidateMaxCountsTest : public InventoryKeeperTest {
protected:
    // Two owned silos, each +50 wood maximum and +10 % of it; the percentage
    // row comes first in the table, but every "Add" is applied before any "Inc".
    void SetUp() override {
        InventoryKeeperTest::SetUp();
        AddResource("wood", {.MaxCountAtStart = 100, .IsRaw = true});
        AddResource("!silo");
        AddResource("!depot", {.Tag = "legacy"});
        modifications.AddRow("silo", "Building", "silo_buy");
        AddEffect("silo_buy", "wood", "MaxCount", "Inc", 10);
        AddEffect("silo_buy", "wood", "MaxCount", "Add", 50);
        // An effect on the count of the same resource must not enter the maximum; if it did, the
        // result would be far above 240.
        AddEffect("silo_buy", "wood", "Count", "Add", 1000);
        Keeper().Add("wood", 0);
        Keeper().Add("!silo", 2);
    }
    // The two 10 % shares are added to 20 %, not compounded: 200 * 1.2 = 240, where compounding
    // would give 242. Applying the percentage first would give 100 * 1.2 + 100 = 220.
    static constexpr float expected = (100 + 2 * 50) * 1.2f;  // 240
};

TEST_F(ValidateMaxCountsTest, WithoutAnOwnedDepotOnlyWarns) {
    Keeper().ValidateMaxCounts();
    EXPECT_THAT(warnings, ElementsAre("NO DEPOT"));
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("wood"), 100);

    // A depot with count 0 is treated like none at all, so the maximum stays at 100 although the
    // silos call for 240.
    Keeper().Add("!depot", 0);  // present but not owned
    Keeper().ValidateMaxCounts();
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("wood"), 100);
}

TEST_F(ValidateMaxCountsTest, RepairsACleanMaximumThatDriftedFromTheOwnedEffects) {
    // Adding the silos directly did not apply their effects, so the clean maximum is still 100
    // when validation starts with an owned depot.
    Keeper().Add("!depot", 1);
    Keeper().ValidateMaxCounts();
    EXPECT_FLOAT_EQ(Keeper().GetClearMaxCountOf("wood"), expected);
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("wood"), expected);
    // The whole repair is reported as one warning, in which applyCount is the number of silos
    // owned.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("ITEM_WITH_RAW_RES: "));
    EXPECT_THAT(warnings[0], HasSubstr("applyCount=2"));
    EXPECT_THAT(warnings[0], HasSubstr("CleanCount correction: item=wood, newCleanCount=240"));
}

TEST_F(ValidateMaxCountsTest, ToleratesAThousandthAndNoMore) {
    Keeper().Add("!depot", 1);
    struct Case {
        float clean;
        float after;
    };
    // The first value is 0.0005 off and is left alone. The second is 0.002 off and is set back to
    // 240.
    for (const Case c : {Case{expected + 0.0005f, expected + 0.0005f}, Case{expected - 0.002f, expected}}) {
        auto wood = Keeper().GetById("wood");
        wood->SetCleanCount(c.clean);
        // 999 is a marker that no calculation here gives. It remains if the clean maximum is
        // accepted and is overwritten when the clean maximum is repaired.
        wood->MaxCount = 999.0f;
        Keeper().ValidateMaxCounts();
        EXPECT_FLOAT_EQ(wood->CleanCount(), c.after) << c.clean;
        EXPECT_FLOAT_EQ(wood->MaxCount, c.clean == c.after ? 999.0f : c.after) << c.clean;
    }
}

TEST_F(InventoryKeeperTest, TagQueriesSkipItemsWithoutResourceRows) {
    AddResource("coin", {.Tag = "Currency"});
    AddResource("gem", {.Tag = "Currency"});
    Keeper().Add("coin", 2);
    Keeper().Add("gem", 3.5f);
    // Loading brings in "old", which has no resource row and could not have been created by Add.
    ASSERT_TRUE(Keeper().LoadInventoryFromJson(
        R"({"Type":"InventoryKeeper","Items":{"coin":{"Items":[{"Id":"coin","Count":2.0}]},)"
        R"("gem":{"Items":[{"Id":"gem","Count":3.5}]},"old":{"Items":[{"Id":"old","Count":7.0}]}}})"));
    // 2 + 3.5 = 5.5. The row without a resource has no tag to compare and must be skipped without
    // failing.
    EXPECT_FLOAT_EQ(Keeper().GetCountOfByTag("Currency"), 5.5f);
    EXPECT_EQ(Keeper().GetAllByTag("Currency").size(), 2u);
    EXPECT_FLOAT_EQ(CountOf("old"), 7);  // kept, though nothing describes it
}

TEST_F(InventoryKeeperTest, ActivityQueries) {
    AddResource("!a");
    Keeper().Add("!a", 0);
    // IsActive answers true for an item that does not exist, so it cannot serve as a test of
    // ownership. The stricter query needs an item that exists, has a count above 0 and is switched
    // on.
    EXPECT_TRUE(Keeper().IsActive("absent"));
    EXPECT_FALSE(Keeper().isPresentAndActive("absent"));
    EXPECT_FALSE(Keeper().isPresentAndActive("!a"));  // count 0
    Keeper().Add("!a", 1);
    EXPECT_TRUE(Keeper().isPresentAndActive("!a"));
    Keeper().SetActive("!a", false);
    EXPECT_FALSE(Keeper().IsActive("!a"));
    EXPECT_FALSE(Keeper().isPresentAndActive("!a"));
}

// The keeper never fills itself from its own key: the profile carries the
// inventory. The older key's longest variant is only carried over.
TEST_F(InventoryKeeperTest, SelfLoadCarriesTheLongestOlderCopyOverWithoutLoadingIt) {
    // The store is a local object behind a global pointer, so the pointer is set back to null
    // before the test ends.
    engine::PlayerPrefsStore prefs;
    engine::PlayerPrefs::SetStore(&prefs);
    const std::string table = R"({"Type":"InventoryKeeper","Items":{"gold":{"Items":[{"Id":"gold","Count":5.0}]}}})";
    // The two variants have a gap between their numbers, and the longer text is the one that must
    // be chosen.
    engine::PlayerPrefs::SetString("old-inventory-1", "{}");
    engine::PlayerPrefs::SetString("old-inventory-3", table);
    Keeper().LegacyProgressKey = "old-inventory-";
    // Save data never reaches the log in plain text: a length and a short hash do.
    std::vector<std::string> lines;
    const int listener = engine::Debug::AddListener(
        [&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    Keeper().SelfLoad(true);
    // The older text is now under the current key and in the loaded-progress string, but no row
    // was created from it.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Keeper().ConfigProgressPath()), table);
    EXPECT_EQ(Keeper().KeeprsLoadedProgress(), table);
    EXPECT_EQ(Keeper().Count(), 0);

    // This is the call that does fill the table from the text it is given.
    Keeper().SaveFromFile(table);
    EXPECT_FLOAT_EQ(CountOf("gold"), 5);
    // The listener writes to a local vector, so it has to be removed before that vector goes out
    // of scope.
    engine::Debug::RemoveListener(listener);
    const std::string tag = "length=" + std::to_string(table.size()) + ", sha256=" + engine::Hash::Short(table);
    EXPECT_THAT(lines, Contains(HasSubstr("EXIST INVENTORY: " + tag)));
    EXPECT_THAT(lines, Contains(HasSubstr("LOAD INVENTORY FROM JSON: " + tag)));
    // The quoted member name occurs in the save text, so finding it in a log line would mean that
    // raw data had been written out.
    EXPECT_THAT(lines, Each(Not(HasSubstr("\"Count\""))));
    engine::PlayerPrefs::SetStore(nullptr);
}

}  // namespace
