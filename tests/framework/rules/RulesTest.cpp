/*
 * Covers rules that compare an inventory count with a threshold, groups of rules joined by "Or"
 * and "And", and rules made from the costs in a list of effects. Tests set counts in the fixture's
 * inventory and then ask the rules, which take no inventory as an argument but answer from those
 * counts. The rules keeper is a singleton and is reset around each test. The last test reads rules
 * and effects from JSON through their keepers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/effects/Effect.h"
#include "framework/effects/EffectResult.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/time/TimerEventArgs.h"
#include "tests/framework/effects/EffectTestRows.h"
#include "tests/framework/effects/FakeEffectInventory.h"
#include "tests/framework/log/LogCapture.h"

using effects_test::MakeEffect;

namespace {

// Each rule gets the same Id, "group", so that all rules added to the keeper form one group. An
// empty addType leaves the rule untyped.
std::shared_ptr<Rule> MakeRule(std::string resource, std::string type, float amount, std::string addType = {}) {
    auto rule = std::make_shared<Rule>();
    rule->Id = "group";
    rule->ResourceId = std::move(resource);
    rule->RuleType = std::move(type);
    rule->Amount = amount;
    rule->RuleAddType = std::move(addType);
    return rule;
}

class RuleFixture : public ::testing::Test {
protected:
    void SetUp() override { RulesKeeper::ResetInstance(); }
    void TearDown() override { RulesKeeper::ResetInstance(); }

    // A rule on "gold" that passes or fails as asked.
    std::shared_ptr<Rule> Passing(std::string addType) { return MakeRule("gold", "More", 0, std::move(addType)); }
    // Both helpers compare with 0, so they work as named only while gold is above 0. Without gold,
    // 0 is neither more nor less than 0 and both would fail, which is why the group tests first
    // set the count to 1.
    std::shared_ptr<Rule> Failing(std::string addType) { return MakeRule("gold", "Less", 0, std::move(addType)); }

    // Keeps lines logged during a test off stderr. As the first member it is destroyed last, so it
    // also covers the inventory's destruction.
    LogCapture log;
    FakeEffectInventory inventory;
};

using RuleTest = RuleFixture;
using RuleGroup = RuleFixture;
using RuleFromCost = RuleFixture;

TEST_F(RuleTest, ComparisonsAndTheirToleranceEdges) {
    struct Case {
        const char* type;
        // No value means the inventory has no entry at all, which is different from an entry of 0.
        std::optional<float> have;
        float amount;
        bool passes;
    };
    // A gap of 0.005 still counts as equal, while 0.02 does not. "More" and "Less" are strict, so
    // 10 against 10 fails both. Names are matched exactly: "more" and the empty name never pass,
    // and "Event" does not pass in a plain Try.
    const Case cases[] = {
        {"Equal", 0.995f, 1, true},    {"Equal", 1.005f, 1, true},     {"Equal", 1.02f, 1, false},
        {"NEqual", 0.995f, 1, false},  {"NEqual", 1.02f, 1, true},
        // 0.01f - 0 is exactly the tolerance: not equal, so "NEqual".
        {"Equal", 0.01f, 0, false},    {"NEqual", 0.01f, 0, true},     {"NEqual", -0.01f, 0, true},
        {"More", 10.5f, 10, true},     {"More", 10.0f, 10, false},     {"Less", 9.5f, 10, true},
        {"Less", 10.0f, 10, false},
        // An item the inventory lacks counts 0.
        {"More", std::nullopt, -1, true}, {"More", std::nullopt, 0, false}, {"Equal", std::nullopt, 0, true},
        {"Event", 5.0f, 0, false},     {"more", 5.0f, 0, false},       {"", 5.0f, 0, false},
    };
    for (const Case& c : cases) {
        // Without this, gold from the case before would still be there for the cases that test a
        // missing item.
        inventory.Counts.clear();
        if (c.have) inventory.Counts["gold"] = *c.have;
        EXPECT_EQ(MakeRule("gold", c.type, c.amount)->Try(), c.passes)
            << c.type << " " << (c.have ? *c.have : 0) << " vs " << c.amount;
    }
}

TEST_F(RuleTest, AFormulaReplacesTheAmount) {
    // The formula gives 4 * 2 = 8. Gold at 10 exceeds that, though not the Amount of 100, so the
    // pass proves that the formula was used.
    inventory.Counts["b_house"] = 4;
    inventory.Counts["gold"] = 10;
    auto rule = MakeRule("gold", "More", 100);
    rule->RuleFormula = "(b_house)*2";
    EXPECT_FLOAT_EQ(rule->GetAmount(), 8);
    EXPECT_TRUE(rule->Try());
    // Evaluating the formula has filled in its converted form on the rule.
    EXPECT_FALSE(rule->RpnFormula.empty());

    // The threshold is now 6 * 2 = 12 and gold is still 10. The converted formula is kept, but the
    // counts in it must be read afresh on each call.
    inventory.Counts["b_house"] = 6;
    EXPECT_FALSE(rule->Try());

    // A threshold that cannot be computed is not met, whatever the comparison.
    for (const char* type : {"More", "Less", "NEqual"}) {
        auto broken = MakeRule("gold", type, 0);
        // The bracket is never closed, so no threshold results. If 0 were used instead, gold at 10
        // would pass both "More" and "NEqual".
        broken->RuleFormula = "(b_house";
        EXPECT_FALSE(broken->Try()) << type;
    }
}

TEST_F(RuleTest, EventRulesWaitForTheirTimerEvent) {
    // For a rule of type "Event", ResourceId names the event to wait for, not an item.
    auto gameStart = MakeRule("GameStart", "Event", 0);
    EXPECT_TRUE(gameStart->TryRuleWhen(TimerEventArgs(0, 0, TimerEventType::GameStart)));
    EXPECT_FALSE(gameStart->TryRuleWhen(TimerEventArgs(0, 0, TimerEventType::Tick)));
    // Without a timer event there is nothing to match, so the rule fails.
    EXPECT_FALSE(gameStart->Try());

    auto custom = MakeRule("ship_back", "Event", 0);
    // A custom timer is matched by the name it carries, "ship_back", not by its event type.
    EXPECT_TRUE(custom->TryRuleWhen(TimerEventArgs(0, 3, TimerEventType::CustomTimer, "ship_back")));

    // Other rules are tested as usual.
    inventory.Counts["gold"] = 1;
    EXPECT_TRUE(MakeRule("gold", "More", 0)->TryRuleWhen(TimerEventArgs(0, 0, TimerEventType::Tick)));
    // Only the type "Event" gives ResourceId the meaning of an event. Here it is an item the
    // inventory lacks, and 0 is not more than 0.
    EXPECT_FALSE(MakeRule("GameStart", "More", 0)->TryRuleWhen(TimerEventArgs(0, 0, TimerEventType::GameStart)));
}

TEST_F(RuleGroup, OneOrRuleAndEveryAndRuleMustPass) {
    inventory.Counts["gold"] = 1;
    struct Case {
        const char* what;
        RulesKeeper::ItemList rules;
        bool passes;
    };
    // If a group has any "Or" rule, one of them must pass, and each "And" or untyped rule must
    // pass as well. A group without "Or" rules needs only the second part. Other spellings,
    // including lower-case "or", take no part, so a group made up of those passes like an empty
    // one.
    const Case cases[] = {
        {"empty", {}, true},
        {"or fails, or passes, untyped passes", {Failing("Or"), Passing("Or"), Passing("")}, true},
        {"both or fail", {Failing("Or"), Failing("Or"), Passing("")}, false},
        {"or passes, and fails", {Passing("Or"), Failing("And")}, false},
        {"and only", {Passing("And"), Passing("")}, true},
        {"and only, one fails", {Passing("And"), Failing("")}, false},
        {"other add type ignored", {Passing("And"), Failing("Xor"), Failing("or")}, true},
        {"only ignored rules", {Failing("Xor")}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(RulesKeeper::CheckAllRules(c.rules), c.passes) << c.what;
}

TEST_F(RuleGroup, GroupsAreFoundById) {
    inventory.Counts["gold"] = 1;
    auto& keeper = RulesKeeper::Instance();
    keeper.Add(Passing(""));
    // Kept in a variable so that exactly this rule can be removed later, although both rules have
    // the same Id.
    auto failing = Failing("And");
    keeper.Add(failing);
    EXPECT_FALSE(keeper.CheckAllRules("group"));
    EXPECT_EQ(keeper.getRules("group").size(), 2u);
    // An empty or unknown id finds no rules, and no rules means nothing forbids it.
    EXPECT_TRUE(keeper.CheckAllRules(""));
    EXPECT_TRUE(keeper.CheckAllRules("unknown"));
    EXPECT_TRUE(keeper.getRules("").empty());

    // Only the passing rule is left under the id, so the group's answer turns to true.
    keeper.Remove(failing);
    EXPECT_TRUE(keeper.CheckAllRules("group"));
}

TEST_F(RuleFromCost, CostsBecomeMoreRulesFirstEffectWinning) {
    // The effect's target serves as both Id and ResourceId of the new rule.
    auto cost = Rule::CreateRuleFromEffect(*MakeEffect("gold", "Add", -50));
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->Id, "gold");
    EXPECT_EQ(cost->ResourceId, "gold");
    EXPECT_EQ(cost->RuleType, "More");
    EXPECT_FLOAT_EQ(cost->Amount, -50);
    // Adding a positive amount costs nothing, so no rule is made and the pointer is null.
    EXPECT_FALSE(Rule::CreateRuleFromEffect(*MakeEffect("gold", "Add", 5)));

    // Four effects give two rules. Gold at -50 makes the first, wood at +3 is no cost, the second
    // gold entry is dropped because gold already has a rule, and "Inc" on stone makes a rule with
    // Amount 0.
    auto rules = Rule::CreateRuleListFromRules(
        {MakeEffect("gold", "Add", -50), MakeEffect("wood", "Add", 3), MakeEffect("gold", "Add", -80),
         MakeEffect("stone", "Inc", 10)});
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_FLOAT_EQ(rules[0]->Amount, -50);
    EXPECT_EQ(rules[1]->ResourceId, "stone");
    EXPECT_FLOAT_EQ(rules[1]->Amount, 0);
}

}  // namespace

namespace {

using RuleData = RuleFixture;

// The keeper JSON names of both row types, and both keepers known by class name.
TEST_F(RuleData, RowsReadFromKeeperJson) {
    ASSERT_TRUE(RulesKeeper::Instance().LoadInventoryFromJson(
        R"({"Type":"RulesKeeper","Items":{"r1":{"Items":[{"Id":"r1","ResourceId":"gold","RuleFormula":"",)"
        R"("RuleType":"More","RuleAddType":"Or","Amount":5.5,"Amount2":1,"DescriptionLocId":"d_loc"}]}}})"));
    auto rule = RulesKeeper::Instance().GetById("r1");
    // Stops here on a null pointer, which the checks below would otherwise dereference.
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->ResourceId, "gold");
    EXPECT_EQ(rule->RuleAddType, "Or");
    EXPECT_FLOAT_EQ(rule->Amount, 5.5f);
    EXPECT_EQ(rule->DescriptionLocId, "d_loc");

    // The fixture resets only the rules keeper, so this test clears the effects keeper itself,
    // before and after use.
    EffectsKeeper::ResetInstance();
    ASSERT_TRUE(EffectsKeeper::Instance().LoadInventoryFromJson(
        R"({"Type":"EffectsKeeper","Items":{"e1":{"Items":[{"Id":"e1","TargetId":"wood","TargetAttribute":"Count",)"
        R"("ResultType":"Add","TargetAmount":3,"Duration":60,"TargetEvent":"TabsUpdated","RuleId":"r1",)"
        R"("ShowNote":"ShowPlus","BonusToResource":"TRUE","Note":"n_loc"}]}}})"));
    auto effect = EffectsKeeper::Instance().GetById("e1");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->TargetId, "wood");
    EXPECT_FLOAT_EQ(effect->TargetAmount, 3);
    EXPECT_FLOAT_EQ(effect->Duration, 60);
    EXPECT_EQ(effect->TargetEvent, "TabsUpdated");
    EXPECT_EQ(effect->ShowNote, "ShowPlus");
    // The flag is kept as the text it was read from, not turned into a boolean.
    EXPECT_EQ(effect->BonusToResource, "TRUE");
    EffectsKeeper::ResetInstance();

    EXPECT_TRUE(KeeperClasses::Contains("RulesKeeper"));
    EXPECT_TRUE(KeeperClasses::Contains("EffectsKeeper"));
}

}  // namespace
