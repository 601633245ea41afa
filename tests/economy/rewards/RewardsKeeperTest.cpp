/*
 * Exercises drawing rewards from tagged row tables: chance, rules, amount formulas, the loot
 * bonus, maximum rows, availability and salvage. Table puts rows into the RewardsKeeper singleton
 * and hands back the list for their tag, and Draw passes it to TryApplyRewards, either applying
 * the result or only estimating it. Two random sources are at work: the fixture's fixed engine
 * source supplies rand in formulas, while the seeded RandomTool decides chances. Error log lines
 * are collected so that a test can check how a broken formula is reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../modifications/ModificationTestSupport.h"
#include "economy/rewards/RewardsKeeper.h"
#include "economy/trade/TradeKeepers.h"
#include "engine/core/Random.h"
#include "framework/formula/FormulaNumber.h"
#include "framework/util/RandomTool.h"

namespace {

using modification_test::ModificationFixture;
using modification_test::ResourceShape;

// The engine source with a fixed value, counting its draws.
class FixedRandom final : public engine::IRandomSource {
public:
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float minInclusive, float) override { return minInclusive; }
    float Value() override {
        ++draws;
        return value;
    }
    void Seed(uint32_t) override {}

    float value = 0.5f;
    int draws = 0;
};

// Chance defaults to 1, so a row given only a resource and a formula is not left to luck. IsMax is
// text, with "TRUE" for a row that raises the maximum.
struct RowShape {
    std::string ResourceId;
    std::string AmountFormula;
    float Chance = 1;
    std::string RuleId{};
    std::string IsMax{};
};

class Rewards : public ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        RewardsKeeper::ResetInstance();
        ShipKeeper::ResetInstance();
        // The engine source is a member of this fixture, and the log listener below captures this,
        // so TearDown has to detach both before the fixture is destroyed.
        engine::Random::SetCurrent(&random);
        RandomTool::Seed(7);
        for (const char* id : {"coin", "diamond", "wood", "plank", "!lootBonus", "!expeditions", "!house"})
            AddResource(id);
        AddResource("stone", ResourceShape{.MaxCountAtStart = 100});
        logListener = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errors.push_back(line);
        });
    }
    void TearDown() override {
        engine::Debug::RemoveListener(logListener);
        engine::Random::SetCurrent(nullptr);
        RewardsKeeper::ResetInstance();
        ShipKeeper::ResetInstance();
        ModificationFixture::TearDown();
    }

    RewardsKeeper::ItemList Table(const std::string& tag, const std::vector<RowShape>& shapes) {
        int n = 0;
        for (const RowShape& shape : shapes) {
            auto row = std::make_shared<RewardItem>();
            // Ids count up from 0 within one call, as in Broken_1 for the second row. A second
            // call with the same tag in one test would repeat them.
            row->Id = tag + "_" + std::to_string(n++);
            row->Tag = tag;
            row->ResourceId = shape.ResourceId;
            row->AmountFormula = shape.AmountFormula;
            row->Chance = shape.Chance;
            row->RuleId = shape.RuleId;
            row->IsMax = shape.IsMax;
            Loot().Add(row);
        }
        return Loot().GetAllByTag(tag);
    }
    RewardsKeeper& Loot() { return RewardsKeeper::Instance(); }
    std::vector<RewardsKeeper::RewardResult> Draw(const RewardsKeeper::ItemList& rows, bool apply = true,
                                                  float power = 0, float hp = 0) {
        return Loot().TryApplyRewards(power, hp, rows, apply);
    }

    FixedRandom random;
    std::vector<std::string> errors;
    int logListener = 0;
};

TEST_F(Rewards, ChanceZeroNeverPaysChanceOneAlwaysAndTheFirstExpeditionAlwaysPaysItsDiamonds) {
    auto rows = Table("t", {{"coin", "1", 0}, {"wood", "1", 1}, {"diamond", "1", 0}});
    for (int i = 0; i < 200; ++i) Draw(rows);
    EXPECT_EQ(CountOf("coin"), 0);
    EXPECT_EQ(CountOf("wood"), 200);
    EXPECT_EQ(CountOf("diamond"), 0);

    // At exactly one expedition the diamond row pays in spite of its chance of 0; at none and at
    // two it does not.
    Give("!expeditions", 1);
    Draw(rows);
    EXPECT_EQ(CountOf("diamond"), 1);
    Give("!expeditions", 2);
    Draw(rows);
    EXPECT_EQ(CountOf("diamond"), 1);
}

TEST_F(Rewards, AHalfChanceRowPaysAboutHalfTheTime) {
    auto rows = Table("t", {{"coin", "1", 0.5f}});
    for (int i = 0; i < 2000; ++i) Draw(rows);
    // With 2000 draws the standard deviation is about 22, so 100 is a wide margin, and the fixed
    // seed makes the outcome repeatable.
    EXPECT_NEAR(CountOf("coin"), 1000, 100);
}

TEST_F(Rewards, ADependentRowScalesWithTheLastDrawnIndependentRow) {
    // p1 is the amount of the last drawn row that does not read p1; 0 before any.
    auto both = Table("both", {{"coin", "10"}, {"wood", "p1*0.5"}});
    // The plank row has chance 0, so its 40 never becomes p1 and wood still gets 10 x 0.5 = 5. In
    // the next table nothing is drawn before wood, so p1 is 0 and 0 x 0.5 + 1 = 1.
    auto skipped = Table("skipped", {{"coin", "10"}, {"plank", "40", 0}, {"wood", "p1*0.5"}});
    auto none = Table("none", {{"plank", "40", 0}, {"wood", "p1*0.5+1"}});
    for (const auto& [rows, expected] : std::vector<std::pair<RewardsKeeper::ItemList, float>>{
             {both, 5}, {skipped, 5}, {none, 1}}) {
        auto results = Draw(rows, false);
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results.back().ItemId, "wood");
        EXPECT_FLOAT_EQ(results.back().Amount, expected) << rows.front()->Tag;
    }
}

TEST_F(Rewards, TheLootBonusRaisesWhatIsReportedAndWhatIsAdded) {
    Give("!lootBonus", 0.25f);
    // 8 x (1 + 0.25) = 10, both in the result and in the stock.
    auto results = Draw(Table("t", {{"coin", "8"}}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FLOAT_EQ(results[0].Amount, 10);
    EXPECT_FLOAT_EQ(CountOf("coin"), 10);
}

TEST_F(Rewards, AnEstimateTouchesNothingAndAMaximumRowRaisesOnlyTheMaximum) {
    auto rows = Table("t", {{"coin", "power+hp"}, {"stone", "25", 1, "", "TRUE"}});
    Give("stone", 10);
    auto estimate = Draw(rows, false, 3, 4);
    ASSERT_EQ(estimate.size(), 2u);
    EXPECT_FLOAT_EQ(estimate[0].Amount, 7);
    EXPECT_TRUE(estimate[1].IsMax);
    // No item at all, rather than a count of 0, shows that the estimate did not even create one.
    EXPECT_EQ(Keeper().GetById("coin"), nullptr);
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("stone"), 100);

    Draw(rows, true, 3, 4);
    EXPECT_FLOAT_EQ(CountOf("coin"), 7);
    EXPECT_FLOAT_EQ(CountOf("stone"), 10);
    EXPECT_FLOAT_EQ(Keeper().GetMaxCountOf("stone"), 125);
}

TEST_F(Rewards, ARowWhoseRulesFailIsSkippedBeforeAnyRandomNumberIsDrawn) {
    AddRule("hasHouse", "!house", "More", 0);
    auto rows = Table("t", {{"coin", "rand*10", 1, "hasHouse"}});
    EXPECT_TRUE(Draw(rows).empty());
    EXPECT_EQ(random.draws, 0);
    Give("!house", 1);
    random.value = 0.3f;
    ASSERT_EQ(Draw(rows).size(), 1u);
    // The rand in the formula costs one draw and gives 0.3 x 10 = 3; the row's chance takes
    // nothing from this source.
    EXPECT_EQ(random.draws, 1);
    EXPECT_FLOAT_EQ(CountOf("coin"), 3);
}

TEST_F(Rewards, AFormulaThatFailsGivesNothingOfThePayout) {
    // The first row alone would pay; the broken one after it must undo nothing
    // because nothing was applied yet.
    auto rows = Table("Broken", {{"coin", "5"}, {"wood", "2*(3"}, {"plank", "1"}});
    auto results = Draw(rows);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(CountOf("coin"), 0);
    EXPECT_EQ(CountOf("plank"), 0);
    bool named = false;
    for (const std::string& line : errors)
        named = named || (line.find("table Broken") != std::string::npos && line.find("Broken_1") != std::string::npos);
    EXPECT_TRUE(named) << "the log names the table and the row";
}

TEST_F(Rewards, SubstitutedNumbersReadBackAsTheirValues) {
    // The shortest general form of these is "1E-06" and "1E+08", which the
    // formula reader would take for a name.
    random.value = 1e-6f;
    // Each number goes into the formula as text: 0.000001 x 1000000 = 1, 100000000 / 1000000 =
    // 100, and -3 in brackets makes 10+(-3) = 7.
    auto rows = Table("t", {{"coin", "rand*1000000"}, {"wood", "power/1000000"}, {"plank", "10+hp"}});
    auto results = Draw(rows, false, 1e8f, -3);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_NEAR(results[0].Amount, 1, 1e-4);
    EXPECT_FLOAT_EQ(results[1].Amount, 100);
    EXPECT_FLOAT_EQ(results[2].Amount, 7);

    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{1e-6, "0.000001"}, Case{1e8, "100000000"}, Case{1.2e-5, "0.000012"},
                          Case{1.5e7, "15000000"}, Case{-2.5, "(-2.5)"}, Case{0, "0"}, Case{0.1, "0.1"},
                          Case{123.456, "123.456"}})
        EXPECT_EQ(MathParserTK::FormulaNumber(c.value), c.text) << c.value;
    // As a double, 1e-6f is about 9.99999997e-7, so a float argument has to be written by its own
    // shortest digits.
    EXPECT_EQ(MathParserTK::FormulaNumber(1e-6f), "0.000001");
    EXPECT_EQ(MathParserTK::FormulaNumber(std::numeric_limits<float>::infinity()), "");
    EXPECT_EQ(MathParserTK::FormulaNumber(std::nanf("")), "");
}

TEST_F(Rewards, APowerThatIsNoNumberGivesNothing) {
    // The coin row does not read power, yet it is not paid either: one unusable value cancels the
    // whole payout.
    auto results = Draw(Table("t", {{"coin", "5"}, {"wood", "power"}}), true,
                        std::numeric_limits<float>::infinity());
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(CountOf("coin"), 0);
}

TEST_F(Rewards, OnlyItemsWithAnOpenSourceAreAvailable) {
    auto rule = AddRule("plank", "!house", "More", 0);
    rule->DebugDescription = "craft";
    Table("trade", {{"coin", "1"}, {"plank", "1"}});
    // Plank becomes available once its rule on houses passes. Coin has no rule here and stays out
    // before and after.
    EXPECT_TRUE(Loot().GetAvailableByTag("trade").empty());
    Give("!house", 1);
    auto available = Loot().GetAvailableByTag("trade");
    ASSERT_EQ(available.size(), 1u);
    EXPECT_EQ(available[0]->ResourceId, "plank");
}

TEST_F(Rewards, SalvageSumsTheRowsOfEachLostShipKindByItsCrew) {
    auto rows = Table("salvage", {{"caravel", "people*0.5"}, {"galley", "people+rand"}, {"caravel", "1"}});
    random.value = 0.25f;
    for (auto [id, crew] : {std::pair{"!caravel", 4.0f}, std::pair{"!galley", 10.0f}}) {
        auto ship = std::make_shared<ShipItem>();
        ship->Id = id;
        ship->Crew = crew;
        ShipKeeper::Instance().Add(ship);
    }
    // In the formulas people is the lost ships times their crew: the caravel rows give 3 x 4 x 0.5
    // = 6 and a flat 1, the galley row 10 + 0.25, in all 17.25. The raft has no row and adds
    // nothing. Salvage returns the sum without paying it into plank.
    float sum = Loot().Salvage(rows, {{"caravel", 3}, {"galley", 1}, {"raft", 5}});
    EXPECT_FLOAT_EQ(sum, 3 * 4 * 0.5f + 1 + (10 + 0.25f));
    EXPECT_EQ(CountOf("plank"), 0);
}

}  // namespace
