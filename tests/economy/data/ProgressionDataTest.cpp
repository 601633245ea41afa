// The bundled kingdom's loot tables, quests, leaders, casino and merchant
// data, read through the game's own readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/ages/Age.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/rewards/RewardsKeeper.h"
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

class KingdomData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ResetAll();
        engine::Time::SetCurrent(&clock);
        engine::PlayerPrefs::SetStore(&prefs);
        engine::Application::SetAssetsPath(fs::path(BRAMBLEHOLT_SOURCE_DIR) / "assets");
        int listener = engine::Debug::AddListener([](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) loadErrors.push_back(line);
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
        InventoryBridge::ResetInstance();
        InventoryKeeper::ResetInstance();
        engine::SceneManager::ResetForTests();
        engine::Application::ResetForTests();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
    }
    static bool HasResource(const std::string& id) { return ResourcesKeeper::Instance().GetById(id) != nullptr; }
    static bool HasText(const std::string& key) {
        for (const auto& row : LocalizationKeeper::Instance().GetAllById(key))
            if (row && row->Language == "en" && !row->Text.empty()) return true;
        return false;
    }

    static inline std::vector<std::string> loadErrors;
};

TEST_F(KingdomData, LoadsWithoutAnError) {
    EXPECT_EQ(Model::Instance().LoadError(), "");
    for (const std::string& line : loadErrors) ADD_FAILURE() << line;
}

TEST_F(KingdomData, EveryLootTableTheBattlesDrawFromHasRowsThatEvaluate) {
    const std::set<std::string> salvage = {"ExpansionBattleLostPlankReward", "ExpansionBattleLostStructReward"};
    const std::set<std::string> tags = {"ExpeditionReward", "ExpeditionBattleWonReward", "ExpansionBattleSystemReward",
                                        "ExpansionBattleLostPlankReward", "ExpansionBattleLostStructReward"};
    for (const std::string& tag : tags) EXPECT_FALSE(RewardsKeeper::Instance().GetAllByTag(tag).empty()) << tag;
    // The land at stake is the first territory row of the sea table.
    auto sea = RewardsKeeper::Instance().GetAllByTag("ExpansionBattleSystemReward");
    ASSERT_FALSE(sea.empty());
    EXPECT_EQ(sea.front()->ResourceId, "territory");

    // Figures at both ends, including those whose general text has an exponent.
    const std::vector<std::map<std::string, double>> extremes = {
        {{"rand", 0}, {"power", 0}, {"hp", 0}, {"p1", 0}, {"people", 0}},
        {{"rand", 1}, {"power", 1e8}, {"hp", 1e5}, {"p1", 1e6}, {"people", 500}},
        {{"rand", 1e-6}, {"power", 0.5}, {"hp", 2e-5}, {"p1", 1.5e7}, {"people", 1}}};
    ZeroCounts counts;
    std::set<std::string> ids;
    for (const auto& row : RewardsKeeper::Instance()) {
        EXPECT_TRUE(ids.insert(row->Id).second) << row->Id << " twice";
        EXPECT_TRUE(tags.contains(row->Tag)) << row->Id << ": no caller draws from " << row->Tag;
        EXPECT_GE(row->Chance, 0) << row->Id;
        EXPECT_LE(row->Chance, 1) << row->Id;
        if (!row->RuleId.empty()) EXPECT_FALSE(RulesKeeper::Instance().getRules(row->RuleId).empty()) << row->Id;
        if (salvage.contains(row->Tag)) {
            EXPECT_TRUE(HasResource("!" + row->ResourceId)) << row->Id << ": no ship kind " << row->ResourceId;
        } else {
            EXPECT_TRUE(HasResource(row->ResourceId)) << row->Id << " pays " << row->ResourceId;
            EXPECT_TRUE(HasText(row->LocalizationId)) << row->Id << ": " << row->LocalizationId;
        }
        EXPECT_TRUE(row->IsMax.empty() || row->IsMax == "TRUE") << row->Id;
        for (const auto& values : extremes) {
            std::string formula = row->AmountFormula;
            for (const auto& [name, value] : values)
                formula = MathParserTK::ReplaceAll(formula, name, MathParserTK::FormulaNumber(value));
            for (const std::string& name : MathParserTK::KeeperMathParser::GetVariablesNames(formula))
                EXPECT_TRUE(name == "floor" || name == "ceil" || name == "round" || name == "abs")
                    << row->Id << " reads " << name << ", which no draw fills: " << row->AmountFormula;
            auto value = MathParserTK::KeeperMathParser(counts).GetEffectResultByFormula(formula);
            EXPECT_TRUE(value.Succeeded()) << row->Id << ": " << formula << ": " << value.Error;
            EXPECT_GE(value.Value, 0) << row->Id << ": " << formula;
        }
    }
}

TEST_F(KingdomData, EveryAgeRewardHasAnItemThatRecordsItAsPaid) {
    int rewards = 0;
    for (const auto& age : ModificationsKeeper::Instance().GetByModificationType("Age")) {
        auto reward = ModificationsKeeper::Instance().GetById(Age::RewardId(age->Id));
        if (!reward) continue;
        ++rewards;
        EXPECT_FALSE(EffectsKeeper::Instance().GetAllById(reward->ActivationEffectId).empty()) << reward->Id;
        EXPECT_TRUE(HasResource(Age::RewardPaidId(age->Id))) << age->Id;
        // An item named like a row would produce as an owned row.
        EXPECT_EQ(ModificationsKeeper::Instance().GetById(Age::RewardPaidId(age->Id)), nullptr) << age->Id;
    }
    EXPECT_GE(rewards, 1);
}

}  // namespace
