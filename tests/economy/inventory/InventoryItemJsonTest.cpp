/*
 * Checks how inventory rows are written to JSON, read back and copied. The tests fill the keeper,
 * save or hand it text, and then compare items, both maxima and the production buffer, which must
 * follow whichever table is now loaded. Reading is lenient about absent members and odd numbers,
 * but text it rejects must leave the old rows alone. Copies matter because the autosave works on a
 * copied table while the live one goes on changing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "InventoryTestSupport.h"

using namespace inventory_test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using InventoryItemJsonTest = InventoryFixture;

// The rows go between the braces of Items, so the caller supplies comma-separated members, each an
// id mapped to an object with its own Items list.
std::string Wrap(const std::string& rows) { return R"({"Type":"InventoryKeeper","Items":{)" + rows + "}}"; }

TEST_F(InventoryItemJsonTest, RowsSurviveTheKeeperJsonRoundTrip) {
    AddResource("!house");
    AddResource("gold", {.MaxCountAtStart = 500});
    // With this row the house could be buffered, so the empty buffer at the end is due to its
    // inactive flag alone.
    modifications.AddRow("!house");
    Keeper().Add("!house", 3);
    Keeper().Add("gold", 12.5f);
    auto house = Keeper().GetById("!house");
    house->Active = false;
    house->BoostStartDate = engine::DateTime::FromParts(2026, 3, 4, 5, 6, 7);
    // FromParts returns an optional. The list holds plain dates, hence the dereference here.
    house->ExpirationDates = {*engine::DateTime::FromParts(2027, 1, 2, 3, 4, 5)};
    // This raises both maxima from 500 to 600. The next assignment moves only the effective one,
    // so the JSON has to carry two different values.
    Keeper().DefaultAddMaxCount("gold", 100);
    Keeper().GetById("gold")->MaxCount = 900.0f;  // a storage bonus on top of the clean 600

    const std::string json = Keeper().SaveDataToJson();
    EXPECT_THAT(json, Not(HasSubstr("\"Active\":false")));  // false is the reader's default

    // A fresh keeper proves that the values come from the text. The old house item stays alive
    // through its shared pointer and serves for comparison.
    InventoryKeeper::ResetInstance();
    ASSERT_TRUE(Keeper().LoadInventoryFromJson(json));
    auto back = Keeper().GetById("!house");
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->Count, 3);
    EXPECT_FLOAT_EQ(back->MaxCount, -1);
    EXPECT_FALSE(back->Active);
    EXPECT_EQ(back->BoostStartDate, house->BoostStartDate);
    EXPECT_FALSE(back->BoostAvailableDate.has_value());
    EXPECT_EQ(back->ExpirationDates, house->ExpirationDates);
    auto gold = Keeper().GetById("gold");
    EXPECT_TRUE(gold->Active);
    EXPECT_FLOAT_EQ(gold->Count, 12.5f);
    EXPECT_FLOAT_EQ(gold->MaxCount, 900);
    EXPECT_FLOAT_EQ(gold->CleanCount(), 600);
    // Saving what was loaded must give the same text, so repeated saves do not drift.
    EXPECT_EQ(Keeper().SaveDataToJson(), json);
    // The inactive house is not buffered after the load.
    EXPECT_TRUE(Keeper().GetCollectedModificators().empty());
}

TEST_F(InventoryItemJsonTest, MissingAndOddMembersReadAsTheProfileAlwaysHadThem) {
    ASSERT_TRUE(Keeper().LoadInventoryFromJson(Wrap(
        R"("a":{"Items":[{"Id":"a"}]},)"
        R"("b":{"Items":[{"Id":"b","Count":"12.5","MaxCount":null,"Active":true}]},)"
        R"("c":{"Items":[{"Id":"c","Count":"abc","MaxCount":40.0,"CleanCount":30.0}]})")));
    // A row that omits Active is read as inactive, although newly added items start active.
    auto a = Keeper().GetById("a");
    EXPECT_FLOAT_EQ(a->Count, 0);
    EXPECT_FLOAT_EQ(a->MaxCount, -1);
    EXPECT_FALSE(a->Active);
    EXPECT_FLOAT_EQ(a->CleanCount(), 0);  // a missing clean maximum reads 0

    // A number inside quotes is parsed, and a null maximum reads like a missing one, as uncapped.
    auto b = Keeper().GetById("b");
    EXPECT_FLOAT_EQ(b->Count, 12.5f);
    EXPECT_FLOAT_EQ(b->MaxCount, -1);
    EXPECT_TRUE(b->Active);

    // A count that cannot be parsed becomes 0 without losing the row or failing the load.
    auto c = Keeper().GetById("c");
    EXPECT_FLOAT_EQ(c->Count, 0);
    EXPECT_FLOAT_EQ(c->MaxCount, 40);
    EXPECT_FLOAT_EQ(c->CleanCount(), 30);
}

// Production must not go on feeding rows of the table a load replaced.
TEST_F(InventoryItemJsonTest, LoadingATableRebuildsTheBuffer) {
    AddResource("!house");
    modifications.AddRow("!house");
    modifications.AddRow("!farm");
    Keeper().Add("!house", 1);
    ASSERT_EQ(BufferIds(), std::vector<std::string>{"!house"});
    ASSERT_TRUE(Keeper().LoadInventoryFromJson(Wrap(R"("!farm":{"Items":[{"Id":"!farm","Count":1.0,"Active":true}]})")));
    ASSERT_EQ(BufferIds(), std::vector<std::string>{"!farm"});
    // The buffer entry must refer to the very item in the table; otherwise production would work
    // on an object nobody reads.
    EXPECT_EQ(Keeper().GetCollectedModificators()[0].Item, Keeper().GetById("!farm"));
}

TEST_F(InventoryItemJsonTest, MalformedTextLeavesTheRowsAsTheyWere) {
    AddResource("gold");
    Keeper().Add("gold", 5);
    // The first text is well-formed but has a string where a flag belongs; the second is not JSON.
    // The first row has no Count, so a partly applied load would show up as 0 instead of 5.
    EXPECT_FALSE(Keeper().LoadInventoryFromJson(Wrap(R"("gold":{"Items":[{"Id":"gold","Active":"yes"}]})")));
    EXPECT_FALSE(Keeper().LoadInventoryFromJson("{not json"));
    EXPECT_FLOAT_EQ(CountOf("gold"), 5);
}

TEST_F(InventoryItemJsonTest, CloneSharesNothingMutable) {
    modifications.AddRow("wood");
    AddResource("wood", {.MaxCountAtStart = 100, .IsRaw = true, .AddStorageBonus = true});
    Keeper().Add("wood", 10);
    auto wood = Keeper().GetById("wood");
    wood->ExpirationDates = {clock.Now()};
    wood->GetMaxCount();  // caches the resource row
    const std::shared_ptr<KeeperItem> liveModification = wood->relatedModification();
    ASSERT_TRUE(liveModification);
    // Owner counts are taken once the live item has looked up its rows. If they are equal after
    // cloning, the copy has kept no reference to them.
    const long modificationOwners = liveModification.use_count();
    const long resourceOwners = wood->relatedResource().use_count();

    // Clone returns a pointer to the base type. Ownership is released and taken over in one
    // expression, so the copy is not leaked.
    auto clone = std::unique_ptr<InventoryItem>(static_cast<InventoryItem*>(wood->Clone().release()));
    // The copy goes to the autosave's worker: it holds none of the live rows it had looked up.
    EXPECT_EQ(liveModification.use_count(), modificationOwners);
    EXPECT_EQ(wood->relatedResource().use_count(), resourceOwners);
    clone->Count = 1.0f;
    clone->ExpirationDates.clear();
    clone->SetCleanCount(5);
    EXPECT_FLOAT_EQ(wood->Count, 10);
    EXPECT_EQ(wood->ExpirationDates.size(), 1u);
    EXPECT_FLOAT_EQ(wood->CleanCount(), 100);
    ASSERT_TRUE(clone->relatedResource()) << "looked up afresh when asked";
    EXPECT_EQ(clone->relatedResource()->Id, "wood");

    // The autosave serialises the copied table, not the live one.
    const auto copied = Keeper().ItemsClone();
    // Changing the live count after the copy shows which table gets saved: 10 is the copy, 99
    // would be the live row.
    wood->Count = 99.0f;
    EXPECT_THAT(Keeper().SaveInventoryKeeperToJson(copied), HasSubstr("\"Count\":10.0"));
}

TEST_F(InventoryItemJsonTest, StorageMaximumScalesWithTheStorageBonusCount) {
    AddResource("wood", {.MaxCountAtStart = 100, .IsRaw = true, .AddStorageBonus = true});
    AddResource("gold", {.MaxCountAtStart = 100});
    AddResource("!storage_bonus");
    Keeper().Add("wood", 0);
    Keeper().Add("gold", 0);
    Keeper().Add("!storage_bonus", 3);
    // The bonus item's count acts as a factor, 100 * 3 = 300. Gold lacks AddStorageBonus and keeps
    // 100.
    EXPECT_FLOAT_EQ(Keeper().GetById("wood")->GetMaxCount(), 300);
    EXPECT_FLOAT_EQ(Keeper().GetById("gold")->GetMaxCount(), 100);
}

}  // namespace
