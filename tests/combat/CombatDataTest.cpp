// The shipped kingdom's military tables, read the way start-up reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "combat/military/MilitaryKeepers.h"
#include "combat/military/MilitarySpecialEffects.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/quests/QuestsKeeper.h"
#include "economy/rewards/RewardsKeeper.h"
#include "economy/trade/TradeKeepers.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/formula/FormulaNumber.h"
#include "framework/formula/IInventoryCounts.h"
#include "framework/formula/KeeperMathParser.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/RulesKeeper.h"

namespace {

namespace fs = std::filesystem;

class ZeroCounts final : public MathParserTK::IInventoryCounts {
public:
    float GetCountOf(const std::string&) override { return 0; }
};

engine::ManualClock clock;
engine::PlayerPrefsStore prefs;

class MilitaryData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ResetAll();
        engine::Time::SetCurrent(&clock);
        engine::PlayerPrefs::SetStore(&prefs);
        engine::Application::SetAssetsPath(fs::path(BRAMBLEHOLT_SOURCE_DIR) / "assets");
        const int listener = engine::Debug::AddListener([](engine::LogLevel level, const std::string& line) {
            // The tutorial's table belongs to a library above this one; its own tests read it.
            if (line.find("\"Type\" TutorialKeeper names no keeper class") != std::string::npos) return;
            // The shop's store rows belong to the screens, which these tests do not link.
            if (level == engine::LogLevel::Error && line.find("\"Type\" IapKeeper names no keeper class") == std::string::npos)
                loadErrors.push_back(line);
        });
        Model::Instance().InitKeepers();
        engine::Debug::RemoveListener(listener);
    }
    static void TearDownTestSuite() {
        ResetAll();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::SetCurrent(nullptr);
    }
    static void ResetAll() {
        Model::ResetInstance();
        ResourcesKeeper::ResetInstance();
        EffectsKeeper::ResetInstance();
        RulesKeeper::ResetInstance();
        ModificationsKeeper::ResetInstance();
        LocalizationKeeper::ResetInstance();
        GameResourcesKeeper::ResetInstance();
        RewardsKeeper::ResetInstance();
        QuestsKeeper::ResetInstance();
        ShipKeeper::ResetInstance();
        TradeKeeper::ResetInstance();
        MilitaryKeeper::ResetInstance();
        BattleKeeper::ResetInstance();
        InventoryBridge::ResetInstance();
        InventoryKeeper::ResetInstance();
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
    }
    static bool HasText(const std::string& key) {
        for (const auto& row : LocalizationKeeper::Instance().GetAllById(key))
            if (row && row->Language == "en" && !row->Text.empty()) return true;
        return false;
    }
    static std::set<std::string> UnitIds() {
        std::set<std::string> ids;
        for (const auto& unit : MilitaryKeeper::Instance()) ids.insert(unit->Id);
        return ids;
    }

    static inline std::vector<std::string> loadErrors;
};

TEST_F(MilitaryData, LoadsWithoutAnErrorAndEveryUnitIsCountedNamedAndItsEffectsBuild) {
    for (const std::string& line : loadErrors) ADD_FAILURE() << line;
    std::set<std::string> tags;
    for (const auto& unit : MilitaryKeeper::Instance()) {
        tags.insert(unit->Tag);
        EXPECT_TRUE(unit->Tag == "Soldier" || unit->Tag == "Ship") << unit->Id;
        auto resource = ResourcesKeeper::Instance().GetById(unit->ResourceId);
        ASSERT_TRUE(resource) << unit->Id << " counted by a missing item " << unit->ResourceId;
        EXPECT_TRUE(HasText(resource->NameLocId)) << unit->Id;
        EXPECT_GT(unit->Health, 0) << unit->Id;
        EXPECT_NO_THROW(MilitarySpecialEffectsFabric::Create(unit->SpecialEffects)) << unit->Id;
        for (const auto& effect : MilitarySpecialEffectsFabric::Create(unit->SpecialEffects)) {
            if (auto* reload = dynamic_cast<ReloadEffect*>(effect.get())) {
                EXPECT_TRUE(ResourcesKeeper::Instance().GetById(reload->AmmoType())) << unit->Id;
            }
        }
    }
    // Every ship kind the docks sell sails into sea battles.
    for (const auto& ship : ShipKeeper::Instance()) {
        bool fights = false;
        for (const auto& unit : MilitaryKeeper::Instance())
            fights = fights || (unit->Tag == "Ship" && unit->ResourceId == ship->Id);
        EXPECT_TRUE(fights) << ship->Id;
    }
    EXPECT_EQ(tags, (std::set<std::string>{"Soldier", "Ship"}));
    // The expedition rules read these two by id.
    EXPECT_TRUE(MilitaryKeeper::Instance().GetById("knight"));
    EXPECT_TRUE(MilitaryKeeper::Instance().GetById("berserk"));
}

TEST_F(MilitaryData, EnemyFormulasNameOnlyWhatTheirPlainSubstitutionReplacesAsMeant) {
    const std::set<std::string> units = UnitIds();
    for (const std::string& id : units) {
        EXPECT_NE(id.front(), 'n') << id;
        EXPECT_NE(id.front(), 'm') << id;
        EXPECT_EQ(id.find("power"), std::string::npos) << id;
        EXPECT_EQ(id.find("random"), std::string::npos) << id;
        for (const std::string& other : units)
            EXPECT_TRUE(other == id || other.find(id) == std::string::npos) << id << " inside " << other;
    }
    ZeroCounts counts;
    for (const auto& row : BattleKeeper::Instance()) {
        auto unit = MilitaryKeeper::Instance().GetById(row->UnitId);
        ASSERT_TRUE(unit) << row->Id << " names " << row->UnitId;
        EXPECT_LE(row->MinPower, row->MaxPower) << row->Id;
        for (const std::string& formula : {row->UnitCount, row->Reward}) {
            for (const std::string& name : MathParserTK::KeeperMathParser::GetVariablesNames(formula)) {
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
                std::string text = MathParserTK::ReplaceAll(formula, "power", MathParserTK::FormulaNumber(power));
                text = MathParserTK::ReplaceAll(text, "random", "1");
                for (const std::string& id : units) text = MathParserTK::ReplaceAll(text, id, "3");
                auto value = MathParserTK::KeeperMathParser(counts).GetEffectResultByFormula(text);
                EXPECT_TRUE(value.Succeeded()) << row->Id << ": " << text << ": " << value.Error;
            }
        }
    }
}

TEST_F(MilitaryData, TheCostsReclaimsAndLogTextsTheBattlesNameAreThere) {
    EXPECT_FALSE(EffectsKeeper::Instance().GetAllById("expedition_cost_formula").empty());
    for (const char* id : {"saveTroops_effect", "saveFleet_effect"}) {
        auto effect = EffectsKeeper::Instance().GetById(id);
        ASSERT_TRUE(effect) << id;
        EXPECT_EQ(effect->TargetId, "diamond");
        EXPECT_NE(effect->TargetAmount, 0);
        EXPECT_TRUE(HasText(effect->DescriptionLocId)) << id;
    }
    for (const char* id :
         {"enemy_block", "enemy_full_block", "player_block", "player_full_block", "losses_text", "battle_begun",
          "battle_begun_expansion", "round_text", "round_result", "round_result_expansion", "battle_draw",
          "combat_won", "combat_lost", "combat_won_expansion", "combat_lost_expansion", "player_damage_high",
          "player_damage_weak", "player_damage_normal", "enemy_damage_high", "enemy_damage_weak",
          "enemy_damage_normal", "player_damage_expansion", "enemy_damage_expansion", "planks_expansion",
          "structs_expansion", "charge_text", "player_incapacitate_expansion", "enemy_burn_expansion",
          "healed_text", "refuse_to_attack", "ReloadFirstRound", "Reload", "OutOfAmmo", "won_coins"})
        EXPECT_TRUE(HasText(id)) << id;
}

}  // namespace
