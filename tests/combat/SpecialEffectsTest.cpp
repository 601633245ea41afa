/*
 * Drives military special effects through the steps of a battle round and checks the folded value
 * and text. Round uses one effect object for all copies, so whatever the effect remembers carries
 * over from copy to copy and from round to round. Two tests cover the fabric that turns effect
 * text into those objects. Chance comes from the fixture's scripted draws, while ammunition and
 * bonuses are plain inventory counts set with Give.
 */
#include "CombatTestSupport.h"
#include "combat/military/MilitarySpecialEffects.h"

namespace {

using combat_test::CombatFixture;
using ResultPtr = MilitarySpecialEffect::ResultPtr;

class SpecialEffects : public CombatFixture {
protected:
    // Every copy's step and result, then the fold: what a round does.
    ResultPtr Round(MilitarySpecialEffect& effect, int round, int copies) {
        // The order matters: each copy's step runs before its result is read, and ProcessResults
        // sees the results only once every copy has had its turn.
        std::vector<ResultPtr> results;
        for (int i = 0; i < copies; ++i) {
            effect.OnStepStart(round);
            results.push_back(effect.GetEffectResult());
        }
        return effect.ProcessResults(results);
    }
};

TEST_F(SpecialEffects, TheFabricReadsEachPartAndItsParameters) {
    struct Case {
        std::string text;
        std::vector<MilitaryEffectType> types;
        float firstParam;
    };
    // Names match in either case, blanks are ignored, and a number may stand for the name, so 4
    // gives firedamage. An empty or unreadable parameter becomes 0 instead of an error.
    for (const Case& c : std::vector<Case>{
             {"healer(2.5)", {MilitaryEffectType::healer}, 2.5f},
             {"HEALER(2.5)", {MilitaryEffectType::healer}, 2.5f},
             {"berserk(4),block(1.5)", {MilitaryEffectType::berserk, MilitaryEffectType::block}, 4},
             {" firedamage ( 3 )", {MilitaryEffectType::firedamage}, 3},
             {"4( 1e1 )", {MilitaryEffectType::firedamage}, 10},
             {"disobey()", {MilitaryEffectType::disobey}, 0},
             {"block(abc)", {MilitaryEffectType::block}, 0}}) {
        const auto effects = MilitarySpecialEffectsFabric::Create(c.text);
        ASSERT_EQ(effects.size(), c.types.size()) << c.text;
        for (size_t i = 0; i < effects.size(); ++i) EXPECT_EQ(effects[i]->EffectType(), c.types[i]) << c.text;
        EXPECT_FLOAT_EQ(effects[0]->Param, c.firstParam) << c.text;
    }
    EXPECT_TRUE(MilitarySpecialEffectsFabric::Create("").empty());

    // The ammunition cost is cut to a whole number, not rounded: 2.9 gives 2.
    const auto reload = MilitarySpecialEffectsFabric::Create("reload(1;2.9;arrow)");
    auto* effect = dynamic_cast<ReloadEffect*>(reload.at(0).get());
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->AmmoCost(), 2);
    EXPECT_EQ(effect->AmmoType(), "arrow");
}

TEST_F(SpecialEffects, TextsThatCannotBeBuiltAreRefusedWithTheReason) {
    std::vector<std::string> errors;
    // The listener writes to a local vector, so it is removed before the first ASSERT that could
    // leave the test early.
    const int listener = engine::Debug::AddListener([&errors](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    for (const std::string text : {"reload(1;2)", "charm(1)", "healer", "6(1)", "healer(1),"})
        EXPECT_THROW(MilitarySpecialEffectsFabric::Create(text), BattleDataError) << text;
    engine::Debug::RemoveListener(listener);
    ASSERT_FALSE(errors.empty());
    // This message belongs to the first text, which gives reload two parameters out of three, so
    // the order of the list matters.
    EXPECT_EQ(errors.front(), "Params count is not right for effect Count: 2, Expected: 3");
}

TEST_F(SpecialEffects, ABerserkChargesInTheFirstRoundOnly) {
    AddText("charge_text", "Charge {0}");
    BerserkEffect berserk(5);
    random.script = {1, 0};  // the widest spread upwards
    auto first = Round(berserk, 0, 10);
    // Ten copies of 5 make 50. The widest spread upwards adds a quarter, 62.5, and the widest
    // downwards takes a quarter off, 37.5.
    EXPECT_FLOAT_EQ(first->Value, 62.5f);
    EXPECT_EQ(first->Text, "Charge 5");
    BerserkEffect low(5);
    random.script = {0, 1};
    EXPECT_FLOAT_EQ(Round(low, 0, 10)->Value, 37.5f);
    auto later = Round(berserk, 1, 10);
    EXPECT_FLOAT_EQ(later->Value, 0);
    EXPECT_TRUE(later->Text.empty());
    EXPECT_FLOAT_EQ(Round(berserk, 0, 10)->Value, 0) << "the charge is spent for good";
}

TEST_F(SpecialEffects, ABurnGrowsWithEveryStepOfEveryCopy) {
    FireDamageMilitaryEffect burn(3);  // constant draws: no spread
    // Each step adds 3 and the fold sums the copies: 3 and 6 in the first round, 9 and 12 in the
    // next, because the burn is never reset.
    EXPECT_FLOAT_EQ(Round(burn, 0, 2)->Value, 3 + 6);
    EXPECT_FLOAT_EQ(Round(burn, 1, 2)->Value, 9 + 12);
}

TEST_F(SpecialEffects, BlockAndHealingSumOverTheCopiesWithTheHealingBonus) {
    BlockEffect block(1.5f);
    EXPECT_FLOAT_EQ(Round(block, 0, 4)->Value, 6);
    Give("healing", 1);
    HealerEffect healer(2.5f);
    auto healed = Round(healer, 0, 3);
    // A healing count of 1 doubles the result: 2.5 x 3 copies x (1 + 1) = 15.
    EXPECT_FLOAT_EQ(healed->Value, 2.5f * 3 * 2);
    EXPECT_EQ(healed->Text, "healed_text");
}

TEST_F(SpecialEffects, DisobeyRefusesOnlyAboveFourFifths) {
    DisobeyMilitaryEffect disobey(1);
    // The bound is exclusive: 0.8 still obeys and 0.81 refuses.
    random.script = {0.8f, 0.81f};
    auto obeys = Round(disobey, 0, 3);
    EXPECT_TRUE(obeys->Text.empty());
    EXPECT_FLOAT_EQ(obeys->Value, 3);
    EXPECT_EQ(Round(disobey, 0, 3)->Text, "refuse_to_attack");
}

TEST_F(SpecialEffects, ReloadSpendsAmmunitionPerCopyAndStaysDryOnceOut) {
    Give("arrow", 4);
    ReloadEffect reload(1, 1, "arrow");
    auto first = Round(reload, 0, 3);
    EXPECT_EQ(first->Text, "ReloadFirstRound");
    EXPECT_FLOAT_EQ(CountOf("arrow"), 1);
    // One arrow is left for three copies. The first takes it, and a single dry copy is enough to
    // turn the whole round's text into OutOfAmmo.
    EXPECT_EQ(Round(reload, 1, 3)->Text, "OutOfAmmo") << "the second copy finds nothing left";
    EXPECT_FLOAT_EQ(CountOf("arrow"), 0);
    Give("arrow", 10);
    EXPECT_EQ(Round(reload, 2, 3)->Text, "OutOfAmmo");
    EXPECT_FLOAT_EQ(CountOf("arrow"), 10) << "a dry unit takes no more";
}

}  // namespace
