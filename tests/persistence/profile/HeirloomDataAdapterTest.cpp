/*
 * Tests the adapter that turns the heirloom repository and its slots into saved records and back.
 * The tests build heirlooms with the fixture's builder, read the records and the slot map through
 * the adapter, and load them again into the same repository. CanLoad is the check and Load the
 * change: a caller asks the first before the second, and a refusal leaves the repository as it
 * was. Loading restores an active flag without paying out its bonus again.
 */
#include <gtest/gtest.h>

#include "economy/heirlooms/HeirloomTestSupport.h"
#include "persistence/profile/HeirloomDataAdapter.h"

namespace heirloom_test {
namespace {

using Records = std::vector<Services::CollectionPlayerData::HeirloomData>;

// Wires the adapter to the fixture's repository, settings and slots, so both sides of a save share
// the same objects.
class HeirloomDataAdapterTest : public HeirloomFixture {
protected:
    void SetUp() override {
        HeirloomFixture::SetUp();
        adapter.Construct(repository, settings, slots);
    }
    HeirloomDataAdapter adapter;
};

TEST_F(HeirloomDataAdapterTest, RecordsRoundTripWithSlotsAndActiveFlag) {
    // The inventory item that opens the slot has a leading "!", while the slot itself is named
    // without it.
    Give("!heirloomslot1", 1);
    auto worn = builder.Start().WithPrefix().WithName().WithSuffix().WithHonorific().Build();
    worn->UpgradeHeirloom();
    repository.AddHeirloom(worn);
    ASSERT_TRUE(slots.SetHeirloomToSlot(worn));
    worn->ActivateHeirloomBonus();
    // A second heirloom, neither worn nor upgraded, so the save holds one record of each kind.
    repository.AddHeirloom(builder.Start().WithPrefix().WithName().WithSuffix().WithHonorific().Build());

    const Records saved = adapter.GetSaveData();
    const Data::SlotMap savedSlots = adapter.GetSlotSaveData();
    ASSERT_EQ(saved.size(), 2u);
    // Effects are saved in the order prefix, name, suffix, honorific. The prefix is read from the
    // heirloom itself, while the other three are expected by fixed id.
    EXPECT_EQ(saved[0].Effects, (std::vector<std::string>{worn->GetEffectByType(Data::HeirloomType::Prefix)->Id,
                                                          "name_a", "suffix_a", "honorific_a"}));
    EXPECT_TRUE(saved[0].Active);
    EXPECT_FLOAT_EQ(saved[0].Level, 2);
    // Read after the bonus was activated, so applying it once more during a load would change the
    // count.
    const float power = CountOf("!power");

    std::string error;
    ASSERT_TRUE(adapter.CanLoad(saved, error)) << error;
    adapter.Load(saved, savedSlots);
    adapter.Load(saved, savedSlots);  // a second load keeps one copy of each
    EXPECT_EQ(adapter.GetSaveData(), saved);
    EXPECT_EQ(adapter.GetSlotSaveData(), savedSlots);
    EXPECT_TRUE(repository.GetHeirloomModelById(worn->Id)->GetState());
    // The bonus is in the saved inventory already: loading does not apply it again.
    EXPECT_FLOAT_EQ(CountOf("!power"), power);
}

TEST_F(HeirloomDataAdapterTest, RefusesUnknownOrRepeatedEffectsAndChangesNothing) {
    repository.AddHeirloom(builder.Start().WithPrefix().WithName().Build());
    const Records before = adapter.GetSaveData();
    Services::CollectionPlayerData::HeirloomData bad;
    bad.Id = "x";
    // The first list names an effect that does not exist. The second has two known effects, but
    // both are prefixes.
    for (const auto& effects : {std::vector<std::string>{"prefix_a", "nope"},
                                std::vector<std::string>{"prefix_a", "prefix_b"}}) {
        bad.Effects = effects;
        std::string error;
        EXPECT_FALSE(adapter.CanLoad({bad}, error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(adapter.GetSaveData(), before);
}

TEST_F(HeirloomDataAdapterTest, ASlotNamingAMissingHeirloomLoadsFree) {
    Give("!heirloomslot1", 1);
    // The slot keeps its name and loses its heirloom, so the next save writes an empty id instead
    // of "sold_long_ago".
    adapter.Load({}, {{"heirloomslot1", "sold_long_ago"}, {"heirloomslot2", ""}});
    EXPECT_TRUE(slots.IsSlotFree("heirloomslot1"));
    EXPECT_EQ(adapter.GetSlotSaveData(), (Data::SlotMap{{"heirloomslot1", ""}, {"heirloomslot2", ""}}));
}

}  // namespace
}  // namespace heirloom_test
