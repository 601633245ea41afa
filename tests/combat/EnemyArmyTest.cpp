/*
 * Checks how an enemy army is built from a power budget and the rows of the battle table. The rows
 * whose band holds the budget and whose unit has the wanted tag are taken in turn, and their
 * formulas give the counts and the summed reward. A land budget is first multiplied by a random
 * draw and truncated, while a sea budget is not. Each test adds its own bands to the shared keeper
 * and sets the random source before it asks for an army.
 */
#include <cmath>

#include "CombatTestSupport.h"

namespace {

using combat_test::CombatFixture;
using combat_test::UnitShape;

class EnemyArmy : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        AddUnit("raider");
        AddUnit("archer");
        AddUnit("frigate", {.Tag = "Ship"});
    }
    // Returns -999 for a unit that is not in the army, which keeps absence apart from the zero and
    // negative counts an army can hold.
    int CountIn(const CollectedBattleInfo& army, const std::string& id) {
        const int* count = army.Find(id);
        return count ? *count : -999;
    }
    BattleKeeper& Bands() { return BattleKeeper::Instance(); }
};

TEST_F(EnemyArmy, ALandBudgetIsScaledByChanceAndTruncatedWhileASeaBudgetIsUsedAsItStands) {
    AddBand(0, 0, "raider", "1");
    AddBand(19, 19, "raider", "2");
    AddBand(39, 39, "frigate", "power");
    // Guards the sea budget: if 39 slipped to 38, this row would give 100 frigates instead of 39.
    AddBand(20, 38, "frigate", "100");
    random.value = 0.99f;
    EXPECT_EQ(CountIn(Bands().GetUnitsForPower(0.9f, "Soldier"), "raider"), 1);  // 0.891 truncates to 0
    random.value = 0.5f;
    EXPECT_EQ(CountIn(Bands().GetUnitsForPower(39, "Soldier"), "raider"), 2);  // 19.5 -> 19, both bounds inclusive
    const auto sea = Bands().GetUnitsForPower(39, "Ship");
    EXPECT_EQ(CountIn(sea, "frigate"), 39);
    EXPECT_EQ(sea.Units.size(), 1u) << "a land unit never joins a fleet";
}

TEST_F(EnemyArmy, FormulasReplacePowerThenRandomThenTheUnitsAlreadyInTheArmy) {
    // This item is "archer" without the "!", so it is separate from "!archer", which counts the
    // unit. Its 7 can only reach a formula by the plain name.
    AddResource("archer");
    Give("archer", 7);
    // At power 10 the count is 5. The row's own unit joins the army before its reward is worked
    // out, so the reward is 5*3 + 0.5*10 = 20.
    AddBand(10, 10, "raider", "power/2", "raider*3+random*10");
    // archer is not in the army yet: it reads the inventory's "archer".
    AddBand(10, 10, "archer", "archer+raider", "archer");
    // A second row replaces the count; its reward sees the new one.
    AddBand(10, 10, "raider", "2", "raider");
    random.value = 0.5f;  // the land budget: 20 x 0.5
    const auto army = Bands().GetUnitsForPower(20, "Soldier");
    ASSERT_EQ(army.Units.size(), 2u);
    // The replaced raider row keeps its first place in the army.
    EXPECT_EQ(army.Units[0].first->Id, "raider");
    EXPECT_EQ(army.Units[0].second, 2);
    // 7 from the inventory plus the 5 raiders of the first row.
    EXPECT_EQ(CountIn(army, "archer"), 12);
    EXPECT_FLOAT_EQ(army.Reward, (5 * 3 + 5) + 12 + 2);

    // 0.12344 is rounded to 0.1234, so the terms are 42, 1234 and 0.1234. Without the rounding the
    // middle term would be 1234.4.
    random.script = {0.12344f};
    EXPECT_FLOAT_EQ(Bands().CalculateFormula({}, "power+random*10000+random", 42), 42 + 1234 + 0.1234f)
        << "one draw, rounded to four places, serves every \"random\"";
}

TEST_F(EnemyArmy, CountsTruncateTowardZeroAndStayInTheArmyWhenNotPositive) {
    // The budget is 5 x 0.5, truncated to 2, which lies in the band. Rounding down would turn -2.5
    // into -3, so the expected -2 shows truncation toward zero.
    for (const auto& [formula, expected] : std::vector<std::pair<std::string, int>>{
             {"3.99", 3}, {"0-2.5", -2}, {"0", 0}, {"random*10", 5}}) {
        BattleKeeper::ResetInstance();
        AddBand(0, 100, "raider", formula);
        EXPECT_EQ(CountIn(Bands().GetUnitsForPower(5, "Soldier"), "raider"), expected) << formula;
    }
}

// A row with an unknown unit is passed over quietly, but a formula that cannot be parsed throws,
// so no half-built army is returned.
TEST_F(EnemyArmy, RowsOfAMissingUnitAreSkippedAndABadFormulaBuildsNoArmy) {
    AddBand(0, 100, "ghost", "5");
    EXPECT_TRUE(Bands().GetUnitsForPower(50, "Soldier").Units.empty());
    AddBand(0, 100, "raider", "(1+");
    EXPECT_THROW(Bands().GetUnitsForPower(50, "Soldier"), BattleDataError);
}

TEST_F(EnemyArmy, AHugeSeaBudgetIsWrittenInAFormTheParserReads) {
    // 30 x 1.3^49 passes ten million, whose shortest text carries an exponent.
    const float budget = 30.0f * std::pow(1.3f, 49.0f);
    // The budget is about 11.49 million, so the count and the reward both come to roughly 11,490.
    // One formula divides and the other multiplies, to try the written number in both places.
    AddBand(0, 1e12f, "frigate", "power/1000", "power*0.001");
    const auto army = Bands().GetUnitsForPower(budget, "Ship");
    EXPECT_EQ(CountIn(army, "frigate"), static_cast<int>(std::trunc(budget / 1000)));
    EXPECT_NEAR(army.Reward, budget * 0.001f, 1);
}

}  // namespace
