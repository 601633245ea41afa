/*
 * Checks how effects are tested against an inventory and then applied to it. A test fills the
 * counts of the fixture's inventory, passes effects to the keeper, and reads back both the
 * returned flag and the Added list, which shows whether anything was changed. TryUseEffect runs
 * one effect as a check or as a payment, depending on its second argument, while the CanUse
 * overloads take either folded results or a list of single effects. The boost tests also need a
 * production result, which their own fixture hangs on the inventory.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "EffectTestRows.h"
#include "FakeEffectInventory.h"
#include "framework/effects/EffectHelper.h"
#include "framework/effects/EffectResult.h"
#include "framework/effects/EffectResults.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/rules/Rule.h"
#include "tests/framework/log/LogCapture.h"

using effects_test::MakeEffect;

namespace {

// The inventory member binds itself on construction, which happens before SetUp, and stays bound
// until after TearDown. The keeper is therefore reset on both sides while an inventory is present,
// and no keeper state passes from one test to the next.
class EffectUseFixture : public ::testing::Test {
protected:
    void SetUp() override { EffectsKeeper::ResetInstance(); }
    void TearDown() override { EffectsKeeper::ResetInstance(); }
    EffectsKeeper& Keeper() { return EffectsKeeper::Instance(); }

    LogCapture log;
    FakeEffectInventory inventory;
};

using EffectUse = EffectUseFixture;
using EffectCanUse = EffectUseFixture;

// A cost of 5 against 5 gold passes and leaves 0 once paid; against 4 gold it fails and the 4
// stay. A cost of 0 passes even when the item is missing, and paying it still records one entry in
// Added.
TEST_F(EffectUse, ACheckChangesNothingAndAPaymentSpends) {
    struct Case {
        const char* what;
        std::optional<float> have;
        float cost;
        bool canPay;
    };
    const Case cases[] = {
        {"exactly covered", 5.0f, 5, true},
        {"short by one", 4.0f, 5, false},
        {"missing item", std::nullopt, 5, false},
        {"free", std::nullopt, 0, true},
    };
    for (const Case& c : cases) {
        for (bool pay : {false, true}) {
            // The inventory is shared by all rows and both passes, so a payment or count left from
            // the previous pass would falsify the next one.
            inventory.Counts.clear();
            inventory.Added.clear();
            if (c.have) inventory.Counts["gold"] = *c.have;
            const bool used = Keeper().TryUseEffect(Effect::CreateSpentResource("gold", c.cost), pay);
            EXPECT_EQ(used, c.canPay) << c.what << (pay ? " (pay)" : " (check)");
            const bool spent = pay && c.canPay;
            EXPECT_EQ(inventory.Added.size(), spent ? 1u : 0u) << c.what;
            if (c.have) {
                EXPECT_FLOAT_EQ(inventory.Counts["gold"], spent ? *c.have - c.cost : *c.have) << c.what;
            }
        }
    }
}

TEST_F(EffectUse, AGainIsAddedOnlyWhenApplied) {
    auto gain = MakeEffect("wood", "Add", 7);
    // With false a gain is only reported as possible; the 7 wood arrive with the second call.
    EXPECT_TRUE(Keeper().TryUseEffect(gain, false));
    EXPECT_TRUE(inventory.Added.empty());
    EXPECT_TRUE(Keeper().TryUseEffect(gain, true));
    EXPECT_FLOAT_EQ(inventory.Counts["wood"], 7);

    // Percentages never scale what is used here.
    auto percent = MakeEffect("wood", "Inc", 50);
    EXPECT_TRUE(Keeper().TryUseEffect(percent, true));
    EXPECT_FLOAT_EQ(inventory.Counts["wood"], 7);

    EXPECT_FALSE(Keeper().TryUseEffect(nullptr, true));
}

TEST_F(EffectUse, AFailedFormulaIsNeitherCheckedNorPaid) {
    inventory.Counts["gold"] = 100;
    // The parenthesis is never closed, so the formula has no value. The 100 gold would cover a
    // cost of 5, which leaves the failed formula as the only reason for the refusal.
    auto broken = MakeEffect("gold", "-(5");
    EXPECT_FALSE(Keeper().TryUseEffect(broken, false));
    EXPECT_FALSE(Keeper().TryUseEffect(broken, true));
    EXPECT_TRUE(inventory.Added.empty());
}

TEST_F(EffectUse, WithoutAnInventoryNothingIsReportedAsDone) {
    // Even a gain, which needs no stock, is refused when there is nowhere to put it.
    EffectInventory::Bind(nullptr);
    EXPECT_FALSE(Keeper().TryUseEffect(Effect::CreateSpentResource("gold", 1), false));
    EXPECT_FALSE(Keeper().TryUseEffect(MakeEffect("wood", "Add", 1), true));
    EffectInventory::Bind(&inventory);
}

// Thirty minutes of the last step's unscaled production of the target.
class EffectBoostFixture : public EffectUseFixture {
protected:
    void SetUp() override {
        EffectUseFixture::SetUp();
        EffectResult wood(*MakeEffect("wood", "Add", 0.0625f));
        wood.MulAdditiveEffectBy(100);
        production.AddEffectResult(wood);
        // The inventory only borrows this pointer; the fixture owns the results.
        inventory.Production = &production;
        inventory.Counts["wood"] = 0;
    }
    EffectResults production;
};

using EffectBoostGrant = EffectBoostFixture;

// Constructing, folding and checking a boost only count it. Construction followed by SetEffect
// counts once and AddEffect once more, which gives 2 for built; folded has two of its own and
// takes those 2 in, which gives 4.
TEST_F(EffectBoostGrant, PureChecksGrantNothing) {
    auto boost = MakeEffect("wood", "Boost");
    EffectResult built(*boost);
    built.SetEffect(*boost);
    built.AddEffect(*boost);
    EffectResults folded({boost, boost});
    folded.AddEffectResult(built);
    EXPECT_TRUE(Keeper().TryUseEffect(boost, false));
    EXPECT_TRUE(EffectsKeeper::CanUse(&folded));
    EXPECT_TRUE(EffectsKeeper::CanUse(EffectsKeeper::ItemList{boost}));
    Rule::CreateRuleListFromRules({boost});

    EXPECT_TRUE(inventory.Added.empty());
    EXPECT_EQ(built.InstantBoosts, 2);
    EXPECT_EQ(folded[0]->InstantBoosts, 4);
}

TEST_F(EffectBoostGrant, ApplyingGrantsThirtyMinutesOfUnscaledProduction) {
    auto boost = MakeEffect("wood", "Boost");
    EXPECT_TRUE(Keeper().TryUseEffect(boost, true));
    // 0.0625 rounds half to even to 0.062; the +100 % is left out.
    EXPECT_FLOAT_EQ(inventory.Counts["wood"], 0.062f * 1800);

    // Clears the 111.6 wood of the first grant, so that the next value shows the folded grant
    // alone: two boosts of 111.6 make 223.2.
    inventory.Counts["wood"] = 0;
    EffectResults folded({boost, boost});
    EffectHelper::GrantInstantBoosts(*folded[0]);
    EXPECT_FLOAT_EQ(inventory.Counts["wood"], 2 * 0.062f * 1800);
}

TEST_F(EffectBoostGrant, NoProductionOfTheTargetAddsZero) {
    // The production results hold wood only. The grant is still booked, with amount 0, rather than
    // skipped.
    EffectHelper::InstantBoostForResource(*MakeEffect("stone", "Boost"));
    ASSERT_EQ(inventory.Added.size(), 1u);
    EXPECT_EQ(inventory.Added[0], std::make_pair(std::string("stone"), 0.0f));

    inventory.Production = nullptr;
    EffectHelper::InstantBoostForResource(*MakeEffect("wood", "Boost"));
    EXPECT_FLOAT_EQ(inventory.Added.back().second, 0);
}

// Folded results add up to -120, which 100 gold can't cover. The list overload compares each -60
// with the full 100 and passes, so it doesn't tell whether the costs can be paid together.
TEST_F(EffectCanUse, SummedCostsVersusEachEffectAlone) {
    inventory.Counts["gold"] = 100;
    EffectsKeeper::ItemList effects{MakeEffect("gold", "Add", -60), MakeEffect("gold", "Add", -60)};
    EffectResults summed(effects);
    EXPECT_FALSE(EffectsKeeper::CanUse(&summed));
    EXPECT_TRUE(EffectsKeeper::CanUse(effects));

    // A percentage never lowers a cost.
    summed.AddEffect(*MakeEffect("gold", "Inc", -50));
    // If the -50 % counted, the cost would drop to 60 and the check would pass.
    EXPECT_FALSE(EffectsKeeper::CanUse(&summed));

    EXPECT_FALSE(EffectsKeeper::CanUse(nullptr));
    // Empty input differs by overload: empty results pass, while an empty list fails.
    EffectResults none;
    EXPECT_TRUE(EffectsKeeper::CanUse(&none));
    EXPECT_FALSE(EffectsKeeper::CanUse(EffectsKeeper::ItemList{}));
    EXPECT_FALSE(EffectsKeeper::CanUse(EffectsKeeper::ItemList{MakeEffect("iron", "Add", -1)}));
}

// An "Equal" effect asks for a count to be reached and spends nothing. With 2 of 3 houses the
// requirement reports the unmet effect, not the gold gain listed before it.
TEST_F(EffectCanUse, RequiredCountsAreReachedAndReported) {
    inventory.Counts["!b_house"] = 2;
    EffectsKeeper::ItemList effects{MakeEffect("gold", "Add", 10), MakeEffect("!b_house", "Equal", 3)};
    EffectResults results(effects);
    EffectRequirement requirement;
    EXPECT_FALSE(EffectsKeeper::CanUse(&results, &requirement));
    EXPECT_FLOAT_EQ(requirement.Have, 2);
    EXPECT_FLOAT_EQ(requirement.Need, 3);
    EXPECT_FALSE(EffectsKeeper::CanUse(effects));

    inventory.Counts["!b_house"] = 3;
    EXPECT_TRUE(EffectsKeeper::CanUse(&results, &requirement));
    EXPECT_TRUE(EffectsKeeper::CanUse(effects, &requirement));
    // The requirement is written on success too, since Have has moved from 2 to 3.
    EXPECT_FLOAT_EQ(requirement.Have, 3);
    EXPECT_TRUE(inventory.Added.empty());
}

}  // namespace
