/*
 * Checks that a respec charges a rising diamond price, gives titles back, removes the owned
 * leaders and undoes the bonuses their purchases gave. The fixture models a leader as two rows: a
 * buyable one, and an owned one marked with "!" whose resource counts the hires. HireThree brings
 * the keeper to known totals through real purchases, after which the tests call the static Leaders
 * functions and read counts and maximums back. Further cases cover unpaid respecs, stale bonus
 * records, a save and reload, and the rules for listing and holding a leader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../modifications/ModificationTestSupport.h"
#include "economy/leaders/Leaders.h"

namespace {

using modification_test::ModificationFixture;
using modification_test::ResourceShape;
using modification_test::RowShape;

class FakeRespecReports final : public IRespecReports {
public:
    // Keeps one entry for each reported respec, so an empty list shows that a refused respec
    // reported nothing.
    void RecordRespec(float diamonds) override { recorded.push_back(diamonds); }
    std::vector<float> recorded;
};

// Two leaders: the builder raises the wood store by 50 and gives 20 coins,
// the merchant raises it by 30; each costs titles.
class LeadersTest : public ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        for (const char* id : {"diamond", "titles", "reespeccost", "coin", "!builder", "!merchant"}) AddResource(id);
        // The starting maximum of 100 is the value a respec has to come back to once the leaders'
        // raises are undone.
        AddResource("wood", ResourceShape{.MaxCountAtStart = 100});
        AddEffect("builder_buy", "titles", -1);
        AddEffect("builder_buy", "!builder", 1);
        AddEffect("builder_buy", "wood", 50, "Add", "MaxCount");
        // Flagged as a bonus, unlike the other count effects here. Two builders add 40 coins, and
        // the respec tests expect exactly those 40 to be gone again.
        AddEffect("builder_buy", "coin", 20)->BonusToResource = "TRUE";
        AddRow("builder", {.ModificationType = "Leader", .ActivationEffectId = "builder_buy"});
        AddRow("!builder", {.ModificationType = "LeaderGetted"});
        AddEffect("merchant_buy", "titles", -2);
        AddEffect("merchant_buy", "!merchant", 1);
        AddEffect("merchant_buy", "wood", 30, "Add", "MaxCount");
        AddRow("merchant", {.ModificationType = "Leader", .ActivationEffectId = "merchant_buy"});
        AddRow("!merchant", {.ModificationType = "LeaderGetted"});
        Give("wood", 10);
        Give("coin", 100);
    }
    // The id must belong to an existing row, because the lookup result is dereferenced directly.
    bool Buy(const std::string& id) { return ModificationsKeeper::Instance().GetById(id)->TryDoEffect(false); }
    float MaxOf(const std::string& id) { return Keeper().GetMaxCountOf(id); }
    // The builder twice and the merchant once, from 4 titles.
    void HireThree() {
        // Exactly the price of the three hires, 1 + 1 + 2, so no titles are left over to blur the
        // refund. Wood's maximum becomes 100 + 50 + 50 + 30 = 230 and coins 100 + 20 + 20 = 140.
        Give("titles", 4);
        ASSERT_TRUE(Buy("builder"));
        ASSERT_TRUE(Buy("builder"));
        ASSERT_TRUE(Buy("merchant"));
        ASSERT_EQ(MaxOf("wood"), 230);
        ASSERT_EQ(CountOf("coin"), 140);
    }

    FakeRespecReports reports;
};

TEST_F(LeadersTest, TheRespecPriceGrowsWithEveryRespec) {
    // Each price is about 1.7 times the one before, and the exact values also pin down the
    // rounding.
    const int expected[] = {8, 14, 24, 41, 70, 120, 205, 348};
    for (int count = 0; count < 8; ++count) {
        // Give sets the count instead of adding to it, so each pass prices exactly that many
        // earlier respecs.
        Give("reespeccost", static_cast<float>(count));
        EXPECT_EQ(Leaders::GetDiamondsCost(), expected[count]) << count << " respecs";
    }
}

TEST_F(LeadersTest, ARespecThatCannotBePaidChangesNothing) {
    HireThree();
    // One diamond short of the first price of 8.
    Give("diamond", 7);
    EXPECT_FALSE(Leaders::DoRespec(&reports));
    EXPECT_EQ(CountOf("diamond"), 7);
    EXPECT_EQ(CountOf("!builder"), 2);
    EXPECT_EQ(MaxOf("wood"), 230);
    EXPECT_EQ(CountOf("reespeccost"), 0);
    EXPECT_TRUE(reports.recorded.empty());
}

TEST_F(LeadersTest, ARespecGivesTheTitlesBackAndTakesBackWhatTheOwnedLeadersGave) {
    HireThree();
    Give("diamond", 8);
    ASSERT_TRUE(Leaders::DoRespec(&reports));
    EXPECT_EQ(CountOf("diamond"), 0);
    // Three titles come back, which matches the number of leaders held (2 + 1) and not the four
    // titles spent on them.
    EXPECT_EQ(CountOf("titles"), 3);
    EXPECT_EQ(CountOf("!builder"), 0);
    EXPECT_EQ(CountOf("!merchant"), 0);
    EXPECT_EQ(MaxOf("wood"), 100);
    EXPECT_EQ(CountOf("coin"), 100);
    EXPECT_EQ(CountOf("reespeccost"), 1);
    EXPECT_EQ(reports.recorded, (std::vector<float>{8}));
    // The next one costs more; with no leaders it still costs and counts.
    Give("diamond", 14);
    // One respec is already counted, so the price is the second one, 14, and uses up all the
    // diamonds. Wood's maximum stays at 100, which shows that the first respec's deductions are
    // not repeated.
    ASSERT_TRUE(Leaders::DoRespec(&reports));
    EXPECT_EQ(CountOf("diamond"), 0);
    EXPECT_EQ(CountOf("reespeccost"), 2);
    EXPECT_EQ(MaxOf("wood"), 100);
}

TEST_F(LeadersTest, BonusesRecordedForLeadersNotOwnedAreNotTakenBack) {
    // Records left by shown cells, failed buys and an earlier continent.
    Bridge().SaveLeaderMaxCountBonus("wood", 80);
    Bridge().SaveLeaderBonus("coin", 40);
    // With no titles the builder's price of 1 cannot be met, so the purchase fails and no leader
    // is held when the respec runs.
    Give("titles", 0);
    EXPECT_FALSE(Buy("builder"));
    Give("diamond", 8);
    ASSERT_TRUE(Leaders::DoRespec(&reports));
    EXPECT_EQ(MaxOf("wood"), 100);
    EXPECT_EQ(CountOf("coin"), 100);
    // The stale records are dropped by the respec even though nothing was deducted for them.
    EXPECT_TRUE(Bridge().GetSavedLeaderMaxCountDictionary().empty());
}

TEST_F(LeadersTest, ARespecAfterAReloadTakesBackTheSame) {
    HireThree();
    const std::string saved = Keeper().SaveDataToJson();
    ASSERT_FALSE(saved.empty());
    // Dropping both singletons after the save forces the respec to work from the loaded JSON
    // instead of bonus records still in memory.
    InventoryBridge::ResetInstance();
    InventoryKeeper::ResetInstance();
    ASSERT_TRUE(Keeper().LoadInventoryFromJson(saved));
    Give("diamond", 8);
    ASSERT_TRUE(Leaders::DoRespec(&reports));
    EXPECT_EQ(CountOf("titles"), 3);
    EXPECT_EQ(MaxOf("wood"), 100);
    EXPECT_EQ(CountOf("coin"), 100);
}

TEST_F(LeadersTest, TheListShowsLeadersWhoseRulesPass) {
    AddResource("!castle");
    // Passes only above 0, so the builder is hidden with no castle and listed with one.
    AddRule("court", "!castle", "More", 0);
    auto builder = ModificationsKeeper::Instance().GetById("builder");
    builder->ActivationRuleId = "court";
    EXPECT_FALSE(Leaders::NeedProcessThisObject(*builder));
    Give("!castle", 1);
    EXPECT_TRUE(Leaders::NeedProcessThisObject(*builder));
    // This row has no activation rule to fail and is still refused; its type is "LeaderGetted",
    // not "Leader".
    EXPECT_FALSE(Leaders::NeedProcessThisObject(*ModificationsKeeper::Instance().GetById("!builder")));
}

TEST_F(LeadersTest, ALeaderIsHeldFromACountOfOne) {
    EXPECT_FALSE(Leaders::HasLeader("!builder"));
    Give("!builder", 0.5f);
    EXPECT_FALSE(Leaders::HasLeader("!builder"));
    Give("!builder", 1);
    EXPECT_TRUE(Leaders::HasLeader("!builder"));
}

}  // namespace
