/*
 * Exercises the buy path of modification rows against live tables and inventory, from the rule and
 * cost tests to the applied counts, events and save request. A case writes rules, effects and rows
 * into the keepers, sets starting counts with Give, then calls CanUse, TryDoEffect or the bridge
 * and checks counts, row fields and the shared call log. Rows reach their effects and rules
 * through string ids, and several entries under one id act as a group. Resource rows must exist
 * before Give, which otherwise reports a failure. The last cases cover on and off effects, boosts,
 * unlock lookup, technologies and reading rows from JSON.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModificationTestSupport.h"
#include "economy/modifications/ModificationsSeekerService.h"
#include "economy/modifications/Technologies.h"
#include "economy/inventory/InventoryBridgeServices.h"
#include "framework/effects/EffectResults.h"
#include "framework/services/Cheats.h"

using namespace modification_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Registers the resource rows that many cases share. These are table rows without inventory items,
// so a resource still counts as absent until Give or a purchase creates its item. Cases that need
// a maximum or a storage flag add their own row.
class ModificationTest : public ModificationFixture {
protected:
    void SetUp() override {
        // The base set-up empties the tables, so rows added before this call would be lost.
        ModificationFixture::SetUp();
        for (const char* id : {"gold", "wood", "diamond", "legacy", "!house", "!library", "FREE", "!Buildings_tab"})
            AddResource(id);
    }
};

TEST_F(ModificationTest, CanActivateFollowsTheActivationGroupAndNotShow) {
    Give("gold", 5);
    AddRule("gold_activation", "gold", "More", 3, "And");
    // With 5 gold this half fails, so the Or group can pass only through its wood half.
    AddRule("either_activation", "gold", "More", 10, "Or");
    AddRule("either_activation", "wood", "Less", 1, "Or");  // wood absent counts 0: passes
    // 5 is not more than 100, so this group closes a row without help from the enabling rule.
    AddRule("rich_activation", "gold", "More", 100);

    struct Case {
        const char* activationRuleId;
        const char* enabledRuleId;
        bool shown;
    };
    // An empty id means no condition. The last case pairs a passing activation group with NotShow,
    // for which no rule exists in the table: the id itself hides the row.
    const std::vector<Case> cases{
        {"", "", true},
        {"gold_activation", "", true},
        {"either_activation", "", true},
        {"rich_activation", "", false},
        {"gold_activation", "NotShow", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives every case its own row id, so no case reuses the row of an earlier
        // one.
        auto row = AddRow("row" + std::to_string(n++), {.IsEnabledRuleId = c.enabledRuleId,
                                                         .ActivationRuleId = c.activationRuleId});
        EXPECT_EQ(row->CanActivate(), c.shown) << c.activationRuleId << " / " << c.enabledRuleId;
    }
}

TEST_F(ModificationTest, SummedCostsCanFailWhileEachEffectAloneIsAffordable) {
    Give("gold", 100);
    AddEffect("two_costs", "gold", -60);
    // A second effect under the same id joins the first instead of replacing it. Merged, the two
    // ask for 120 gold; taken singly, each asks for 60 of the 100 in stock.
    AddEffect("two_costs", "gold", -60);
    auto row = AddRow("statue", {.ActivationEffectId = "two_costs"});

    auto results = row->GetEffectResults();
    // CanUse also refuses a null set, so without this stop the next expectation could pass for the
    // wrong reason.
    ASSERT_TRUE(results);
    // The form that takes results judges the merged sum, 100 - 120, and refuses. The form without
    // them looks at each effect alone, 100 - 60, and accepts, so the two are not interchangeable.
    EXPECT_FALSE(row->CanUse(results.get()));
    EXPECT_TRUE(row->CanUse());
    EXPECT_FLOAT_EQ(CountOf("gold"), 100) << "a test changes nothing";
}

TEST_F(ModificationTest, RequiredCountRecordsHaveAndNeedInBothForms) {
    Give("!house", 7);
    // In a purchase test Equal works as a threshold: 7 is refused and 12 is accepted against 10.
    AddEffect("quest_houses", "!house", 10, "Equal");
    auto row = AddRow("quest_houses", {.ModificationType = "Quests", .ActivationEffectId = "quest_houses"});

    EXPECT_FALSE(row->CanUse());
    // CanUse writes these fields on the row as a side effect, even when it refuses.
    EXPECT_FLOAT_EQ(row->CurrentQuestEffectValue, 7);
    EXPECT_FLOAT_EQ(row->NeededQuestEffectValue, 10);

    Give("!house", 12);
    // The temporary that owns the results lives until the full expression ends, so the raw pointer
    // is valid for this call but must not be kept. This form refreshes the stored count too, from
    // 7 to 12.
    EXPECT_TRUE(row->CanUse(row->GetEffectResults().get()));
    EXPECT_FLOAT_EQ(row->CurrentQuestEffectValue, 12);
}

TEST_F(ModificationTest, PurchaseTestsRefuseMissingInputsAndFailingEnablingRules) {
    Give("gold", 50);
    AddEffect("gold_cost", "gold", -10);
    AddEffect("wood_cost", "wood", -1);  // wood is absent
    // Either alone would pass the group, but each enabling rule must pass on its own.
    AddRule("needs_both", "gold", "More", 10, "Or");
    AddRule("needs_both", "gold", "More", 1000, "Or");

    auto cheap = AddRow("cheap", {.ActivationEffectId = "gold_cost"});
    auto woody = AddRow("woody", {.ActivationEffectId = "wood_cost"});
    // 50 gold covers the cost of 10, so only the enabling rules can refuse this row: 50 is more
    // than 10 but not more than 1000.
    auto gated = AddRow("gated", {.ActivationEffectId = "gold_cost", .IsEnabledRuleId = "needs_both"});
    auto empty = AddRow("empty");

    EXPECT_TRUE(cheap->CanUse());
    EXPECT_FALSE(woody->CanUse());
    EXPECT_FALSE(woody->CanUse(woody->GetEffectResults().get()));
    EXPECT_FALSE(gated->CanUse());
    EXPECT_FALSE(gated->CanUse(gated->GetEffectResults().get()));
    EXPECT_FALSE(empty->CanUse()) << "no activation effects";
    // Null and empty are told apart: a null set is refused, while an empty one holds no result
    // that could fall short.
    EXPECT_FALSE(cheap->CanUse(nullptr));
    EffectResults none;
    EXPECT_TRUE(cheap->CanUse(&none)) << "an empty set goes on";
}

TEST_F(ModificationTest, FailedPurchaseChangesNothingAndTellsNobody) {
    Give("gold", 50);
    AddEffect("house_buy", "gold", -60, "Add", "Count", "SendEvent_house");
    AddEffect("house_buy", "!house", 1, "Add", "Count", "SendEvent_house,HouseBought");
    auto row = AddRow("house", {.ModificationType = "Building", .ActivationEffectId = "house_buy"});
    // A snapshot of the bridge's whole saved state catches changes that a check of single counts
    // would miss.
    const std::string before = Bridge().SaveDataToJson();

    // The cost is 60 and the stock 50. The argument false marks an ordinary purchase, as opposed
    // to a bonus call.
    EXPECT_FALSE(row->TryDoEffect(false));
    // Affordable alone, but the extra cost merged in makes it too dear.
    Give("gold", 70);
    // Taken again because Give has just moved gold from 50 to 70.
    const std::string affordable = Bridge().SaveDataToJson();
    auto results = row->GetEffectResults();
    EffectResults extra;
    extra.AddEffect(*AddEffect("extra_cost", "gold", -20));
    // 70 gold covers the row's own 60, but not 60 + 20 = 80 once the extra results are merged.
    EXPECT_FALSE(row->TryDoEffect(results.get(), extra, false));

    EXPECT_EQ(Bridge().SaveDataToJson(), affordable);
    // Proves that the snapshots react to gold: 50 and 70 give different text, so the equality
    // above is not an empty check.
    EXPECT_NE(before, affordable);
    EXPECT_THAT(TakeCalls(), IsEmpty()) << "no analytics, events or save request";
    EXPECT_FLOAT_EQ(results->FindEffect("gold", "Count")->Add, -60) << "the caller's results are not merged into";
}

TEST_F(ModificationTest, PurchasePaysAppliesPostsEventsAndRequestsOneSave) {
    Give("gold", 100);
    AddEffect("house_buy", "gold", -60);
    // One string can carry several event names separated by commas; they are posted one by one in
    // the order written.
    AddEffect("house_buy", "!house", 1, "Add", "Count", "SendEvent_first,HouseBought");
    auto row = AddRow("house", {.ModificationType = "Building", .ActivationEffectId = "house_buy"});

    EXPECT_TRUE(row->TryDoEffect(false));
    EXPECT_FLOAT_EQ(CountOf("gold"), 40);
    EXPECT_FLOAT_EQ(CountOf("!house"), 1);
    // ElementsAre checks order as well as content: the first-building call precedes the events,
    // and the single save request closes the purchase.
    EXPECT_THAT(TakeCalls(), ElementsAre("firstBuild:house", "event:SendEvent_first", "event:HouseBought", "save"));

    // The first purchase left 40 gold, too little for another 60.
    Give("gold", 100);
    EXPECT_TRUE(row->TryDoEffect(false));
    EXPECT_FLOAT_EQ(CountOf("!house"), 2);
    EXPECT_THAT(TakeCalls(), ElementsAre("event:SendEvent_first", "event:HouseBought", "save"))
        << "no first-building event once the target count is above 0";
}

TEST_F(ModificationTest, TechAgeUnlockIsDeferredAndOtherNamesArePosted) {
    AddEffect("bronze", "wood", 1, "Add", "Count", "AgeUnlock_bronze,SendEvent_tech,TechDone");
    auto tech = AddRow("bronze", {.ModificationType = "Tech", .ActivationEffectId = "bronze"});
    // Both rows share one effect id, so the different handling of AgeUnlock_bronze comes from
    // ModificationType alone.
    auto building = AddRow("forge", {.ModificationType = "Building", .ActivationEffectId = "bronze"});

    // The technology has to buy first: its first-purchase call depends on wood still being at 0,
    // and this purchase raises wood to 1.
    EXPECT_TRUE(tech->TryDoEffect(false));
    EXPECT_THAT(TakeCalls(),
                ElementsAre("firstTech:bronze", "deferredAge", "event:SendEvent_tech", "event:TechDone", "save"));
    EXPECT_TRUE(building->TryDoEffect(false));
    EXPECT_THAT(TakeCalls(), ElementsAre("event:AgeUnlock_bronze", "event:SendEvent_tech", "event:TechDone", "save"))
        << "only a technology defers the age unlock; the wood count is no longer 0";
}

TEST_F(ModificationTest, AbsentTargetsAreCreatedAndTheFirstFreeGrantsADiamond) {
    // Nothing is given beforehand, so the purchase itself must create the items for FREE and wood.
    AddEffect("gift", "FREE", 1);
    AddEffect("gift", "wood", 5);
    auto row = AddRow("gift", {.ActivationEffectId = "gift"});

    EXPECT_TRUE(row->TryDoEffect(false));
    EXPECT_FLOAT_EQ(CountOf("FREE"), 1);
    EXPECT_FLOAT_EQ(CountOf("wood"), 5);
    // No effect in the group targets diamond; it arrives as a side effect of FREE being created.
    EXPECT_FLOAT_EQ(CountOf("diamond"), 1);
    EXPECT_TRUE(row->TryDoEffect(false));
    EXPECT_FLOAT_EQ(CountOf("diamond"), 1) << "only the purchase that creates FREE grants it";

    // With no activation effects there is nothing to apply, and both directions report false
    // instead of an empty success.
    auto nothing = AddRow("nothing");
    EXPECT_FALSE(nothing->TryDoEffect(false));
    EXPECT_FALSE(nothing->TryDoOppositeEffect());
}

// Last tick's production, as the production engine would offer it.
class FixedProduction final : public IInventoryProduction {
public:
    // Hands out a pointer into this object, so the object must outlive its use by the bridge.
    const EffectResults* LastStepResults() override { return &results; }
    EffectResults results;
};

TEST_F(ModificationTest, InstantBoostsAreGrantedWhenBoughtNeverWhenTested) {
    FixedProduction production;
    Effect rate;
    rate.TargetId = "wood";
    rate.TargetAttribute = "Count";
    rate.ResultType = "Add";
    rate.TargetAmount = 2;
    production.results.AddEffect(rate);
    Bridge().SetProduction(&production);
    Give("gold", 10);
    Give("wood", 0);
    AddEffect("wood_rush", "gold", -1);
    // The amount of 0 plays no part in the size of the grant, which is worked out from the
    // production rate.
    AddEffect("wood_rush", "wood", 0, "Boost");
    auto row = AddRow("wood_rush", {.ActivationEffectId = "wood_rush"});

    // Both forms of the test run before the purchase, so a grant leaking out of either would show
    // in the wood count checked next.
    EXPECT_TRUE(row->CanUse());
    EXPECT_TRUE(row->CanUse(row->GetEffectResults().get()));
    EXPECT_FLOAT_EQ(CountOf("wood"), 0);
    EXPECT_TRUE(row->TryDoEffect(false));
    // 2 per second x 1800 seconds = 3600.
    EXPECT_FLOAT_EQ(CountOf("wood"), 3600) << "thirty minutes of the last tick's rate, once";
    // The bridge was given a raw pointer to a local, so it is unbound before that local goes out
    // of scope.
    Bridge().SetProduction(nullptr);
}

TEST_F(ModificationTest, AResultWhoseFormulaFailsIsNeverApplied) {
    Give("gold", 10);
    // This result type is not a known word and cannot be evaluated as a formula, which marks the
    // whole set as failed, including the sound wood effect beside it.
    AddEffect("broken", "gold", 0, "(((");
    AddEffect("broken", "wood", 5);
    auto row = AddRow("broken", {.ActivationEffectId = "broken"});
    ASSERT_TRUE(row->GetEffectResults()->Failed());

    EXPECT_FALSE(row->TryDoEffect(false));
    EXPECT_FLOAT_EQ(CountOf("gold"), 10);
    // Null rather than a count of 0: the refusal came before the wood item was created.
    EXPECT_EQ(Keeper().GetById("wood"), nullptr);
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

#ifdef BRAMBLEHOLT_DEV_TOOLS
TEST_F(ModificationTest, FreePurchasesSkipTheTestAndChargeNothing) {
    Give("gold", 5);
    AddEffect("palace", "gold", -500);
    AddEffect("palace", "!house", 1);
    auto row = AddRow("palace", {.ActivationEffectId = "palace"});
    Cheats::SetFreePurchases(true);
    // The outcome is kept in a local so that the switch, which is static and would carry over into
    // later cases, is off again before the checks.
    const bool bought = row->TryDoEffect(false);
    Cheats::SetFreePurchases(false);

    EXPECT_TRUE(bought);
    // The cost of 500 is dropped altogether, not cut to the 5 in stock, while the gain of one
    // house still applies.
    EXPECT_FLOAT_EQ(CountOf("gold"), 5);
    EXPECT_FLOAT_EQ(CountOf("!house"), 1);
}
#endif

TEST_F(ModificationTest, LegacyIsFlooredOnlyForBonusCalls) {
    AddEffect("legacy_grant", "legacy", 2.7f);
    auto row = AddRow("legacy_grant", {.ModificationType = "Legacy", .ActivationEffectId = "legacy_grant"});
    struct Case {
        bool bonus;
        float expected;
    };
    for (const Case c : {Case{true, 2.0f}, Case{false, 2.7f}}) {
        // Starts each case from 0; otherwise the second would end at 2 + 2.7 = 4.7.
        Give("legacy", 0);
        EXPECT_TRUE(row->TryDoEffect(c.bonus));
        EXPECT_FLOAT_EQ(CountOf("legacy"), c.expected) << "bonus call " << c.bonus;
    }
}

TEST_F(ModificationTest, PercentageBonusesRaiseProductionButNeverCosts) {
    Give("gold", 100);
    AddEffect("mill", "gold", -10);
    AddEffect("mill", "gold", 50, "Inc");
    AddEffect("mill", "wood", 10);
    AddEffect("mill", "wood", 50, "Inc");
    auto row = AddRow("mill", {.ActivationEffectId = "mill"});

    EXPECT_TRUE(row->TryDoEffect(false));
    // The 50 percent leaves the cost at 10, so 90 remains instead of 85. The wood gain does grow:
    // 10 x 1.5 = 15.
    EXPECT_FLOAT_EQ(CountOf("gold"), 90);
    EXPECT_FLOAT_EQ(CountOf("wood"), 15);
}

TEST_F(ModificationTest, MaxCountGrowsByAmountOrByAPercentageOfTheCleanMaximum) {
    AddResource("stone", {.MaxCountAtStart = 500, .AddStorageBonus = true});
    Give("stone", 0);
    Keeper().AcceptStorageBonus(1.0f);  // maximum 1000, clean maximum still 500
    AddEffect("silo", "stone", 10, "Inc", "MaxCount");
    AddEffect("shed", "stone", 20, "Add", "MaxCount");
    auto silo = AddRow("silo", {.ActivationEffectId = "silo"});
    auto shed = AddRow("shed", {.ActivationEffectId = "shed"});

    EXPECT_TRUE(silo->TryDoEffect(false));
    // Ten percent of the clean maximum of 500 is 50, added to both maxima. Taken from the raised
    // maximum of 1000 it would have been 100.
    EXPECT_FLOAT_EQ(Bridge().GetMaxCountOf("stone"), 1050);
    EXPECT_FLOAT_EQ(Bridge().GetClearMaxCountOf("stone"), 550);
    EXPECT_TRUE(shed->TryDoEffect(false));
    // Add is a flat amount: 1050 + 20.
    EXPECT_FLOAT_EQ(Bridge().GetMaxCountOf("stone"), 1070);
}

TEST_F(ModificationTest, StorageBonusMultipliesStorageMaximaByOnePlusTheRawAdd) {
    AddResource("!storage_bonus");
    AddResource("stone", {.MaxCountAtStart = 200, .AddStorageBonus = true});
    AddResource("population", {.MaxCountAtStart = 200, .AddStorageBonus = true});
    Give("stone", 0);
    Give("population", 0);
    AddEffect("warehouse", "!storage_bonus", 0.5f);
    auto row = AddRow("warehouse", {.ActivationEffectId = "warehouse"});

    EXPECT_TRUE(row->TryDoEffect(false));
    // The factor is 1 + 0.5, so 200 becomes 300.
    EXPECT_FLOAT_EQ(Bridge().GetMaxCountOf("stone"), 300);
    // Population carries the same storage flag as stone yet keeps its maximum, so the flag alone
    // does not decide who gets the bonus.
    EXPECT_FLOAT_EQ(Bridge().GetMaxCountOf("population"), 200);
    EXPECT_FLOAT_EQ(CountOf("!storage_bonus"), 0.5f);
}

TEST_F(ModificationTest, GrantingARunningBoostAgainExtendsItsFirstExpiry) {
    AddResource("!boost_regular_x2");
    auto effect = AddEffect("boost_x2", "!boost_regular_x2", 1);
    // AddEffect takes no duration, so the returned row is edited in place before the first
    // purchase uses it.
    effect->Duration = 600;
    auto row = AddRow("boost_x2", {.ActivationEffectId = "boost_x2"});

    EXPECT_TRUE(row->TryDoEffect(false));
    auto item = Keeper().GetById("!boost_regular_x2");
    ASSERT_TRUE(item);
    // Stops here on a wrong size, because front() on an empty vector is undefined.
    ASSERT_EQ(item->ExpirationDates.size(), 1u);
    const engine::DateTime firstExpiry = item->ExpirationDates.front();
    EXPECT_FLOAT_EQ(item->Count.Value(), 1);

    // Moves time between the purchases so that two ways of counting give different answers:
    // extending the old expiry shifts it by the full 600 seconds, while counting from now would
    // shift it only by the time passed.
    clock.Advance(100);
    EXPECT_TRUE(row->TryDoEffect(false));
    EXPECT_FLOAT_EQ(item->Count.Value(), 1) << "a boost is held once, however often granted";
    ASSERT_EQ(item->ExpirationDates.size(), 1u);
    EXPECT_NEAR((item->ExpirationDates.front() - firstExpiry).TotalSeconds(), 600, 1);
}

TEST_F(ModificationTest, OnAndOffEffectsApplyTimesTheOwnedCount) {
    AddResource("!miner");
    Give("!miner", 3);
    AddEffect("miner_on", "wood", 2);
    AddEffect("miner_off", "wood", -1);
    auto row = AddRow("!miner", {.ModificationType = "JobsGetted", .OnEffectId = "miner_on", .OffEffectId = "miner_off"});
    Give("wood", 10);

    // The direct call applies the on effects although the item is already on: 10 + 2 x 3 = 16.
    row->TryDoActiveEffect(true);
    EXPECT_FLOAT_EQ(CountOf("wood"), 16);
    // Off effects have their own amount and are no mirror of the on effects: 16 - 1 x 3 = 13. The
    // item's own active state does not change here, which is why the bridge still finds it on
    // below.
    row->TryDoActiveEffect(false);
    EXPECT_FLOAT_EQ(CountOf("wood"), 13);

    // Through the bridge, only a real change applies them.
    Bridge().SetActive("miner", true);
    EXPECT_FLOAT_EQ(CountOf("wood"), 13) << "already on";
    // The bridge takes the id without the leading "!" that the row and the item carry. The first
    // call takes 3 wood, 13 to 10; the repeat finds no change and takes none.
    Bridge().SetActive("miner", false);
    Bridge().SetActive("miner", false);
    EXPECT_FLOAT_EQ(CountOf("wood"), 10);
    Bridge().SetActive("miner", true);
    EXPECT_FLOAT_EQ(CountOf("wood"), 16);
}

TEST_F(ModificationTest, BuildingBoostsNeedALibraryWithACount) {
    auto row = AddRow("house");
    Give("!house", 1);
    Give("!library", 0);
    // The manual clock is not advanced in this case, so the boost starts exactly at this moment.
    const engine::DateTime now = engine::Time::Current().Now();
    row->ActivateBoost();
    EXPECT_FALSE(row->IsBoostActive(now));
    EXPECT_FALSE(row->IsBoostAvailable(now));

    // No second ActivateBoost is needed: the earlier call did start the boost, and the library
    // count is looked at on every query.
    Give("!library", 1);
    EXPECT_TRUE(row->IsBoostActive(now));
    // The end is exclusive: exactly one full duration after the start, the boost is over.
    EXPECT_FALSE(row->IsBoostActive(now.AddSeconds(Modification::BoostDurationSeconds)));
}

TEST_F(ModificationTest, SeekerListsRowsUnlockedDirectlyAndThroughUnlockFlags) {
    AddRule("barn_activation", "!house", "More", 0);
    AddRule("tab_activation", "!Buildings_tab", "More", 0);
    AddRule("own_house_activation", "!house", "More", 0);  // names the purchase itself: not an unlock
    AddEffect("house", "!house", 1);
    // Makes the unlock take two steps: buying the house raises the tab flag above 0, and the
    // flag's rule opens the field row.
    AddEffect("house", "!Buildings_tab", 1);
    AddRow("house", {.ActivationEffectId = "house"});
    AddRow("barn", {.ActivationRuleId = "barn_activation"});
    AddRow("field", {.ActivationRuleId = "tab_activation"});
    // This rule has the same resource, type and amount as the one for barn. Its id is what keeps
    // mill out of the list.
    AddRow("mill", {.ActivationRuleId = "own_house_activation"});

    std::vector<std::string> ids;
    for (const auto& row : ModificationsSeekerService::GetTechUnlockedModifications("!house")) ids.push_back(row->Id);
    EXPECT_THAT(ids, ElementsAre("barn", "field"));

    auto barn = ModificationsKeeper::Instance().GetById("barn");
    auto field = ModificationsKeeper::Instance().GetById("field");
    // The first occurrence stays and the order is kept: barn, field, barn becomes barn, field.
    EXPECT_THAT(ModificationsSeekerService::RemoveDublications({barn, field, barn}), ElementsAre(barn, field));
}

TEST_F(ModificationTest, TechnologyIsOpenWhenItsOwnedCountIsPositive) {
    AddResource("!Gambling");
    EXPECT_FALSE(Technologies::IsOpen(Technologies::Gambling));
    // Creates the item with a count of 0, showing that owning an empty item is not enough.
    Give("!Gambling", 0);
    EXPECT_FALSE(Technologies::IsOpen(Technologies::Gambling));
    Give("!Gambling", 1);
    EXPECT_TRUE(Technologies::IsOpen(Technologies::Gambling));
}

}  // namespace

namespace {

TEST_F(ModificationTest, RowsReadEveryFieldUnderItsDataName) {
    // Adjacent literals join into one line of JSON. The text is later compared with Justify's
    // output character by character, so key order and number format matter as much as the values.
    const std::string row =
        R"({"Id":"house","DebugDescription":"d","ModificationType":"Building","IsEnabledRuleId":"e",)"
        R"("ActivationRuleId":"a","ActivationEffectId":"ae","OnEffectId":"on","OffEffectId":"off",)"
        R"("DeactivationEffectId":"de","SortOrder":2.5,"IconId":"house_ico","NameLocId":"n_loc",)"
        R"("DescriptionLocId":"d_loc","ForceShowEffects":"f","ShowDescriptionRuleId":"s",)"
        R"("TechDescriptionLocId":"td","TechBonusLocId":"tb","TechUnlockedType":"tu","ShowAsNew":"new",)"
        R"("IDForResourceBoost":"wood"})";
    // The keeper's format nests twice: an outer map from id to group, then the group's list of
    // rows.
    ASSERT_TRUE(ModificationsKeeper::Instance().LoadInventoryFromJson(
        R"({"Type":"ModificationsKeeper","Items":{"house":{"Items":[)" + row + "]}}}"));
    auto house = ModificationsKeeper::Instance().GetById("house");
    ASSERT_TRUE(house);
    // A field read under a wrong name would come back empty and break the round trip, so this one
    // comparison covers every key in the text.
    EXPECT_EQ(house->Justify(), row);
    EXPECT_FLOAT_EQ(house->SortOrder, 2.5f);
    EXPECT_EQ(house->IDForResourceBoost, "wood");
}

}  // namespace
