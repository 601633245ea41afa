/*
 * Follows expeditions and battles from paying the cost to the rewards or losses left in the
 * inventory. An expedition or expansion is simulated first and says whether there is a battle; a
 * separate battle system then builds the enemy once and is advanced until it returns false. Land
 * wins are checked through the result rows, sea wins through the log text, and both through the
 * item counts. A sea loss takes effect in two steps: salvage when the battle ends, and sunk ships
 * when the battle is closed without a ransom.
 */
#include <cmath>

#include "CombatTestSupport.h"
#include "combat/expedition/Expedition.h"
#include "combat/expedition/ExpeditionBattleSystem.h"

namespace {

using combat_test::CombatFixture;
using combat_test::UnitShape;

// Two footmen with an attack of 10 give the troop power of 20 on which the numbers below rest.
class Expeditions : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        AddUnit("footman", {.Attack = 10, .Health = 20});
        AddUnit("raider", {.Attack = 1, .Health = 1});
        Give("!footman", 2);
    }
    // Constructed together with the fixture, before SetUp fills in the service pointers.
    Expedition expedition{services};
};

TEST_F(Expeditions, TheCostIsCheckedWholeAndPaidAllOrNothing) {
    // Two rows on the same item count together.
    AddEffect("expedition_cost_formula", "coin", 10);
    AddEffect("expedition_cost_formula", "wood", 5);
    AddEffect("expedition_cost_formula", "coin", 10);
    // 15 coins cover either coin row alone but not the 20 they ask for together, so a check made
    // row by row would wrongly pass.
    Give("coin", 15);
    Give("wood", 10);
    EXPECT_FALSE(expedition.CheckPossibility());
    auto refused = expedition.Simulate();
    EXPECT_TRUE(refused.NotEnoughResources);
    EXPECT_FALSE(refused.Battle);
    EXPECT_FLOAT_EQ(CountOf("coin"), 15);
    EXPECT_FLOAT_EQ(CountOf("wood"), 10) << "nothing is paid when any cost fails";

    // Give sets the count and does not add to it: 25 less the cost of 20 leaves the 5 expected
    // below.
    Give("coin", 25);
    EXPECT_TRUE(expedition.CheckPossibility());
    auto paid = expedition.Simulate();
    EXPECT_FALSE(paid.NotEnoughResources);
    EXPECT_FLOAT_EQ(CountOf("coin"), 5);
    EXPECT_FLOAT_EQ(CountOf("wood"), 5);
    // The two coin rows are reported as a single payment of 20, followed by the wood.
    ASSERT_EQ(paid.Paid.size(), 2u);
    EXPECT_FLOAT_EQ(paid.Paid[0].Amount, 20);
}

TEST_F(Expeditions, NoTroopsNoExpeditionExceptInTheTutorial) {
    Give("!footman", 0);
    EXPECT_FALSE(expedition.CheckPossibility());
    InTutorialStep("expedition_tutorial");
    EXPECT_TRUE(expedition.CheckPossibility());
}

// The first draw decides: up to and including 0.4 means a battle, anything above it a peaceful
// return. The scripts use 0.41 and 0.4 to pin both sides of that edge.
TEST_F(Expeditions, ThreeInFiveComeBackPeacefullyWithTheirFind) {
    AddLoot("ExpeditionReward", "coin", "power");
    AddLoot("ExpeditionReward", "coin", "1");
    AddLoot("ExpeditionReward", "diamond", "1", 0);  // paid only on the first expedition
    Give("!Carrying", 1);
    Give("carying_expedition_power_bonus", 1.25f);
    Give("exprew", 1);
    random.script = {0.41f};
    auto peaceful = expedition.Simulate();
    EXPECT_FALSE(peaceful.Battle);
    // 20 of troops, x1.25 for carrying, x2 for one expedition reward level; the coin rows merge.
    ASSERT_EQ(peaceful.FoundResources.size(), 1u);
    // 20 x 1.25 x 2 = 50 from the power row, plus 1 from the second coin row.
    EXPECT_FLOAT_EQ(peaceful.FoundResources[0].Amount, 51);
    EXPECT_FLOAT_EQ(CountOf("coin"), 51);

    // With this counter at 1 the diamond row pays in spite of its zero chance; at 0, in the run
    // above, it stayed out.
    Give("!expeditions", 1);
    random.script = {0.9f};
    auto first = expedition.Simulate();
    ASSERT_EQ(first.FoundResources.size(), 2u);
    EXPECT_EQ(first.FoundResources[1].ItemId, "diamond");

    random.script = {0.4f};
    EXPECT_TRUE(expedition.Simulate().Battle);
    InTutorialStep("expedition_tutorial");
    // Outside the tutorial a draw this high would bring the troops home in peace.
    random.script = {0.99f};
    EXPECT_TRUE(expedition.Simulate().Battle) << "the tutorial's expedition always fights";
}

TEST_F(Expeditions, TheLandEnemyIsSizedFromTheArmyAndBuiltOnce) {
    // The band holds only a budget of 5, so a wrongly scaled budget finds no enemy at all.
    AddBand(5, 5, "raider", "power", "power*2");
    ExpeditionBattleSystem battle(services);
    random.value = 0.5f;  // budget 0.5 x 20 = 10, scaled by 0.5
    const auto* enemy = battle.PresetEnemyUnits();
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(enemy->size(), 1u);
    EXPECT_EQ((*enemy)[0].Count, 5);
    EXPECT_FLOAT_EQ(battle._battleInfo.Reward, 10);
    // Taken after the army is built. The second call has to return the same pointer without
    // drawing again.
    const int draws = random.draws;
    EXPECT_EQ(battle.PresetEnemyUnits(), enemy);
    EXPECT_EQ(random.draws, draws) << "the army shown before the battle is the one fought";
    ASSERT_TRUE(battle.Advance());
    // Five raiders of health 1 take the full 20 damage of the footmen. The total goes below zero
    // and is not clamped.
    EXPECT_FLOAT_EQ(battle.BattleCurrentData.EnemyHealth, 5 - 20);
}

// The enemy is a single raider worth 7 coins, too weak to survive the first blow from two footmen.
class LandWins : public Expeditions {
protected:
    std::unique_ptr<ExpeditionBattleSystem> Won() {
        // Each call adds one more band. Matching bands all apply, so calling this twice without
        // resetting the keeper adds up the rewards and draws more random numbers.
        AddBand(0, 1000, "raider", "1", "7");
        auto battle = std::make_unique<ExpeditionBattleSystem>(services);
        while (battle->Advance()) {
        }
        return battle;
    }
};

TEST_F(LandWins, AWinPaysTheEnemysCoinsAndTheTableWithItsDiamondBookkeeping) {
    AddLoot("ExpeditionBattleWonReward", "diamond", "2.7");
    auto battle = Won();
    ASSERT_TRUE(battle->IsResultAdded);
    ASSERT_EQ(battle->_rewardResources.size(), 2u);
    EXPECT_EQ(battle->_rewardResources[0].Localization, "won_coins");
    EXPECT_FLOAT_EQ(battle->_rewardResources[0].Ammount, 7);
    EXPECT_FLOAT_EQ(battle->_rewardResources[1].Ammount, 2.7f);
    EXPECT_FLOAT_EQ(CountOf("coin"), 7);
    EXPECT_FLOAT_EQ(CountOf("diamond"), 2.7f);
    // The inventory gets the full 2.7 diamonds, but the profile counts whole ones, so the fraction
    // is dropped there.
    EXPECT_EQ(outside.hcExpedition, 2);
    EXPECT_EQ(outside.wins, 1);
    // Only a lower bound, as the test does not fix how many save requests a win sends.
    EXPECT_GE(saves, 1);
}

TEST_F(LandWins, AnEmptyWonTableStillShowsTheCoins) {
    auto battle = Won();
    EXPECT_TRUE(battle->IsResultAdded);
    ASSERT_EQ(battle->_rewardResources.size(), 1u);
    EXPECT_EQ(battle->_rewardResources[0].Localization, "won_coins");
}

TEST_F(LandWins, AKnightBringsItsHeirloomOnceAndChanceBringsOthers) {
    AddUnit("knight", {.Attack = 5, .Health = 5});
    Give("!knight", 1);
    // All draws are 0.5 here, too high for a heirloom by chance, so this one comes from the
    // knight.
    auto first = Won();
    ASSERT_EQ(first->_rewardResources.size(), 2u);
    EXPECT_TRUE(first->_rewardResources[1].IsThatAHeirloom);
    EXPECT_EQ(first->_rewardResources[1].Localization, "Heirloom 1");
    // This counter remembers the gift: at 1, the next win with the knight brings no heirloom.
    EXPECT_FLOAT_EQ(CountOf("!expeditionsWithKnight"), 1);
    EXPECT_EQ(Won()->_rewardResources.size(), 1u) << "the knight's heirloom comes once per profile";

    // Draws: the budget and the row's two formulas, two for each side's damage, then the heirloom roll.
    random.script = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.09f};
    // Leaves only the band that Won adds. The two bands from the wins above would draw for their
    // own formulas and use up the 0.09 before the heirloom roll.
    BattleKeeper::ResetInstance();
    const auto lucky = Won();
    ASSERT_EQ(lucky->_rewardResources.size(), 2u);
    EXPECT_EQ(lucky->_rewardResources[1].Localization, "Heirloom 2");
}

// The fleet attacks with 10 + 2 x 20 = 50 and has 10 + 2 x 30 = 70 health. One pirate is certain
// to beat it and one sloop is certain to lose, so the choice of enemy settles the outcome.
class Sea : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        AddUnit("caravel", {.Tag = "Ship", .Attack = 10, .Health = 10});
        AddUnit("galley", {.Tag = "Ship", .Attack = 20, .Health = 30});
        AddUnit("pirate", {.Tag = "Ship", .Attack = 1000, .Health = 1000});
        AddUnit("sloop", {.Tag = "Ship", .Attack = 1, .Health = 1});
        // Ship rows are keyed by the item that counts the kind, with the "!", and Crew is the crew
        // of one ship.
        for (const auto& [id, crew] : std::vector<std::pair<std::string, float>>{{"!caravel", 3}, {"!galley", 8}}) {
            auto ship = std::make_shared<ShipItem>();
            ship->Id = id;
            ship->Crew = crew;
            ShipKeeper::Instance().Add(ship);
        }
        Give("!caravel", 1);
        Give("!galley", 2);
        // Exactly the crew of the whole fleet: 3 x 1 + 8 x 2.
        Give("!sailor", 19);
        // In these salvage rows the resource id holds the ship kind, without the "!", and not the
        // item paid out. The tag decides between planks and structure, and "people" stands for the
        // crew of that kind.
        AddLoot("ExpansionBattleLostPlankReward", "caravel", "people*2");
        AddLoot("ExpansionBattleLostPlankReward", "galley", "people");
        AddLoot("ExpansionBattleLostStructReward", "galley", "people*0.25");
        AddText("territory", "Territory");
    }
    // The wide band takes in whatever budget the fleet faces. The battle is returned already
    // finished but not yet closed, so a test can look at it before calling OnClose.
    std::unique_ptr<ExpansionBattleSystem> Fight(const std::string& enemy) {
        AddBand(0, 1e9f, enemy, "1");
        Expansion expansion(services);
        EXPECT_TRUE(expansion.Simulate().Battle);
        auto battle = std::make_unique<ExpansionBattleSystem>(services);
        while (battle->Advance()) {
        }
        return battle;
    }
};

TEST_F(Sea, TheEnemyFleetGrowsWithEveryWonExpansionAndIsNeverScaledByChance) {
    ExpansionBattleSystem battle(services);
    EXPECT_FLOAT_EQ(battle.GetTroopsPower(), 30);
    Give("expansion", 2);
    // 30 grows by a factor of 1.3 for each won expansion: 30 x 1.3 x 1.3 = 50.7.
    EXPECT_NEAR(battle.GetTroopsPower(), 50.7f, 1e-4);
    AddBand(30, 30, "sloop", "3");
    Give("expansion", 0);
    // Scaled by this draw, a budget of 30 would fall to 0 and miss the band, leaving no fleet.
    random.value = 0.01f;
    ASSERT_EQ(battle.PresetEnemyUnits()->size(), 1u);
    EXPECT_EQ((*battle.PresetEnemyUnits())[0].Count, 3);
}

TEST_F(Sea, AWinAppliesTheTableAndLogsAllButTheExpansionCounter) {
    AddLoot("ExpansionBattleSystemReward", "territory", "5");
    AddLoot("ExpansionBattleSystemReward", "coin", "1/3");
    AddLoot("ExpansionBattleSystemReward", "expansion", "1");
    // The id "territory" already has a text of its own from SetUp. Finding "Land" in the log shows
    // that the name is looked up through NameLocId and not through the id.
    ResourcesKeeper::Instance().GetById("territory")->NameLocId = "territory_loc";
    AddText("territory_loc", "Land");
    ResourcesKeeper::Instance().GetById("coin")->NameLocId = "coin_loc";
    AddText("coin_loc", "Coins");
    auto battle = Fight("sloop");
    const std::string& log = battle->Result->LogText;
    // Goods by their names, not their ids; amounts in at most two places.
    EXPECT_NE(log.find("\nLand:5\nCoins:0.33\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("expansion:"), std::string::npos);
    EXPECT_FLOAT_EQ(CountOf("territory"), 5);
    // The counter is left out of the log but still raised.
    EXPECT_FLOAT_EQ(CountOf("expansion"), 1);
    EXPECT_FALSE(battle->IsResultAdded) << "the sea's rewards are log text only";
    EXPECT_EQ(outside.wins, 1);
}

TEST_F(Sea, ALossSalvagesAtOnceAndUnpaidSinksShipsAndSendsEverySailorHome) {
    auto battle = Fight("pirate");
    ASSERT_TRUE(battle->_isLoose);
    // Crew 3 x 1 and 8 x 2: planks 6 + 16, structure 4.
    EXPECT_FLOAT_EQ(CountOf("plank"), 22);
    EXPECT_FLOAT_EQ(CountOf("structure"), 4);
    // Closing without paying is what sinks the ships; the salvage checked above was already in the
    // inventory.
    battle->OnClose();
    EXPECT_FLOAT_EQ(CountOf("!caravel"), 0) << "a kind with one ship loses it";
    // How many galleys go down is decided by the battle, so the count is compared with the loss it
    // recorded.
    EXPECT_FLOAT_EQ(CountOf("!galley"), 2 - battle->_playerUnits[1].Loss);
    EXPECT_FLOAT_EQ(CountOf("!sailor"), 0);
    // All 19 sailors return to the population, including any from ships that stayed afloat.
    EXPECT_FLOAT_EQ(CountOf("population"), 19);
    // Each sunk ship is added to the "ship" item: one caravel and the lost galleys.
    EXPECT_FLOAT_EQ(CountOf("ship"), 1 + battle->_playerUnits[1].Loss);
}

TEST_F(Sea, AFleetBoughtBackKeepsShipsAndSailorsAndTheSalvage) {
    // The price is stored as a negative amount, so buying the fleet back takes exactly the 8
    // diamonds given below.
    AddEffect("saveFleet_effect", "diamond", -8);
    Give("diamond", 8);
    std::vector<std::string> offers;
    AddBand(0, 1e9f, "pirate", "1");
    ExpansionBattleSystem battle(services);
    // Attached before the first Advance, since the offer is announced while the battle runs. That
    // is why this test does not use Fight, which returns a finished battle.
    battle.LoseAction.push_back([&offers](const std::string& effect) { offers.push_back(effect); });
    while (battle.Advance()) {
    }
    EXPECT_EQ(offers, std::vector<std::string>{"saveFleet_effect"});
    // at() throws if no offer was made, where plain indexing would read past the end of the list.
    ReclaimOffer offer(battle, offers.at(0), services);
    // Has to come before OnClose, which would otherwise sink the ships and send the sailors home.
    EXPECT_TRUE(offer.TryPay());
    battle.OnClose();
    EXPECT_FLOAT_EQ(CountOf("!caravel"), 1);
    EXPECT_FLOAT_EQ(CountOf("!galley"), 2);
    EXPECT_FLOAT_EQ(CountOf("!sailor"), 19);
    // The ransom saves the fleet without taking the salvage back.
    EXPECT_FLOAT_EQ(CountOf("plank"), 22);
    EXPECT_FLOAT_EQ(CountOf("diamond"), 0);
}

}  // namespace
