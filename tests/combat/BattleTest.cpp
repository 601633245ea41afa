/*
 * Plays expedition battles between small, fixed armies and checks rounds, health, log lines,
 * losses and refunds. A test registers its units, builds a battle with Against, and then advances
 * it singly or through Play. The Losses fixture starts from a battle that is already lost and
 * follows the troops through the loss draw, the reclaim offer and OnClose. The units live in a
 * shared keeper, so tests that loop over cases reset it before each one.
 */
#include <algorithm>

#include "CombatTestSupport.h"
#include "combat/expedition/Expedition.h"
#include "combat/expedition/ExpeditionBattleSystem.h"

namespace {

using combat_test::CombatFixture;
using combat_test::UnitShape;

// Counts matches that do not overlap. The part must not be empty, or the search would never move
// forward.
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class Battle : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // Keys without a text here, such as battle_draw and player_full_block, are looked for in
        // the log by the key itself.
        AddText("round_text", "Round {0}");
        AddText("losses_text", "Lost {0} {1}");
        AddText("healed_text", "Healed {0}");
        AddText("player_block", "We block {0}");
        AddText("enemy_block", "They block {0}");
        AddText("footman_loc", "Footmen");
    }
    // The player's land army: one kind per shape, owned count each.
    void Own(const std::string& id, float count, UnitShape shape = {}) {
        AddUnit(id, shape);
        // The owned count is stored under the unit id with a leading "!", the key that the loss
        // tests read back.
        Give("!" + id, count);
    }
    // Sets the enemy the battle will fight, as the selection prompt would.
    std::unique_ptr<ExpeditionBattleSystem> Against(std::vector<std::pair<std::string, int>> enemy) {
        auto battle = std::make_unique<ExpeditionBattleSystem>(services);
        for (const auto& [id, count] : enemy) {
            auto unit = MilitaryKeeper::Instance().GetById(id);
            // A unit the test has already registered keeps its shape; an unknown id gets the
            // default one.
            if (!unit) unit = AddUnit(id, {});
            battle->_battleInfo.Set(unit, count);
        }
        battle->_enemyUnits = std::make_unique<BattleSystem::UnitList>();
        // Filled from _battleInfo and not from the argument, so both hold the same units and
        // counts.
        for (const auto& [unit, count] : battle->_battleInfo.Units)
            battle->_enemyUnits->push_back({unit, {}, count});
        return battle;
    }
    int Play(BattleSystem& battle) {
        // The last call, which returns false, is not counted, so the result is the number of
        // rounds played.
        int advances = 0;
        while (battle.Advance()) ++advances;
        return advances;
    }
};

TEST_F(Battle, RoundsEndInAWinALossWhenBothFallAndADrawAfterFifty) {
    struct Case {
        float playerAttack, playerHealth, enemyAttack, enemyHealth;
        int advances;
        bool lost;
        bool won;
    };
    // In the first case the raider goes from 15 to 5 and falls in round 2, while the player still
    // has health. When both fall in the same round, the player loses. In the last case 1 damage a
    // round cannot finish 1000 health in 50 rounds, so neither flag is set.
    for (const Case& c : std::vector<Case>{{10, 20, 5, 15, 2, false, true},
                                           {10, 10, 10, 10, 1, true, false},
                                           {10, 0, 0, 1000, 1, true, false},
                                           {1, 1000, 1, 1000, 50, false, false}}) {
        // Each case registers the same ids with other figures, so the units of the previous case
        // must go first.
        MilitaryKeeper::ResetInstance();
        Own("footman", 1, {.Attack = c.playerAttack, .Health = c.playerHealth});
        AddUnit("raider", {.Attack = c.enemyAttack, .Health = c.enemyHealth});
        auto battle = Against({{"raider", 1}});
        EXPECT_EQ(Play(*battle), c.advances) << c.playerAttack << "/" << c.playerHealth;
        EXPECT_EQ(battle->_isLoose, c.lost);
        EXPECT_EQ(battle->IsResultAdded, c.won);
        EXPECT_FALSE(battle->Advance()) << "an ended battle stays ended";
        const std::string& log = battle->Result->LogText;
        // The leading newline counts only headings that begin a line, one for each advance.
        EXPECT_EQ(Occurrences(log, "\nRound "), c.advances);
        if (!c.lost && !c.won) {
            EXPECT_NE(log.find("Round 50\n"), std::string::npos);
            EXPECT_NE(log.find("battle_draw"), std::string::npos);
        }
    }
}

TEST_F(Battle, ArmorAndBlockLowerTheDamageWithTheirLines) {
    Give("armor", 1);
    struct Case {
        float armor;
        std::string blockText;
        float healthAfter;
        std::string line;
    };
    // The raider deals 10. Armor 4 and block 2 let 4 through, leaving 96, and the line names only
    // the armor. Armor that matches the damage exactly still gets the line with the figure; armor
    // 12 exceeds it and gets the full-block line instead.
    for (const Case& c : std::vector<Case>{{0, "block(15)", 100, ""},          // block beyond the damage: 0, no line
                                           {10.04f, "", 100, "We block 10\n"},  // rounded to 10.0; exactly spent
                                           {4, "block(2)", 96, "We block 4\n"},
                                           {12, "", 100, "player_full_block\n"}}) {
        MilitaryKeeper::ResetInstance();
        Own("footman", 1, {.Attack = 1, .Health = 100, .Armor = c.armor, .SpecialEffects = c.blockText});
        AddUnit("raider", {.Attack = 10, .Health = 1000});
        auto battle = Against({{"raider", 1}});
        ASSERT_TRUE(battle->Advance());
        EXPECT_FLOAT_EQ(battle->BattleCurrentData.PlayerHealth, c.healthAfter) << c.armor << c.blockText;
        // The bare word also matches the full-block key, so no block line of either kind may
        // appear.
        if (c.line.empty()) EXPECT_EQ(battle->Result->LogText.find("block"), std::string::npos);
        else EXPECT_NE(battle->Result->LogText.find(c.line), std::string::npos) << battle->Result->LogText;
    }
}

TEST_F(Battle, TheDamageLineComparesStrictlyWithTheAttackersPower) {
    // With a power of 10, a damage of 11 is still normal and 11.5 is high, while 9 is already low
    // and 9.01 is normal. The values sit on the edges to catch a comparison that lets equality
    // through.
    for (const auto& [damage, expected] : std::vector<std::pair<float, std::string>>{
             {11.5f, "high"}, {11, "normal"}, {10, "normal"}, {9.01f, "normal"}, {9, "low"}}) {
        BattleSystem::SimulationResult result;
        BattleSystem::LogDamageResult(result, damage, 10, "high", "low", "normal");
        EXPECT_EQ(result.LogText, expected + "\n") << damage;
    }
}

TEST_F(Battle, HealingWaitsForMissingHealthAndNeverExceedsIt) {
    // The tiny attack keeps the raider alive, so the battle is still running in the second round.
    Own("medic", 1, {.Attack = 0.001f, .Health = 100, .SpecialEffects = "healer(5)"});
    AddUnit("raider", {.Attack = 3.14159f, .Health = 1000});
    auto battle = Against({{"raider", 1}});
    ASSERT_TRUE(battle->Advance());
    EXPECT_EQ(battle->Result->LogText.find("Healed"), std::string::npos) << "no healing at full health";
    // The first blow leaves 96.85841. The healer offers 5, but only 3.14159 is missing, so 3.14 is
    // healed after rounding. The second blow then leaves about 96.85682. Healing has to come
    // before the blow, or more than 3.14 would be missing.
    ASSERT_TRUE(battle->Advance());
    EXPECT_EQ(Occurrences(battle->Result->LogText, "Healed 3.14\n"), 1);
    EXPECT_NEAR(battle->BattleCurrentData.PlayerHealth, 100 - 3.14159f + 3.14f - 3.14159f, 1e-4);
}

TEST_F(Battle, EffectsAddToThePlayersDamageRoundByRound) {
    Own("berserk", 2, {.Attack = 10, .Health = 100, .SpecialEffects = "berserk(5),firedamage(1)"});
    AddUnit("raider", {.Attack = 1, .Health = 1000});
    auto battle = Against({{"raider", 1}});
    ASSERT_TRUE(battle->Advance());
    // 20 of attack, 10 of charge, a burn of 1 + 2 (constant draws: no spread).
    EXPECT_FLOAT_EQ(battle->BattleCurrentData.EnemyHealth, 1000 - 20 - 10 - 3);
    ASSERT_TRUE(battle->Advance());
    // The second round takes 27: the same 20 of attack and 7 from the effects, against 13 from
    // them in the first. That leaves 940.
    EXPECT_FLOAT_EQ(battle->BattleCurrentData.EnemyHealth, 1000 - 33 - 20 - 7);
}

// Battles the player loses at once, with 1 health for each footman against an attack of 1000.
class Losses : public Battle {
protected:
    // A battle lost in round 0 with one kind of count; r is the loss draw.
    std::unique_ptr<ExpeditionBattleSystem> Lost(float owned, float r) {
        Own("footman", owned, {.Attack = 1, .Health = 1});
        AddUnit("raider", {.Attack = 1000, .Health = 1000});
        auto battle = Against({{"raider", 1}});
        // The first four draws are spent before the loss is drawn, so a change in how many draws a
        // round makes would move r to another use.
        random.script = {0.5f, 0.5f, 0.5f, 0.5f, r};
        // Records the offered effect instead of showing a popup, so a test can check that exactly
        // one offer was made.
        battle->LoseAction.push_back([this](const std::string& effect) { reclaimOffers.push_back(effect); });
        Play(*battle);
        return battle;
    }
    std::vector<std::string> reclaimOffers;
};

TEST_F(Losses, TheLossIsDrawnWithinTheCountAndRemovedOnceWhenThePopupCloses) {
    struct Case {
        float owned;
        float r;
        int loss;
    };
    // From a count of 1 up, at least one unit falls and at most all do: with 10 owned, a draw of 0
    // takes 1 and a draw of 1 takes 10. With 2 owned, the loss steps from 1 to 2 between draws of
    // 0.5 and 0.6. Counts of 0.5 and -3 lose nothing.
    for (const Case& c : std::vector<Case>{{1, 0.9f, 1}, {2, 0.5f, 1}, {2, 0.6f, 2}, {2, 0.4f, 1},
                                           {10, 1, 10}, {10, 0, 1}, {0.5f, 0, 0}, {-3, 0.7f, 0}}) {
        MilitaryKeeper::ResetInstance();
        // Clears the fallen that the previous case returned, so the population at the end equals
        // this case's loss.
        Give("population", 0);
        reclaimOffers.clear();
        auto battle = Lost(c.owned, c.r);
        ASSERT_TRUE(battle->_isLoose);
        EXPECT_EQ(reclaimOffers, std::vector<std::string>{"saveTroops_effect"});
        const std::string& log = battle->Result->LogText;
        if (c.loss > 0) EXPECT_NE(log.find("Lost " + std::to_string(c.loss) + " Footmen\n"), std::string::npos) << log;
        else EXPECT_EQ(log.find("Lost"), std::string::npos) << "nothing to lose, no line: " << log;
        EXPECT_FLOAT_EQ(CountOf("!footman"), c.owned) << "nothing dies before the popup closes";

        battle->OnClose();
        battle->OnClose();
        EXPECT_FLOAT_EQ(CountOf("!footman"), c.owned - c.loss) << c.owned << " r " << c.r;
        EXPECT_FLOAT_EQ(CountOf("population"), c.loss) << "the fallen go back to the population, once";
    }
}

TEST_F(Losses, AReclaimIsPaidOnceAndKeepsTheTroops) {
    // The effect holds the price as a negative amount, which the offer shows as 5.
    AddEffect("saveTroops_effect", "diamond", -5);
    Give("diamond", 12);
    // A draw of 1 would take all 3 footmen, so any that remain at the end were kept by the
    // payment.
    auto battle = Lost(3, 1);
    ReclaimOffer offer(*battle, "saveTroops_effect", services);
    EXPECT_EQ(offer.Price(), 5);
    EXPECT_TRUE(offer.TryPay());
    EXPECT_FALSE(offer.TryPay()) << "a second tap pays nothing";
    // A fresh offer on the same battle is refused too, so the payment must be remembered by more
    // than the first offer object.
    ReclaimOffer again(*battle, "saveTroops_effect", services);
    EXPECT_FALSE(again.TryPay()) << "one reclaim per battle";
    // Three attempts cost a single price: 12 less 5.
    EXPECT_FLOAT_EQ(CountOf("diamond"), 7);
    EXPECT_EQ(outside.hcRansom, 5);
    battle->OnClose();
    EXPECT_FLOAT_EQ(CountOf("!footman"), 3);
    EXPECT_FLOAT_EQ(CountOf("population"), 0);
}

TEST_F(Losses, AReclaimThePlayerCannotAffordOrComesTooLateTakesNothing) {
    AddEffect("saveTroops_effect", "diamond", -5);
    Give("diamond", 4);
    auto battle = Lost(3, 1);
    ReclaimOffer offer(*battle, "saveTroops_effect", services);
    EXPECT_FALSE(offer.CanPay());
    EXPECT_FALSE(offer.TryPay());
    battle->OnClose();  // the popup closed, or was destroyed, unpaid
    EXPECT_FLOAT_EQ(CountOf("!footman"), 0);
    // The price is now covered, so the refusal must come from the closed battle. Give sets a count
    // and does not add to it, as 4 before and 10 now must read 10.
    Give("diamond", 10);
    EXPECT_FALSE(offer.TryPay()) << "the troops are gone; nothing to buy back";
    EXPECT_FLOAT_EQ(CountOf("diamond"), 10);
}

TEST_F(Battle, ABattleWhoseEffectsCannotBeBuiltEndsAtOnceAndGivesItsCostBack) {
    // The argument list of this effect is one that the battle setup rejects.
    Own("slinger", 2, {.Attack = 5, .Health = 5, .SpecialEffects = "reload(1;2)"});
    AddEffect("expedition_cost_formula", "coin", 10);  // a cost row holds what it takes
    Give("coin", 30);
    random.value = 0.1f;  // a battle
    Expedition expedition(services);
    EXPECT_TRUE(expedition.CheckPossibility()) << "the figures do without the broken effect";
    auto result = expedition.Simulate();
    ASSERT_TRUE(result.Battle);
    // The simulation has taken the cost of 10 out of 30 before any battle starts.
    EXPECT_FLOAT_EQ(CountOf("coin"), 20);
    auto battle = Against({});
    // This battle is built by hand, so it must be told what was paid before it can return it.
    battle->SetPaidCost(result.Paid);
    EXPECT_FALSE(battle->Advance());
    EXPECT_TRUE(battle->SetupFailed());
    EXPECT_TRUE(battle->Finished());
    EXPECT_FLOAT_EQ(CountOf("coin"), 30);
    // Closing after a failed setup must not count as a defeat: both slingers stay.
    battle->OnClose();
    EXPECT_FLOAT_EQ(CountOf("!slinger"), 2);
}

}  // namespace
