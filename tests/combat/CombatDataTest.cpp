// The shipped kingdom's military tables, read the way start-up reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "combat/military/MilitaryKeepers.h"
#include "combat/military/MilitarySpecialEffects.h"
#include "economy/rewards/RewardsKeeper.h"
#include "framework/formula/FormulaNumber.h"
#include "framework/formula/KeeperMathParser.h"
#include "tests/economy/data/BundledKingdom.h"

namespace {

using bundled_kingdom::HasEnglishText;

// The tables are loaded once for the whole suite and the tests only read them, so they can run in
// any order. A test that changed a keeper here would change what the tests after it see.
class MilitaryData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The keepers are process-wide singletons, so rows left behind by an earlier suite are
        // dropped before the shipped ones are read.
        ResetAll();
        // The shop's store rows and the tutorial belong to libraries above this one; their own tests read them.
        loadErrors = bundled_kingdom::Load({"IapKeeper", "TutorialKeeper"});
    }
    static void TearDownTestSuite() {
        ResetAll();
        bundled_kingdom::Unload();
    }
    static void ResetAll() {
        bundled_kingdom::ResetKeepers();
        MilitaryKeeper::ResetInstance();
        BattleKeeper::ResetInstance();
    }
    // A set gives quick membership checks and a stable order, so failures are listed the same way
    // on each run.
    static std::set<std::string> UnitIds() {
        std::set<std::string> ids;
        for (const auto& unit : MilitaryKeeper::Instance()) ids.insert(unit->Id);
        return ids;
    }

    // Static because suite set-up runs before a fixture object exists. The errors are kept here
    // and reported by the first test, not raised during loading.
    static inline std::vector<std::string> loadErrors;
};

TEST_F(MilitaryData, LoadsWithoutAnErrorAndEveryUnitIsCountedNamedAndItsEffectsBuild) {
    // ADD_FAILURE does not stop the test, so all load errors are printed and the table checks
    // below still run.
    for (const std::string& line : loadErrors) ADD_FAILURE() << line;
    std::set<std::string> tags;
    for (const auto& unit : MilitaryKeeper::Instance()) {
        tags.insert(unit->Tag);
        EXPECT_TRUE(unit->Tag == "Soldier" || unit->Tag == "Ship") << unit->Id;
        auto resource = ResourcesKeeper::Instance().GetById(unit->ResourceId);
        // Fatal, unlike the checks around it, because the next line dereferences the resource.
        ASSERT_TRUE(resource) << unit->Id << " counted by a missing item " << unit->ResourceId;
        EXPECT_TRUE(HasEnglishText(resource->NameLocId)) << unit->Id;
        EXPECT_GT(unit->Health, 0) << unit->Id;
        // The effects are built twice: once here, where a throw is reported with the unit's id,
        // and again below to look inside them.
        EXPECT_NO_THROW(MilitarySpecialEffectsFabric::Create(unit->SpecialEffects)) << unit->Id;
        for (const auto& effect : MilitarySpecialEffectsFabric::Create(unit->SpecialEffects)) {
            // The cast gives null for other kinds of effect. A reload effect names an ammunition
            // item by id, and that item has to exist too.
            if (auto* reload = dynamic_cast<ReloadEffect*>(effect.get())) {
                EXPECT_TRUE(ResourcesKeeper::Instance().GetById(reload->AmmoType())) << unit->Id;
            }
        }
    }
    // Every ship kind the docks sell sails into sea battles.
    for (const auto& ship : ShipKeeper::Instance()) {
        // A ship row's id is the item that counts the ships, so it is matched with the unit's
        // ResourceId and not with the unit's own id.
        bool fights = false;
        for (const auto& unit : MilitaryKeeper::Instance())
            fights = fights || (unit->Tag == "Ship" && unit->ResourceId == ship->Id);
        EXPECT_TRUE(fights) << ship->Id;
    }
    // The tag check in the loop would pass on a table of soldiers alone, or on an empty one.
    // Comparing the sets proves that both tags occur.
    EXPECT_EQ(tags, (std::set<std::string>{"Soldier", "Ship"}));
    // The expedition rules read these two by id.
    EXPECT_TRUE(MilitaryKeeper::Instance().GetById("knight"));
    EXPECT_TRUE(MilitaryKeeper::Instance().GetById("berserk"));
}

// Formulas are prepared by replacing text, with no regard for where a name begins or ends. An id
// that sits inside another name would therefore be replaced in the middle of it, so the table may
// not hold such names.
TEST_F(MilitaryData, EnemyFormulasNameOnlyWhatTheirPlainSubstitutionReplacesAsMeant) {
    const std::set<std::string> units = UnitIds();
    for (const std::string& id : units) {
        EXPECT_NE(id.front(), 'n') << id;
        EXPECT_NE(id.front(), 'm') << id;
        EXPECT_EQ(id.find("power"), std::string::npos) << id;
        EXPECT_EQ(id.find("random"), std::string::npos) << id;
        // Each ordered pair is visited, so it does not matter which of the two ids is the longer
        // one. With units "bow" and "bowman", replacing "bow" by 3 would turn "bowman" into
        // "3man".
        for (const std::string& other : units)
            EXPECT_TRUE(other == id || other.find(id) == std::string::npos) << id << " inside " << other;
    }
    bundled_kingdom::CountsStub counts;
    for (const auto& row : BattleKeeper::Instance()) {
        auto unit = MilitaryKeeper::Instance().GetById(row->UnitId);
        // Fatal because a band without its unit cannot build an army, and its formulas are not
        // worth trying.
        ASSERT_TRUE(unit) << row->Id << " names " << row->UnitId;
        EXPECT_LE(row->MinPower, row->MaxPower) << row->Id;
        for (const std::string& formula : {row->UnitCount, row->Reward}) {
            for (const std::string& name : MathParserTK::KeeperMathParser::GetVariablesNames(formula)) {
                // These names are replaced whole. Any other name must survive the replacement
                // untouched to be looked up by the parser, so the checks below refuse one that
                // contains a replaced word.
                if (name == "power" || name == "random" || units.contains(name)) continue;
                EXPECT_NE(name.front(), 'n') << row->Id << ": " << name;
                EXPECT_NE(name.front(), 'm') << row->Id << ": " << name;
                EXPECT_EQ(name.find("power"), std::string::npos) << row->Id << ": " << name;
                EXPECT_EQ(name.find("random"), std::string::npos) << row->Id << ": " << name;
                for (const std::string& id : units)
                    EXPECT_EQ(name.find(id), std::string::npos) << row->Id << ": " << id << " inside " << name;
            }
            // Both ends of the band, and a huge sea budget whose shortest text has an exponent.
            for (float power : {row->MinPower, row->MaxPower, 1.1e7f}) {
                // The replacements run in the order power, random, unit ids. With a power of 10,
                // "power/2+raider*random" becomes "10/2+3*1" before it is parsed.
                std::string text = MathParserTK::ReplaceAll(formula, "power", MathParserTK::FormulaNumber(power));
                text = MathParserTK::ReplaceAll(text, "random", "1");
                for (const std::string& id : units) text = MathParserTK::ReplaceAll(text, id, "3");
                // Names still left in the text are answered by the counts stub. Only the success
                // of the evaluation is checked, not the number it gives.
                auto value = MathParserTK::KeeperMathParser(counts).GetEffectResultByFormula(text);
                EXPECT_TRUE(value.Succeeded()) << row->Id << ": " << text << ": " << value.Error;
            }
        }
    }
}

// These ids are plain strings in the code that uses them, so a renamed or deleted row would not be
// noticed when compiling. This test ties them to the shipped tables.
TEST_F(MilitaryData, TheCostsReclaimsAndLogTextsTheBattlesNameAreThere) {
    EXPECT_FALSE(EffectsKeeper::Instance().GetAllById("expedition_cost_formula").empty());
    for (const char* id : {"saveTroops_effect", "saveFleet_effect"}) {
        auto effect = EffectsKeeper::Instance().GetById(id);
        ASSERT_TRUE(effect) << id;
        EXPECT_EQ(effect->TargetId, "diamond");
        // Only a zero price is refused and the sign is not checked. The sea tests write a price of
        // 8 diamonds as -8.
        EXPECT_NE(effect->TargetAmount, 0);
        EXPECT_TRUE(HasEnglishText(effect->DescriptionLocId)) << id;
    }
    for (const char* id :
         {"enemy_block", "enemy_full_block", "player_block", "player_full_block", "losses_text", "battle_begun",
          "battle_begun_expansion", "round_text", "round_result", "round_result_expansion", "battle_draw",
          "combat_won", "combat_lost", "combat_won_expansion", "combat_lost_expansion", "player_damage_high",
          "player_damage_weak", "player_damage_normal", "enemy_damage_high", "enemy_damage_weak",
          "enemy_damage_normal", "player_damage_expansion", "enemy_damage_expansion", "planks_expansion",
          "structs_expansion", "charge_text", "player_incapacitate_expansion", "enemy_burn_expansion",
          "healed_text", "refuse_to_attack", "ReloadFirstRound", "Reload", "OutOfAmmo", "won_coins"})
        EXPECT_TRUE(HasEnglishText(id)) << id;
}

// Each outcome counts itself, always and by one: the next expedition's cost and the next
// enemy fleet grow from these counts, and the statistics show them.
TEST_F(MilitaryData, EveryExpeditionAndWonBattleIsCountedOnceInItsLootTable) {
    // One counter item that the loot table with this tag has to raise.
    struct Case {
        const char* tag;
        const char* counter;
    };
    // The expansion tag appears twice because its table raises two separate counters.
    for (const Case& c : {Case{"ExpeditionReward", "!expeditions"}, Case{"ExpeditionBattleWonReward", "!battles_won"},
                          Case{"ExpansionBattleSystemReward", "expansion"},
                          Case{"ExpansionBattleSystemReward", "!battles_won"}}) {
        // Counts the matching rows, so that both a missing row (0) and a duplicate (2) fail the
        // check after the loop. Without it, a table lacking the counter would pass unseen.
        int rows = 0;
        for (const auto& row : RewardsKeeper::Instance().GetAllByTag(c.tag)) {
            // The table's other goods may have any formula, chance or rule.
            if (row->ResourceId != c.counter) continue;
            ++rows;
            EXPECT_EQ(row->AmountFormula, "1") << c.tag << " " << c.counter;
            EXPECT_FLOAT_EQ(row->Chance, 1) << c.tag << " " << c.counter;
            // A row tied to a rule would depend on more than the outcome itself, so the counter
            // may not name one.
            EXPECT_TRUE(row->RuleId.empty()) << c.tag << " " << c.counter;
        }
        EXPECT_EQ(rows, 1) << c.tag << " " << c.counter;
    }
}

}  // namespace
