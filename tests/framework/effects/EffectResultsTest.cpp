/*
 * Checks how effects fold into results, one per pair of target and attribute, and how sets of
 * results are scaled, split, merged and balanced. Most tests build effects with MakeEffect, fold
 * them, and compare the amount Add, the percentage Mul and the applied value. Later groups cover
 * consumption set against production, the global production rate, and formulas that read inventory
 * counts. The fixture replaces the clock and resets the shared EffectsKeeper around each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EffectTestRows.h"
#include "FakeEffectInventory.h"
#include "engine/core/Clock.h"
#include "framework/effects/EffectResult.h"
#include "framework/effects/EffectResults.h"
#include "framework/effects/EffectsKeeper.h"
#include "tests/framework/log/LogCapture.h"

using effects_test::MakeEffect;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class EffectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The keeper is a singleton, so effects registered by the global-rate test would otherwise
        // reach later tests.
        EffectsKeeper::ResetInstance();
        engine::Time::SetCurrent(&clock);
    }
    void TearDown() override {
        engine::Time::SetCurrent(nullptr);
        EffectsKeeper::ResetInstance();
    }

    // A result with the given amount and percentage, folded from effects.
    static EffectResult Result(std::string target, float add, float mul, std::string attribute = "Count") {
        // Both effects have the same target and attribute, so they fold into the one front result.
        // It is returned by value because the set ends with this function.
        EffectResults set;
        set.AddEffect(*MakeEffect(target, "Add", add, attribute));
        set.AddEffect(*MakeEffect(target, "Inc", mul, attribute));
        return *set.Results.front();
    }

    LogCapture log;
    engine::ManualClock clock;
    FakeEffectInventory inventory;
};

using EffectFolding = EffectFixture;
using EffectConsumption = EffectFixture;
using EffectGlobal = EffectFixture;
using EffectFormula = EffectFixture;

TEST_F(EffectFolding, OneResultPerTargetAndAttribute) {
    auto addWood = MakeEffect("wood", "Add", 10);
    auto incWood = MakeEffect("wood", "Inc", 50);
    auto woodMax = MakeEffect("wood", "Add", 200, "MaxCount");
    auto stone = MakeEffect("stone", "Add", 3);
    auto needWood = MakeEffect("wood", "Equal", 4);
    EffectResults results({addWood, woodMax, incWood, stone, needWood});

    // Five effects give three results: wood Count, wood MaxCount and stone Count.
    ASSERT_EQ(results.Count(), 3);
    auto wood = results.FindEffect("wood", "Count");
    ASSERT_TRUE(wood);
    EXPECT_FLOAT_EQ(wood->Add, 10);
    EXPECT_FLOAT_EQ(wood->Mul(), 50);
    // The Equal effect fills CurrentCount only. It plays no part in the applied amount below,
    // which is 10 raised by 50 %, or 15.
    EXPECT_FLOAT_EQ(wood->CurrentCount, 4);
    EXPECT_FLOAT_EQ(wood->CalculateAddResult(), 15);
    EXPECT_FLOAT_EQ(results.FindEffect("wood", "MaxCount")->Add, 200);
    EXPECT_FLOAT_EQ(results.FindEffect("stone", "Count")->Add, 3);
    EXPECT_FALSE(results.FindEffect("stone", "MaxCount"));
    // Ids and attributes are exact texts.
    EXPECT_FALSE(results.FindEffect("Wood", "Count"));
}

TEST_F(EffectFolding, SetEffectsOnAUsedSetGivesWhatANewSetGives) {
    // Dump leaves out the note, boosts, formula error, expiries and events, so they are appended
    // here; otherwise leftovers in those fields would go unnoticed.
    auto text = [](const EffectResults& set) {
        std::string out;
        set.Dump(out, 0, "");
        for (const auto& r : set.Results) {
            out += r->ShowNote + "|" + std::to_string(r->InstantBoosts) + "|" + r->FormulaError + "|" +
                   std::to_string(r->ExpirationDates.size()) + "|";
            for (const auto& e : r->TargetEvents) out += e + ",";
            out += "\n";
        }
        return out;
    };
    auto timed = MakeEffect("gold", "Add", 2);
    timed->Duration = 60;
    timed->TargetEvent = "a,b";
    timed->ShowNote = "note";
    auto boost = MakeEffect("gold", "Boost");
    // Applied in turn, the lists give 2, 3, 1, 0 and 2 results, so the reused set has to grow,
    // shrink and empty itself. The last list also holds a null effect, which is skipped.
    const std::vector<std::vector<std::shared_ptr<Effect>>> lists = {
        {MakeEffect("wood", "Add", 1), MakeEffect("stone", "Add", 2), MakeEffect("wood", "Inc", 50)},
        {timed, boost, MakeEffect("iron", "Add", -3), MakeEffect("wood", "Add", 4, "MaxCount")},
        {MakeEffect("wood", "Add", 7)},
        {},
        {nullptr, MakeEffect("clay", "Equal", 5), MakeEffect("clay", "Add", 1), timed},
    };
    EffectResults reused;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE("list " + std::to_string(i));
        reused.SetEffects(lists[i]);
        EXPECT_EQ(text(reused), text(EffectResults(lists[i])));
    }

    // A result someone else holds is never written over.
    reused.SetEffects(lists[0]);
    const EffectResults::ResultPtr held = reused.Results.front();
    reused.SetEffects(lists[2]);
    EXPECT_FLOAT_EQ(held->Add, 1);
    EXPECT_FLOAT_EQ(held->Mul(), 50);
    EXPECT_FLOAT_EQ(reused.Results.front()->Add, 7);
}

// Both the single-effect and the whole-result path compare target and attribute, and a mismatch in
// either one leaves the amount at 10.
TEST_F(EffectFolding, ASingleResultIgnoresEffectsOfAnotherPair) {
    EffectResult wood(*MakeEffect("wood", "Add", 10));
    wood.AddEffect(*MakeEffect("stone", "Add", 5));
    wood.AddEffect(*MakeEffect("wood", "Add", 5, "MaxCount"));
    wood.AddEffectResult(EffectResult(*MakeEffect("stone", "Add", 7)));
    EXPECT_FLOAT_EQ(wood.Add, 10);

    // The matching pair is added field by field: 10 + 1 gives 11, and the percentage goes from 0
    // to 20.
    wood.AddEffectResult(Result("wood", 1, 20));
    EXPECT_FLOAT_EQ(wood.Add, 11);
    EXPECT_FLOAT_EQ(wood.Mul(), 20);
}

TEST_F(EffectFolding, EventsAreSplitAtEveryCommaAndDurationsGiveWholeSecondExpiries) {
    auto first = MakeEffect("wood", "Add", 1);
    first->TargetEvent = "TabsUpdated,,AgeUnlock";
    first->Duration = 90.7f;
    auto second = MakeEffect("wood", "Add", 1);
    second->TargetEvent = "ItemCrafted";

    EffectResults results({first, second});
    auto wood = results.FindEffect("wood", "Count");
    // Two commas in a row yield an empty event name, which is kept. Events of the second effect
    // are appended to those of the first.
    EXPECT_THAT(wood->TargetEvents, ElementsAre("TabsUpdated", "", "AgeUnlock", "ItemCrafted"));
    ASSERT_EQ(wood->ExpirationDates.size(), 1u);
    // The duration of 90.7 s is cut to 90, not rounded to 91, which gives one minute and thirty
    // seconds. The second effect sets no duration and adds no expiry.
    EXPECT_EQ(wood->ExpirationDates[0], *engine::DateTime::FromParts(2026, 1, 1, 0, 1, 30));

    // SetEffect starts over.
    wood->SetEffect(*second);
    EXPECT_FLOAT_EQ(wood->Add, 1);
    EXPECT_THAT(wood->TargetEvents, ElementsAre("ItemCrafted"));
    EXPECT_TRUE(wood->ExpirationDates.empty());
}

TEST_F(EffectFolding, PercentagesScaleProductionButNeverAPlainCost) {
    struct Case {
        float add, mul;
        bool integrated;
        float applied;
    };
    // A positive amount is always scaled: 10 at 50 % gives 15, and at -50 % gives 5. A negative
    // one is scaled only once consumption is integrated: -30 at 100 % stays -30 without the flag
    // and becomes -60 with it.
    const Case cases[] = {
        {10, 50, false, 15}, {10, 0, false, 10},  {0, 50, false, 0},
        {-30, 100, false, -30}, {-30, 100, true, -60}, {10, -50, false, 5},
    };
    for (const Case& c : cases) {
        EffectResult result = Result("wood", c.add, c.mul);
        result.isConsumptionIntegrated = c.integrated;
        EXPECT_FLOAT_EQ(result.CalculateAddResult(), c.applied) << c.add << " at " << c.mul << " %";
    }
}

TEST_F(EffectFolding, APercentageOfTheMaximumReadsTheCleanMaximum) {
    inventory.MaxCounts["wood"] = 400;
    // The amount is 0, so the whole value comes from the inventory: 25 % of 400 is 100.
    EXPECT_FLOAT_EQ(Result("wood", 0, 25, "MaxCount").CalculateMulResult(), 100);
}

TEST_F(EffectFolding, MultiplyScalesAmountAndPercentage) {
    EffectResults results;
    results.AddEffectResult(Result("wood", 2, 10));
    results.AddEffectResult(Result("stone", -4, 0));
    results.Multiply(3);
    EXPECT_FLOAT_EQ(results[0]->Add, 6);
    EXPECT_FLOAT_EQ(results[0]->Mul(), 30);
    EXPECT_FLOAT_EQ(results[1]->Add, -12);
    // An index past the end gives an empty pointer instead of failing; the set has two rows.
    EXPECT_FALSE(results[2]);
}

TEST_F(EffectFolding, SeparateSendsNegativeAmountsToConsumption) {
    EffectResults all;
    all.AddEffectResult(Result("wood", 5, 0));
    all.AddEffectResult(Result("food", -2, 0));
    // With an amount of 0 and a percentage only, gold counts as production, since just negative
    // amounts are moved to consumption.
    all.AddEffectResult(Result("gold", 0, 30));
    EffectResults production, consumption;
    all.SeparateEffects(production, consumption);
    ASSERT_EQ(production.Count(), 2);
    EXPECT_EQ(production[0]->TargetId, "wood");
    EXPECT_EQ(production[1]->TargetId, "gold");
    ASSERT_EQ(consumption.Count(), 1);
    EXPECT_EQ(consumption[0]->TargetId, "food");
    // Copies: the separated sets do not share rows with the source.
    EXPECT_NE(production[0], all[0]);
}

TEST_F(EffectFolding, CombineSumsPairsAndAppendsCopies) {
    EffectResults first, second;
    first.AddEffectResult(Result("wood", 5, 10));
    second.AddEffectResult(Result("wood", 1, 5));
    second.AddEffectResult(Result("stone", 2, 0));
    first.CombineEffectResults(second);
    ASSERT_EQ(first.Count(), 2);
    EXPECT_FLOAT_EQ(first[0]->Add, 6);
    EXPECT_FLOAT_EQ(first[0]->Mul(), 15);
    EXPECT_NE(first[1], second[1]);

    // Combining a set with itself must double the amounts, 6 to 12, without adding rows to the
    // list being walked.
    first.CombineEffectResults(first);
    EXPECT_EQ(first.Count(), 2);
    EXPECT_FLOAT_EQ(first[0]->Add, 12);
}

TEST_F(EffectFolding, DumpListsEveryResult) {
    EffectResults results;
    results.AddEffectResult(Result("wood", 2.5f, 10));
    std::string text;
    results.Dump(text, 2, "Production");
    // The heading is indented by the given 2 spaces and the rows by 2 more. Numbers are printed
    // without trailing zeros.
    EXPECT_EQ(text, "  Production\n    add=2.5, mul=10, count=0, target=wood, attribute=Count\n");
}

TEST_F(EffectConsumption, ConsumptionIsAbsorbedAgainstTheProducersFactor) {
    EffectResults production;
    production.AddEffectResult(Result("wood", 20, 100));
    EffectResults consumption;
    consumption.AddEffectResult(Result("wood", -30, 0));

    // The result later multiplies Add by its factor, so the consumption is divided by that factor
    // first. At 100 % the factor is 2: -30 / 2 is -15, and 20 - 15 leaves 5.
    production.IntegrateConsumption(consumption);
    ASSERT_EQ(production.Count(), 1);
    auto wood = production[0];
    EXPECT_TRUE(wood->isConsumptionIntegrated);
    EXPECT_FLOAT_EQ(wood->Add, 5);
    // 20 x 2 - 30.
    EXPECT_FLOAT_EQ(wood->CalculateAddResult(), 10);
}

TEST_F(EffectConsumption, AnUnmatchedConsumptionJoinsTheSetItself) {
    EffectResults production;
    production.AddEffectResult(Result("wood", 20, 100));
    EffectResults consumption;
    consumption.AddEffectResult(Result("food", -3, 0));

    production.IntegrateConsumption(consumption);
    ASSERT_EQ(production.Count(), 2);
    // Unlike the copies made by SeparateEffects and CombineEffectResults, the row itself is
    // shared. The integrated flag is therefore set on the consumption set's row as well.
    EXPECT_EQ(production[1], consumption[0]);
    EXPECT_TRUE(production[1]->isConsumptionIntegrated);
    EXPECT_FLOAT_EQ(production[1]->CalculateAddResult(), -3);
}

TEST_F(EffectConsumption, AtMinusOneHundredPercentTheConsumptionStaysWhole) {
    // The factor is 0 at -100 % and -2 at -300 %. Dividing by 0 would give an infinite amount, and
    // the consumption of 30 must remain whole in both cases: the applied values are -30 and -70.
    for (float mul : {-100.0f, -300.0f}) {
        EffectResults production;
        production.AddEffectResult(Result("wood", 20, mul));
        EffectResults consumption;
        consumption.AddEffectResult(Result("wood", -30, 0));
        production.IntegrateConsumption(consumption);

        const float applied = production[0]->CalculateAddResult();
        ASSERT_TRUE(std::isfinite(applied)) << mul;
        EXPECT_FLOAT_EQ(applied, 20 * (mul / 100 + 1) - 30) << mul;
        EXPECT_TRUE(std::isfinite(production[0]->Add));
    }
}

// Stone cannot be charged to a wood result, so the amount stays 20 and an error names the
// attribute and target of the refused row.
TEST_F(EffectConsumption, AMismatchedConsumptionIsRefused) {
    EffectResult wood = Result("wood", 20, 100);
    wood.addScaledConsumptionEffectResult(Result("stone", -30, 0));
    EXPECT_FLOAT_EQ(wood.Add, 20);
    bool logged = false;
    for (const auto& [level, line] : log.Lines())
        logged |= level == engine::LogLevel::Error && line == "wrong effect: Count, stone";
    EXPECT_TRUE(logged);
}

TEST_F(EffectGlobal, GlobalRateRaisesTheGlobalProductionPairs) {
    auto globalWood = MakeEffect("wood", "Add", 0);
    // Effects under this id mark which pairs the global rate applies to. Wood and iron are marked,
    // stone is not.
    globalWood->Id = "globalproduction_effect";
    auto globalIron = MakeEffect("iron", "Add", 0);
    globalIron->Id = "globalproduction_effect";
    EffectsKeeper::Instance().Add(globalWood);
    EffectsKeeper::Instance().Add(globalIron);

    // IntegrateGlobal changes the set it is called on, so each scenario starts from a new one.
    auto build = [this] {
        EffectResults set;
        set.AddEffectResult(Result("wood", 10, 20));
        set.AddEffectResult(Result("stone", 10, 0));
        return set;
    };

    EffectResults unchanged = build();
    unchanged.IntegrateGlobal(0);
    EXPECT_FLOAT_EQ(unchanged[0]->Mul(), 20);

    EffectResults withGlobal = build();
    // The "!global" row only carries the rate. Its 5 is added to wood's percentage, 20 to 25, and
    // the row is then removed from the set.
    withGlobal.AddEffectResult(Result("!global", 5, 0));
    withGlobal.IntegrateGlobal(0);
    ASSERT_EQ(withGlobal.Count(), 2);
    EXPECT_FALSE(withGlobal.FindEffect("!global", "Count"));
    EXPECT_FLOAT_EQ(withGlobal[0]->Mul(), 25);
    EXPECT_FLOAT_EQ(withGlobal[1]->Mul(), 0);
    // No result appears for a global pair nothing produces.
    EXPECT_FALSE(withGlobal.FindEffect("iron", "Count"));

    EffectResults counted = build();
    // The argument works as a rate without any "!global" row: 20 + 3 is 23.
    counted.IntegrateGlobal(3);
    EXPECT_FLOAT_EQ(counted[0]->Mul(), 23);

    // A negative "!global" result cancels the rate.
    EffectResults cancelled = build();
    cancelled.AddEffectResult(Result("!global", -4, 0));
    cancelled.IntegrateGlobal(3);
    EXPECT_EQ(cancelled.Count(), 2);
    // Here -4 and 3 sum to -1, which is not applied: the percentage stays at 20 instead of
    // dropping to 19.
    EXPECT_FLOAT_EQ(cancelled[0]->Mul(), 20);
}

TEST_F(EffectFormula, IncFormulasGivePercentagesOthersAmounts) {
    inventory.Counts["b_house"] = 4;
    // The INC ending sends the value to the percentage, so 2*10 gives 20 % and no amount. Without
    // it the value goes to the amount, here 4 houses times 3, or 12.
    auto percent = MakeEffect("wood", "2*10-INC");
    auto amount = MakeEffect("wood", "(b_house)*3");

    EffectResult wood(*percent);
    EXPECT_FLOAT_EQ(wood.Mul(), 20);
    EXPECT_FLOAT_EQ(wood.Add, 0);
    wood.AddEffect(*percent);
    EXPECT_FLOAT_EQ(wood.Mul(), 40);
    wood.AddEffect(*amount);
    EXPECT_FLOAT_EQ(wood.Add, 12);
    // Evaluating a formula stores its postfix form on the effect itself, for use by later
    // evaluations.
    EXPECT_FALSE(percent->RpnFormula.empty());
    EXPECT_FALSE(wood.Failed());

    // The cached postfix form reads the current counts.
    inventory.Counts["b_house"] = 5;
    EXPECT_FLOAT_EQ(EffectResult(*amount).Add, 15);
}

TEST_F(EffectFormula, AFailedFormulaMarksTheResult) {
    // The bracket is never closed, so the formula cannot be evaluated. One such effect marks its
    // result and the set as failed, even beside a valid effect.
    auto broken = MakeEffect("gold", "(-5");
    EffectResults results({MakeEffect("gold", "Add", -1), broken});
    EXPECT_TRUE(results.Failed());
    EXPECT_FALSE(results[0]->FormulaError.empty());

    EffectResults merged;
    // Merging carries the failure along, so a combined set cannot hide a broken formula in one of
    // its sources.
    merged.AddEffectResult(*results[0]);
    EXPECT_TRUE(merged.Failed());
}

}  // namespace
