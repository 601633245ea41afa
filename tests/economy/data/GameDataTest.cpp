// The shipped kingdom (assets/StreamingAssets/Keepers) read through the game's
// own readers: the ids the code names are there, rows point at rows that
// exist, formulas read as meant, and a new player can buy a first building
// within a minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/modifications/Technologies.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "engine/core/Debug.h"
#include "framework/config/ChestSettingsRegistry.h"
#include "framework/config/Constants.h"
#include "framework/config/HeirloomEffectSettingsRegistry.h"
#include "framework/config/RegistryLoader.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/formula/KeeperMathParser.h"
#include "framework/formula/MathParser.h"
#include "framework/helpers/PathContainer.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizationConst.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/time/Timer.h"
#include "tests/economy/data/BundledKingdom.h"

namespace {

namespace fs = std::filesystem;

// Built from the source-directory macro, the same root from which Prepare sets the engine's assets
// path, so direct file reads and reads through the engine reach the same data.
fs::path KeepersFolder() { return fs::path(BRAMBLEHOLT_SOURCE_DIR) / "assets" / "StreamingAssets" / "Keepers"; }

// Opens in binary mode so the bytes reach the JSON reader without newline translation. A file that
// cannot be opened yields an empty string rather than an exception, so a caller has to judge by
// what the reader reports; SetUpTestSuite keeps that result in iconTableRead.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Copies the non-null rows of a keeper's singleton into a vector, so the tests can dereference
// each entry without a null check. TKeeper must name its row type as ItemType and be iterable. The
// shared pointers keep the rows alive as long as the vector, but the rows are the keeper's own,
// not copies.
template <typename TKeeper>
std::vector<std::shared_ptr<typename TKeeper::ItemType>> RowsOf() {
    std::vector<std::shared_ptr<typename TKeeper::ItemType>> rows;
    for (const auto& row : TKeeper::Instance())
        if (row) rows.push_back(row);
    return rows;
}

// Asks for the whole list under the id, because one id may hold several rows; one row is enough to
// count as present.
template <typename TKeeper>
bool Has(const std::string& id) {
    return !TKeeper::Instance().GetAllById(id).empty();
}

// An effect's ResultType holds either one of these words or a formula, and whatever is not in the
// set is treated as a formula by the tests below. "Add" is a keyword, "-(10*(1.15^!house))" is a
// formula. The match is exact and case-sensitive, so a keyword added to the data must be added
// here or it will be parsed as a formula.
bool IsKeyword(const std::string& resultType) {
    static const std::set<std::string> keywords = {"Add", "Inc", "Boost", "Equal", "ProgressiveFormula"};
    return keywords.contains(resultType);
}

using bundled_kingdom::CountsStub;
using bundled_kingdom::HasEnglishText;

// Loaded once for the suite, the way start-up loads it: keepers.json through
// the model's read of the streaming-assets file, the icon table through the
// keeper JSON reader.
class GameData : public ::testing::Test {
protected:
    // The order matters. The reset comes first so rows left by another suite cannot satisfy a
    // check here, and it also discards the Model instance, so the OnInited listener can only be
    // attached after it. The listener must in turn be in place before Load, which runs
    // InitKeepers.
    static void SetUpTestSuite() {
        bundled_kingdom::ResetKeepers();
        // Statics outlive the suite, so a repeated run in the same process would otherwise start
        // from the previous count and break the check for exactly one init.
        inited = 0;
        bundled_kingdom::Prepare();
        Model::Instance().OnInited.AddListener([] { ++inited; });
        // The combat tables, the shop's store rows and the tutorial belong to libraries above this
        // one, which these tests do not link; their own tests read them.
        loadErrors = bundled_kingdom::Load({"MilitaryKeeper", "BattleKeeper", "IapKeeper", "TutorialKeeper"}, [] {
            // Runs inside Load's callback, while the error listener is still attached, so errors
            // logged while reading the icon table land in loadErrors together with those of the
            // other tables.
            iconTableRead = GameResourcesKeeper::Instance().LoadInventoryFromJson(
                ReadText(KeepersFolder() / "GameResourcesKeeper.json"));
        });
    }
    // Empties the singletons and takes this suite's clock and preferences out of the engine, so
    // later suites in the same process do not find this data.
    static void TearDownTestSuite() { bundled_kingdom::Unload(); }

    // Icon rows are all filed under the key "default", and the icon's own name is in the row's Id,
    // so a lookup by icon name has to scan that list. A row with an empty Path counts as missing,
    // because it names no image.
    static bool HasIcon(const std::string& iconId) {
        for (const auto& row : GameResourcesKeeper::Instance().GetAllById("default"))
            if (row && row->Id == iconId && !row->Path.empty()) return true;
        return false;
    }

    // Static because SetUpTestSuite is static and googletest builds a new fixture object for each
    // test. They are written during set-up and afterwards only read, which keeps the tests
    // independent of their order.
    static inline std::vector<std::string> loadErrors;
    static inline int inited = 0;
    static inline bool iconTableRead = false;
};

// Nothing is loaded here; the test judges what SetUpTestSuite recorded. When many tests of this
// suite fail at once, its output is the first to read, since the others look at the same loaded
// tables.
TEST_F(GameData, LoadsThroughTheGameReadersWithoutAnError) {
    // Exactly one: 0 means the model never announced that it was ready, 2 or more that its
    // listeners ran again during one load.
    EXPECT_EQ(inited, 1);
    EXPECT_TRUE(Model::Instance().IsInited());
    EXPECT_EQ(Model::Instance().LoadError(), "");
    EXPECT_TRUE(iconTableRead);
    // One failure per logged line, so a single run lists all the load errors instead of stopping
    // at the first.
    for (const std::string& line : loadErrors) ADD_FAILURE() << "logged while loading: " << line;

    // The counts guard the later tests as well: a loop over an empty table makes no checks and
    // would pass without having looked at anything.
    EXPECT_GT(ResourcesKeeper::Instance().Count(), 0);
    EXPECT_GT(EffectsKeeper::Instance().Count(), 0);
    EXPECT_GT(RulesKeeper::Instance().Count(), 0);
    EXPECT_GT(ModificationsKeeper::Instance().Count(), 0);
    EXPECT_GT(LocalizationKeeper::Instance().Count(), 0);
    // Every icon row sits under "default", where the lookups read them.
    const auto& table = GameResourcesKeeper::Instance();
    // Compares the total with the size of the "default" list. With 10 rows of which 9 are under
    // "default", the sizes differ and the stray row is noticed, though HasIcon would merely fail
    // to find it.
    EXPECT_EQ(static_cast<size_t>(table.Count()), table.GetAllById("default").size());
}

// Selects the keeper in which HoldsEveryIdTheCodeNames looks an id up. A new value needs its own
// case in that switch, otherwise its ids are reported as missing.
enum class In { Resources, Modifications, Effects, Rules, Texts };

// The id is a view, so it must refer to text that lives as long as the table, such as a literal or
// a constant. The last field is only printed on failure, to tell which feature loses its row.
struct NamedId {
    In table;
    std::string_view id;
    const char* where;
};

// Ids the code reads or writes by name. A missing one breaks the feature named.
const NamedId kNamedIds[] = {
    // currencies and resources
    {In::Resources, Constants::diamondRes, "shop prices, diamond sound of the inventory bridge"},
    {In::Resources, Constants::coinRes, "casino bets, market, trains"},
    {In::Resources, Constants::goldRes, "market and chests"},
    {In::Resources, Constants::knowledgeRes, "technology prices, knowledge-spent statistics, tree rewards"},
    {In::Resources, Constants::energyRes, "top bar energy header"},
    {In::Resources, "population", "top bar; kept out of storage bonuses by the inventory keeper"},
    {In::Resources, Constants::legacyRes, "legacy reset; ValidateMaxCounts lifts it to 200"},
    {In::Resources, Constants::coalRes, "trains burn it"},
    {In::Resources, Constants::ironRes, "market batches"},
    {In::Resources, Constants::copperRes, "market batches"},
    {In::Resources, Constants::tinRes, "market batches"},
    {In::Resources, Constants::plankRes, "sea expansion losses"},
    {In::Resources, Constants::suppliesRes, "expeditions"},
    {In::Resources, Constants::shipRes, "ship trade; kept out of storage bonuses"},
    {In::Resources, Constants::trainsRes, "train trade; kept out of storage bonuses"},
    {In::Resources, Constants::territoryRes, "expansion rewards, statistics"},
    {In::Resources, Constants::expansionRes, "sea expansion"},
    {In::Resources, Constants::MoraleRes, "expedition tutorial"},
    {In::Resources, Constants::cargoShipCapacity, "ship trade"},
    {In::Resources, Constants::ShardsName, "heirloom shards, kept through a legacy reset"},
    {In::Resources, Constants::battleAttack, "military tree reward"},
    // owned things and flags
    {In::Resources, Constants::libraryRes, "building boosts, quest tab button, first-library analytics"},
    {In::Resources, "!house", "first-house analytics of the inventory bridge"},
    {In::Resources, Constants::castleRes, "quest tab button"},
    {In::Resources, Constants::workshopRes, "profile statistics"},
    {In::Resources, Constants::workbenchRes, "crafting several per tap"},
    {In::Resources, Constants::powerplant, "energy"},
    {In::Resources, "!depot", "depot storage bonus (tag legacy)"},
    {In::Resources, "!fountain", "InventoryBridge::IsFountainBuy"},
    {In::Resources, "!docks", "legacy window offers the reset"},
    {In::Resources, "!lumbermill", "home window shows the quest list"},
    {In::Resources, Constants::restartRes, "legacy counter; start-up adds 0 of it"},
    {In::Resources, Constants::globalRes, "global production bonus of the production tick"},
    {In::Resources, Constants::StorageBonus, "storage bonus of the buy path"},
    {In::Resources, Constants::craftBonus, "science tree reward, crafting"},
    {In::Resources, Constants::ExpeditionBonus, "loot bonus"},
    {In::Resources, Constants::battleAttackBonus, "battle attack bonus"},
    {In::Resources, Constants::battleHealthBonus, "battle health bonus, military tree reward"},
    {In::Resources, Constants::MarketBonus, "market"},
    {In::Resources, Constants::relicRes, "casino relics, profile statistics"},
    {In::Resources, Constants::shareRes, "casino shares, profile statistics"},
    {In::Resources, Constants::sailorsRes, "ships and sea expansion"},
    {In::Resources, Constants::cargotrainRes, "train trade"},
    {In::Resources, Constants::LegacyBonus, "legacy bonus"},
    {In::Resources, Constants::LegacyHeirloomBonus, "legacy heirloom bonus"},
    {In::Resources, Constants::HeirloomResource, "heirloom power"},
    {In::Resources, Constants::FreeSlotId, "first heirloom slot"},
    {In::Resources, Constants::FirstGoldenChest, "first golden chest"},
    {In::Resources, Constants::FirstWinWithKnight, "first win with a knight"},
    {In::Resources, Constants::FirstTrade, "first trade"},
    {In::Resources, "!casino", "coin-flip bet limit"},
    {In::Resources, "!coinFlipPlayCount", "coin-flip counter"},
    {In::Resources, "!cardFlipPlayCount", "card-game counter"},
    {In::Resources, "!Basicweapons", "military requirements text"},
    {In::Resources, "!Exploration", "military requirements text"},
    {In::Resources, "!banner", "military requirements text"},
    {In::Resources, Constants::tutorialStartRes, "tutorial and buildings tab"},
    {In::Resources, "quests_start", "home window's first buildings tab"},
    {In::Resources, Constants::FirstOpeningOFCraftingTab, "first opening of the crafting tab"},
    {In::Resources, Constants::FreePurchaseDescr, "first free purchase grants a diamond"},
    {In::Resources, Constants::boostResCounter, "start-up adds 1 when missing"},
    {In::Resources, "BoostTime", "global production boost countdown"},
    {In::Resources, "reespeccost", "respec price"},
    // card-game odds read as counts
    {In::Resources, "bonus_token_chance", "card game"},
    {In::Resources, "empty_chance", "card game"},
    {In::Resources, "bonus_chance", "card game"},
    {In::Resources, "steps_chance", "card game"},
    {In::Resources, "line_chance", "card game"},
    {In::Resources, "additional_steps_5x", "card game"},
    // expedition and sea-battle figures read as counts
    {In::Resources, Constants::battlePower, "expedition rewards"},
    {In::Resources, Constants::battleExprew, "expedition rewards"},
    {In::Resources, Constants::battleShipScructure, "sea battle health"},
    {In::Resources, "carying_expedition_power_bonus", "expedition power with Carrying"},
    {In::Resources, "carying_expedition_health_bonus", "sea battle health with Careening"},
    {In::Resources, "careeing_travel_time_reduction", "ship trips with Careening"},
    {In::Resources, "caravel_travel_time_coef", "ship trip time"},
    {In::Resources, "cultural_trade_chance", "ship trade with CulturalTrade"},
    {In::Resources, "coal_per_train", "train trade"},
    {In::Resources, "coin_per_train", "train trade"},
    // boosts
    {In::Resources, Constants::boostOneID, "boost items of the buy path"},
    {In::Resources, Constants::boostTwoID, "boost items of the buy path"},
    {In::Resources, Constants::boostThreeID, "boost items of the buy path"},
    {In::Resources, Constants::boostRegularX2, "boost items of the buy path"},
    {In::Resources, Constants::boostRegularX5, "boost items of the buy path"},
    {In::Resources, Constants::boostSilverX2, "boost items of the buy path"},
    {In::Resources, Constants::boostSilverX5, "boost items of the buy path"},
    {In::Resources, Constants::boostGoldX10, "boost items of the buy path"},
    // technology trees: invested knowledge, mastery counters and thresholds
    {In::Resources, Constants::militaryTechTree, "military tree, quest events"},
    {In::Resources, Constants::economyTechTree, "economy tree, quest events"},
    {In::Resources, Constants::scienceTechTree, "science tree, quest events"},
    {In::Resources, Constants::militaryToNextUnlock, "start-up adds 100000 when missing"},
    {In::Resources, Constants::economyToNextUnlock, "start-up adds 100000 when missing"},
    {In::Resources, Constants::scienceToNextUnlock, "start-up adds 100000 when missing"},
    {In::Resources, Constants::militaryMasterTechUnlockedCounter, "military mastery"},
    {In::Resources, Constants::economicsMasterTechUnlockedCounter, "economy mastery"},
    {In::Resources, Constants::scienceMasterTechUnlcokedCounter, "science mastery"},
    {In::Modifications, "Military", "technologies window, tree tab"},
    {In::Modifications, "Economy", "technologies window, tree tab"},
    {In::Modifications, "Science", "technologies window, tree tab"},
    // the fourteen tabs: rows, items and what start-up registers
    {In::Modifications, Constants::buildingTab, "tab bar"},
    {In::Modifications, Constants::facilityTab, "tab bar"},
    {In::Modifications, Constants::jobsTab, "tab bar"},
    {In::Modifications, Constants::technologiesTab, "tab bar"},
    {In::Modifications, Constants::craftingTab, "tab bar"},
    {In::Modifications, Constants::militaryTab, "tab bar"},
    {In::Modifications, Constants::casinoTab, "tab bar"},
    {In::Modifications, Constants::marketTab, "tab bar"},
    {In::Modifications, Constants::leadersTab, "tab bar"},
    {In::Modifications, Constants::dockTab, "tab bar"},
    {In::Modifications, Constants::legacyTab, "tab bar"},
    {In::Modifications, Constants::storeTab, "tab bar"},
    {In::Modifications, Constants::questsTab, "tab bar"},
    {In::Modifications, Constants::HeirloomTabName, "tab bar"},
    // ages
    {In::Modifications, Constants::StoneAge, "age after a legacy reset"},
    {In::Modifications, Constants::AgricultureAge, "age claimed on the quest screen"},
    {In::Modifications, "!agriculture_age_reward", "age reward"},
    // technologies the code opens features with
    {In::Modifications, Technologies::Dealing, "market"},
    {In::Modifications, Technologies::Careening, "ship trade, sea expansion"},
    {In::Modifications, Technologies::Carrying, "expedition power"},
    {In::Modifications, Technologies::CulturalTrade, "ship trade"},
    {In::Modifications, Technologies::Gambling, "card game"},
    {In::Modifications, Technologies::Risk, "card-game bets"},
    // purchase rows behind owned items the code names
    {In::Modifications, "house", "first building"},
    {In::Modifications, "library", "building boosts"},
    {In::Modifications, "castle", "quest tab button"},
    {In::Modifications, "workshop", "crafting"},
    {In::Modifications, "workbench", "crafting several per tap"},
    {In::Modifications, "depot", "depot levels"},
    // effects and rules
    {In::Effects, Constants::globalProductionEffect, "global production bonus of the production tick"},
    {In::Rules, Constants::alwaysShowRuleId, "rows shown from the start"},
    // texts
    {In::Texts, "StartingLanguageCode", "language of a new profile"},
    {In::Texts, Constants::OkayLoc, "information popup"},
    {In::Texts, Constants::OkayLargeLoc, "information popup"},
    {In::Texts, Constants::ShareLoc, "share button"},
    {In::Texts, LocalizationConst::Military::BATTLE_DRAW, "drawn battle"},
    {In::Texts, LocalizationConst::Military::BATTLE_DRAW_EXPANSION, "drawn sea battle"},
    {In::Texts, "Heads_loc", "coin flip"},
    {In::Texts, "Tails_loc", "coin flip"},
    {In::Texts, "free_des", "shop"},
    {In::Texts, "buy_des", "shop"},
    {In::Texts, "buildings_info", "buildings window help"},
    {In::Texts, "facilities_info", "facilities window help"},
    {In::Texts, "jobs_info", "jobs window help"},
    {In::Texts, "tech_info", "technologies window help"},
    {In::Texts, "crafting_info", "crafting window help"},
    {In::Texts, "age_advancement_title", "age change popup"},
    {In::Texts, "age_advancement_congratulation", "age change popup"},
};

// Walks the table above with non-fatal checks, so one run names each missing id together with the
// feature that depends on it. Code that starts to use a new id by name should get an entry in
// kNamedIds, as nothing here finds such ids by itself.
TEST_F(GameData, HoldsEveryIdTheCodeNames) {
    for (const NamedId& named : kNamedIds) {
        const std::string id(named.id);
        // Starts as false, so an entry whose table has no case below fails instead of passing
        // unnoticed.
        bool found = false;
        switch (named.table) {
            case In::Resources:
                found = Has<ResourcesKeeper>(id);
                break;
            case In::Modifications:
                found = Has<ModificationsKeeper>(id);
                break;
            case In::Effects:
                found = Has<EffectsKeeper>(id);
                break;
            case In::Rules:
                found = Has<RulesKeeper>(id);
                break;
            case In::Texts:
                // Stricter than the row lookups above: the text must have a non-empty English row,
                // so a key present only in another language still fails.
                found = HasEnglishText(id);
                break;
        }
        EXPECT_TRUE(found) << id << " (" << named.where << ")";
    }
    // A new profile takes its language from this text.
    EXPECT_EQ(LocalizationKeeper::Instance().GetById("StartingLanguageCode")->Text, "en");
    // Every tab and owned thing the code names is also countable.
    for (const NamedId& named : kNamedIds)
        if (named.table == In::Modifications && named.id.starts_with("!") && !named.id.ends_with("_reward")) {
            // What reaches this check are modification ids that are themselves count ids, such as
            // the tabs. A purchase row like "house" lacks the "!" and is skipped here, its count
            // being "!house"; "!agriculture_age_reward" is skipped by its ending, since a reward
            // row needs no count of its own.
            EXPECT_TRUE(Has<ResourcesKeeper>(std::string(named.id))) << named.id << " has no resource row";
        }
}

// The type strings are the lookup keys, so a misspelt or renamed ModificationType in the data
// shows up here as an empty list. Only emptiness is checked; whether the rows make sense is left
// to the tests that follow.
TEST_F(GameData, EveryWindowHasRowsToShow) {
    for (const char* type : {"Building", "Facilities", "Jobs", "Tech", "TechTree", "Crafting", "CraftingModificator",
                             "Age", "Legacy", "BuildingGetted", "JobsGetted", "FacilitiesGetted", "TechGetted"})
        EXPECT_FALSE(ModificationsKeeper::Instance().GetByModificationType(type).empty()) << type;
    int raw = 0;
    int crafted = 0;
    for (const auto& resource : RowsOf<ResourcesKeeper>()) {
        // A true comparison adds 1 to the int. A raw resource counts only when both the
        // description "Raw" and the IsRaw flag agree, so a row with just one of them does not help
        // to pass the check.
        raw += resource->DebugDescription == "Raw" && resource->IsRaw;
        crafted += resource->Tag == "Crafted";
    }
    EXPECT_GT(raw, 0);
    EXPECT_GT(crafted, 0);
}

// Follows the references between the tables in a fixed order: resources first, because that loop
// fills resourceIds, which the effect, rule and modification loops then test against. Moving a
// later loop ahead of it would make each reference look broken.
TEST_F(GameData, RowsPointAtRowsThatExist) {
    std::set<std::string> resourceIds;
    // Gathered before the resource loop, which uses it to accept a starting maximum of 0. Only a
    // positive TargetAmount on "MaxCount" counts as raising it, so a limit raised solely by a
    // formula with no amount set is not recognised.
    std::set<std::string> raisedMaximums;
    for (const auto& effect : RowsOf<EffectsKeeper>())
        if (effect->TargetAttribute == "MaxCount" && effect->TargetAmount > 0) raisedMaximums.insert(effect->TargetId);
    for (const auto& resource : RowsOf<ResourcesKeeper>()) {
        // insert reports false when the id is already in the set, so the same statement fills the
        // set and catches duplicates.
        EXPECT_TRUE(resourceIds.insert(resource->Id).second) << "resource " << resource->Id << " twice";
        // An item is created with this maximum: 0 would hold it at 0 for good, unless a purchase raises it.
        if (!raisedMaximums.contains(resource->Id)) EXPECT_NE(resource->MaxCountAtStart, 0) << resource->Id;
        // Only a positive maximum is compared with the starting count. With a maximum of 3 a start
        // of 5 fails, while a maximum of -1 is not treated as a limit here and lets the same start
        // pass.
        if (resource->MaxCountAtStart > 0) {
            EXPECT_LE(resource->CountAtStart, resource->MaxCountAtStart) << resource->Id << " starts above its maximum";
        }
        // The rule is optional and an empty id means none, but an id that is given must lead to a
        // rule.
        if (!resource->IsEnableRuleId.empty()) {
            EXPECT_TRUE(Has<RulesKeeper>(resource->IsEnableRuleId)) << resource->Id;
        }
        // A name is required, so its key is checked even when empty, unlike the description below,
        // which may be left out.
        EXPECT_TRUE(HasEnglishText(resource->NameLocId)) << resource->Id << ": " << resource->NameLocId;
        if (!resource->DescriptionLocId.empty()) {
            EXPECT_TRUE(HasEnglishText(resource->DescriptionLocId)) << resource->Id << ": " << resource->DescriptionLocId;
        }
        EXPECT_TRUE(HasIcon(resource->IconId)) << resource->Id << ": " << resource->IconId;
    }
    for (const auto& effect : RowsOf<EffectsKeeper>()) {
        // The buy path and the production tick change nothing on an id without a resource row.
        EXPECT_TRUE(resourceIds.contains(effect->TargetId)) << "effect " << effect->Id << " -> " << effect->TargetId;
        // These are the two attributes accepted in the data. Another spelling, for instance
        // "count", fails, because the comparison is exact.
        EXPECT_TRUE(effect->TargetAttribute == "Count" || effect->TargetAttribute == "MaxCount")
            << effect->Id << ": " << effect->TargetAttribute;
        if (!effect->RuleId.empty()) {
            EXPECT_TRUE(Has<RulesKeeper>(effect->RuleId)) << effect->Id;
        }
        // Iterates over the addresses of the two fields so both go through the same check without
        // copying the strings; an empty key means that the effect shows no such text.
        for (const std::string* key : {&effect->DescriptionLocId, &effect->Note})
            if (!key->empty()) {
                EXPECT_TRUE(HasEnglishText(*key)) << effect->Id << ": " << *key;
            }
    }
    for (const auto& rule : RowsOf<RulesKeeper>()) {
        // Event rules are left out entirely: they are held neither to the four comparison types
        // nor to a resource id that exists.
        if (rule->RuleType == "Event") continue;
        EXPECT_TRUE(rule->RuleType == "More" || rule->RuleType == "Less" || rule->RuleType == "Equal" ||
                    rule->RuleType == "NEqual")
            << rule->Id << ": " << rule->RuleType;
        EXPECT_TRUE(resourceIds.contains(rule->ResourceId)) << "rule " << rule->Id << " -> " << rule->ResourceId;
        if (!rule->DescriptionLocId.empty()) {
            EXPECT_TRUE(HasEnglishText(rule->DescriptionLocId)) << rule->Id;
        }
    }
    // For these types the number owned is kept in a resource called "!" plus the row's id, so
    // buying "house" needs a row "!house". A new type that is counted this way has to be added
    // here, or its missing resource rows go unnoticed.
    const std::set<std::string> ownedTypes = {"Building", "Facilities",          "Jobs",  "Tech",
                                              "TechTree", "CraftingModificator", "Legacy"};
    for (const auto& row : RowsOf<ModificationsKeeper>()) {
        for (const std::string* effectId :
             {&row->ActivationEffectId, &row->OnEffectId, &row->OffEffectId, &row->DeactivationEffectId})
            if (!effectId->empty()) {
                EXPECT_TRUE(Has<EffectsKeeper>(*effectId)) << row->Id << " -> effect " << *effectId;
            }
        // Constants::NotShow may stand in a rule field without being a rule id, so it is excused
        // from the lookup; otherwise an id that is not empty must exist.
        for (const std::string* ruleId : {&row->ActivationRuleId, &row->ShowDescriptionRuleId, &row->IsEnabledRuleId})
            if (!ruleId->empty() && *ruleId != Constants::NotShow) {
                EXPECT_TRUE(Has<RulesKeeper>(*ruleId)) << row->Id << " -> rule " << *ruleId;
            }
        for (const std::string* key :
             {&row->NameLocId, &row->DescriptionLocId, &row->TechDescriptionLocId, &row->TechBonusLocId})
            if (!key->empty()) {
                EXPECT_TRUE(HasEnglishText(*key)) << row->Id << ": " << *key;
            }
        // The loop above passes over empty keys, so the required name needs this separate check.
        EXPECT_FALSE(row->NameLocId.empty()) << row->Id;
        EXPECT_TRUE(HasIcon(row->IconId)) << row->Id << ": " << row->IconId;
        if (ownedTypes.contains(row->ModificationType)) {
            EXPECT_TRUE(resourceIds.contains("!" + row->Id)) << row->Id << ": the count owned has no resource row";
        }
        if (row->ModificationType.ends_with("Getted")) {
            // Drops the first character to get from the owned row to the row that buys it:
            // "!house" becomes "house". The id is expected to begin with the "!" marker.
            EXPECT_TRUE(Has<ModificationsKeeper>(row->Id.substr(1))) << row->Id << " has no purchase row";
        }
        // The top bar asks an age's icon with "_icon" appended.
        if (row->ModificationType == "Age") {
            EXPECT_TRUE(HasIcon(row->IconId + "_icon")) << row->Id;
        }
    }
    // The key is id and language together, so a text may appear once in each language but not
    // twice in the same one.
    std::set<std::pair<std::string, std::string>> texts;
    for (const auto& text : RowsOf<LocalizationKeeper>())
        EXPECT_TRUE(texts.insert({text->Id, text->Language}).second) << text->Id << " twice in " << text->Language;
}

// Existence alone is not enough for a tab or an age: something in the data must also lead to it.
// The first loop collects what effects can grant and which resources come with an age event, and
// the checks below look their targets up in those two sets.
TEST_F(GameData, EveryTabAndAgeCanBeReached) {
    std::set<std::string> granted;  // ids some purchase adds to
    std::set<std::string> ageUnlockers;
    for (const auto& effect : RowsOf<EffectsKeeper>()) {
        // Only plain "Add" effects with a positive amount are taken as a way to obtain something.
        // A tab granted solely through a formula would be reported as never opening, even if the
        // formula gave a positive result.
        if (effect->ResultType == "Add" && effect->TargetAmount > 0) granted.insert(effect->TargetId);
        // A substring search, so an effect still counts when its TargetEvent holds more than the
        // event name.
        if (effect->TargetEvent.find("AgeUnlock") != std::string::npos) ageUnlockers.insert(effect->TargetId);
    }
    for (std::string_view tab :
         {Constants::buildingTab, Constants::facilityTab, Constants::jobsTab, Constants::technologiesTab,
          Constants::craftingTab, Constants::militaryTab, Constants::casinoTab, Constants::marketTab,
          Constants::leadersTab, Constants::dockTab, Constants::legacyTab, Constants::storeTab, Constants::questsTab,
          Constants::HeirloomTabName}) {
        const std::string id(tab);
        auto row = ModificationsKeeper::Instance().GetById(id);
        // Fatal, because the lines below read the row; a missing tab ends the test here rather
        // than in a null dereference.
        ASSERT_TRUE(row) << id;
        // The tab shows while its own item is set.
        bool onItsItem = false;
        // One rule id may hold several rules, and one fitting rule is enough. It must meet both
        // conditions at once: it reads the tab's own count and has "activation" in its id. Two
        // rules that each meet one of them do not pass.
        for (const auto& rule : RulesKeeper::Instance().GetAllById(row->ActivationRuleId))
            onItsItem = onItsItem || (rule->ResourceId == id && rule->Id.find("activation") != std::string::npos);
        EXPECT_TRUE(onItsItem) << id << " is not shown by a rule on itself";
        auto resource = ResourcesKeeper::Instance().GetById(id);
        // Two ways to open a tab are accepted: an effect that adds to its item, or a starting
        // count above 0. The null test matters, as a tab without a resource row must end as a
        // failed check, not a crash.
        EXPECT_TRUE(granted.contains(id) || (resource && resource->CountAtStart > 0)) << id << " never opens";
    }
    auto ages = ModificationsKeeper::Instance().GetByModificationType(std::string(Constants::ageType));
    ASSERT_FALSE(ages.empty());
    // Relies on the order in which the keeper returns the ages: the Stone Age has to come first,
    // and with no activation rule it holds even on an empty inventory.
    EXPECT_EQ(ages.front()->Id, Constants::StoneAge);
    EXPECT_EQ(ages.front()->ActivationRuleId, "") << "some age must always count";
    for (const auto& age : ages) {
        if (age->Id == Constants::StoneAge) continue;
        EXPECT_TRUE(Has<ModificationsKeeper>(age->Id + "_reward")) << age->Id << " has no reward";
        // Traces the chain an age depends on: the age names a rule, the rule reads a resource, and
        // some effect on that same resource must carry the AgeUnlock event. If the event sat on a
        // different resource, the rule could become true without the age being looked at again.
        auto rule = RulesKeeper::Instance().GetById(age->ActivationRuleId);
        ASSERT_TRUE(rule) << age->Id;
        // The age is checked again only when "AgeUnlock" is posted.
        EXPECT_TRUE(ageUnlockers.contains(rule->ResourceId))
            << age->Id << ": nothing posts AgeUnlock with " << rule->ResourceId;
    }
}

// What the formula reader takes otherwise than written: a name multiplied or
// raised to a power (it binds like "+"), a name starting with n or m (min and
// max), a digit inside a name (the name ends there).
std::string OddReading(const std::string& formula) {
    // Names exempt from the checks below, so "pi*2" or "floor(3)" is accepted. min and max are
    // deliberately absent from the list's effect: "max(1,2)" is reported for its first letter like
    // any other name beginning with m.
    static const std::set<std::string> functions = {"sqrt", "sin", "cos", "tg",    "ctg",   "sh",   "ch", "th", "log",
                                                    "ln",   "exp", "abs", "round", "floor", "ceil", "pi", "e"};
    // "!" is accepted only as the first character of a name, since the scan below continues over
    // letters and underscores alone. In "!slot1" the name is therefore "!slot", and the 1 after it
    // is what gets reported.
    auto isNameChar = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '!'; };
    // Spaces go first, so the character right after a name is the next meaningful one and "!house
    // * 2" is judged like "!house*2".
    std::string text;
    for (char c : formula)
        if (!std::isspace(static_cast<unsigned char>(c))) text += c;
    // i stands at the first character not yet handled. Digits, operators and brackets are stepped
    // over one at a time; a name is taken whole and the scan resumes behind it, so the loop moves
    // forward on each pass.
    for (size_t i = 0; i < text.size();) {
        if (!isNameChar(text[i])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && (std::isalpha(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
        const std::string name = text.substr(i, end - i);
        if (!functions.contains(name)) {
            // Looks at the first character including the marker, so "!military" is accepted while
            // "money" is not.
            if (name[0] == 'n' || name[0] == 'm') return name + " starts with min/max";
            if (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                return name + " runs into a digit";
            // Only the operator behind the name matters. "!house*2" is reported, but "2*!house"
            // and "1.15^!house" pass, because there the name is the right-hand operand. Writing
            // the number first is thus the way to multiply a count in the data.
            if (end < text.size() && (text[end] == '*' || text[end] == '^')) return name + " is multiplied or raised";
        }
        i = end;
    }
    // An empty result means nothing odd was found. Otherwise the first finding is returned and the
    // rest of the formula is not examined.
    return "";
}

// Each formula goes through four checks: it parses, it holds no odd reading, its names are
// resources, and it evaluates with nothing owned. Parsing alone would miss the odd readings, since
// such a formula is accepted and simply gives another number.
TEST_F(GameData, EveryFormulaReadsAsWritten) {
    struct Formula {
        // A label such as "effect" or "rule" with the row's id, kept beside the text so a failure
        // points at the row to edit.
        std::string owner;
        std::string text;
    };
    std::vector<Formula> formulas;
    for (const auto& effect : RowsOf<EffectsKeeper>())
        if (!IsKeyword(effect->ResultType)) formulas.push_back({"effect " + effect->Id, effect->ResultType});
    for (const auto& rule : RowsOf<RulesKeeper>())
        if (!rule->RuleFormula.empty()) formulas.push_back({"rule " + rule->Id, rule->RuleFormula});
    ASSERT_FALSE(formulas.empty());

    std::vector<std::string> logged;
    // Collects error lines instead of failing at once, so errors that the reader only logs also
    // count against the data.
    int id = engine::Debug::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) logged.push_back(line);
    });
    // Left empty on purpose: GetCountOf answers 0 for an id that is not in the map, which makes
    // this the inventory of a player who owns nothing.
    CountsStub counts;
    for (const Formula& formula : formulas) {
        std::string text = formula.text;
        // Takes each "-INC" out before the formula is examined, so "5-INC" is checked as "5". Each
        // pass shortens the text by four characters, so the loop ends; without this step INC would
        // be read as a variable and sought among the resources.
        for (size_t at; (at = text.find("-INC")) != std::string::npos;) text.erase(at, 4);
        MathParserTK::MathParser parser;
        auto parsed = parser.Parse(text, true);
        EXPECT_TRUE(parsed.Succeeded()) << formula.owner << ": " << formula.text << ": " << parsed.Error;
        EXPECT_EQ(OddReading(text), "") << formula.owner << ": " << formula.text;
        // A misspelt name would not stop the evaluation, because an unknown id counts as 0 in the
        // stub, so each name is looked up in the resource table.
        for (const std::string& name : MathParserTK::KeeperMathParser::GetVariablesNames(text))
            EXPECT_TRUE(Has<ResourcesKeeper>(name)) << formula.owner << " reads " << name << ", which is no resource";
        // On an empty inventory every name counts 0; that must still evaluate.
        auto atStart = MathParserTK::KeeperMathParser(counts).GetEffectResultByFormula(text);
        EXPECT_TRUE(atStart.Succeeded()) << formula.owner;
    }
    // The listener captures logged by reference, so it has to be removed before the test returns
    // and that vector is gone.
    engine::Debug::RemoveListener(id);
    for (const std::string& line : logged) ADD_FAILURE() << "logged while evaluating: " << line;

    // The lint itself, on the readings it guards against.
    EXPECT_NE(OddReading("!house*2"), "");
    // Reported for its first letter alone; the "+1" behind it would be accepted after a name such
    // as "!house".
    EXPECT_NE(OddReading("money+1"), "");
    EXPECT_NE(OddReading("!slot1+1"), "");
    // Traced through the scan: brackets, digits and the signs before the name are stepped over,
    // then "!house" is taken, and the next character is ")", so none of the three findings
    // applies.
    EXPECT_EQ(OddReading("-(10*(1.15^!house))"), "");
    EXPECT_EQ(OddReading("2*!house+floor(3)"), "");
}

// Simulates the opening of the game from the data alone: starting counts, the income they bring,
// the price of the first house and the time until it can be paid. The second half raises the
// number owned and requires that prices follow.
TEST_F(GameData, PricesGrowWithTheCountOwnedAndFirstBuildingComesWithinAMinute) {
    // Starting counts, as the first launch grants them.
    CountsStub counts;
    for (const auto& resource : RowsOf<ResourcesKeeper>())
        if (resource->CountAtStart != 0) counts.Counts[resource->Id] = resource->CountAtStart;

    // Production of what is owned at the start: the tick applies half the data's rate.
    std::map<std::string, float> perSecond;
    // Income is looked up under the owned id itself, with its "!", so it is the owned row and not
    // the purchase row whose effects count. Only "Add" effects are summed: 2 owned with an amount
    // of 3 give 3 x 2 x 0.5 = 3 per second.
    for (const auto& [id, count] : counts.Counts) {
        auto owned = ModificationsKeeper::Instance().GetById(id);
        if (!id.starts_with("!") || !owned || owned->ActivationEffectId.empty()) continue;
        for (const auto& effect : EffectsKeeper::Instance().GetAllById(owned->ActivationEffectId))
            if (effect->ResultType == "Add") perSecond[effect->TargetId] += effect->TargetAmount * count * 0.5f;
    }

    // Works out the cost of one purchase as resource and positive amount, for the counts in at.
    // The modification must exist, since its row is read without a check. A keyword other than
    // "Add" contributes nothing, and a formula is evaluated against at, which is how the number
    // owned enters the price.
    auto price = [&](const std::string& modificationId, CountsStub& at) {
        std::map<std::string, float> costs;
        auto row = ModificationsKeeper::Instance().GetById(modificationId);
        for (const auto& effect : EffectsKeeper::Instance().GetAllById(row->ActivationEffectId)) {
            // Evaluates a copy, so the keeper's row stays as loaded for the other tests of the
            // suite.
            Effect copy = *effect;
            float amount = IsKeyword(copy.ResultType)
                               ? (copy.ResultType == "Add" ? copy.TargetAmount : 0)
                               : MathParserTK::KeeperMathParser(at).GetResultForEffect(copy).Value;
            // A cost is a negative change of a count; gains and changes of a maximum are ignored.
            // Subtracting the negative amount turns it positive and sums several costs in one
            // resource. For "-(10*(1.15^!house))" with none owned the amount is -10 and the cost
            // 10; with three owned it is about 15.21.
            if (amount < 0 && copy.TargetAttribute == "Count") costs[copy.TargetId] -= amount;
        }
        return costs;
    };

    auto first = price("house", counts);
    // An empty price would skip the loop below and leave nothing to wait for, so it is ruled out
    // first.
    ASSERT_FALSE(first.empty());
    float wait = 0;
    // Resources accumulate side by side, so the wait is the longest single one and not the sum.
    // With a cost of 10, 4 in hand and 0.5 per second, it is (10 - 4) / 0.5 = 12 seconds.
    for (const auto& [resource, cost] : first) {
        float have = counts.GetCountOf(resource);
        if (have >= cost) continue;
        // Guards the division that follows. The map's operator[] gives 0 for a resource that
        // nothing produces, and a price in such a resource could never be met by waiting.
        ASSERT_GT(perSecond[resource], 0) << "nothing owned at the start makes " << resource;
        wait = std::max(wait, (cost - have) / perSecond[resource]);
    }
    EXPECT_GT(wait, 0) << "the first house should take a moment";
    EXPECT_LE(wait, 60) << "the first house should come within a minute";

    // Buildings and facilities cost more the more are owned.
    for (const char* type : {"Building", "Facilities", "CraftingModificator"}) {
        for (const auto& row : ModificationsKeeper::Instance().GetByModificationType(type)) {
            // A fresh copy for each row, so the three extra units of one building do not carry
            // over into the price of the next. They are added to what the player starts with, and
            // the low price is taken at the starting counts.
            CountsStub more = counts;
            more.Counts["!" + row->Id] += 3;
            auto low = price(row->Id, counts);
            auto high = price(row->Id, more);
            ASSERT_FALSE(low.empty()) << row->Id << " is free";
            // Each resource of the price has to rise, not just the total. A resource that vanishes
            // from the higher price reads as 0 through operator[] and fails as well.
            for (const auto& [resource, cost] : low) EXPECT_GT(high[resource], cost) << row->Id << " in " << resource;
        }
    }
}

// ---------------------------------------------------------------- ships, trade and heirlooms

TEST_F(GameData, ShipsAndTradeRoutesNameRowsThatExist) {
    // Collected once, as ships and trade rows both refer to resources by id and a set answers that
    // more cheaply than repeated keeper lookups.
    std::set<std::string> resources;
    for (const auto& resource : RowsOf<ResourcesKeeper>()) resources.insert(resource->Id);
    const auto ships = RowsOf<ShipKeeper>();
    ASSERT_FALSE(ships.empty());
    for (const auto& ship : ships) {
        EXPECT_TRUE(resources.contains(ship->Id)) << "ship " << ship->Id << " is not countable";
        // Ship ids carry the "!" of an owned count, and the row that buys the ship has the same id
        // without it: "!caravel" is bought through "caravel".
        EXPECT_TRUE(Has<ModificationsKeeper>(ship->Id.substr(1))) << ship->Id << " cannot be bought";
        EXPECT_GT(ship->SuppliesCost, 0) << ship->Id;
        EXPECT_GT(ship->Cargo, 0) << ship->Id;
        EXPECT_GT(ship->Crew, 0) << ship->Id;
        // KnowledgeBonus is text, so it is read as a number here. sscanf returns 1 once a number
        // leads the text, so "5%" reads as 5. Starting at -1 makes text that cannot be read fail
        // the range check too.
        float bonus = -1;
        EXPECT_EQ(std::sscanf(ship->KnowledgeBonus.c_str(), "%f", &bonus), 1) << ship->Id;
        EXPECT_GE(bonus, 0) << ship->Id;
    }
    // The key leaves out the route kind, so the same goods sold and bought by both a ship row and
    // a train row also count as a repeat.
    std::set<std::pair<std::string, std::string>> pairs;
    int shipRoutes = 0;
    int trainRoutes = 0;
    for (const auto& ratio : RowsOf<TradeKeeper>()) {
        EXPECT_TRUE(resources.contains(ratio->SellId)) << ratio->Id << ": " << ratio->SellId;
        EXPECT_TRUE(resources.contains(ratio->BuyId)) << ratio->Id << ": " << ratio->BuyId;
        EXPECT_GT(ratio->Coeficient, 0) << ratio->SellId << " for " << ratio->BuyId;
        // A repeated pair would silently take the later row's ratio.
        EXPECT_TRUE(pairs.insert({ratio->SellId, ratio->BuyId}).second) << ratio->SellId << " for " << ratio->BuyId;
        shipRoutes += ratio->Id == "ship";
        if (ratio->Id == "train") {
            ++trainRoutes;
            EXPECT_EQ(ratio->SellId, "coin") << "a train price sells coins";
            // Reads the price back through the lookup and compares it with the row it came from,
            // which shows that the lookup finds this very ratio for the goods bought and not that
            // of another row.
            EXPECT_EQ(TradeKeeper::Instance().GetTrainTradeRatio(ratio->BuyId), ratio->Coeficient);
        }
    }
    EXPECT_GT(shipRoutes, 0);
    EXPECT_GT(trainRoutes, 0);
    // The loops above prove only that the ids mentioned by ship and trade rows exist. These ids
    // need not appear in such a row, so their absence would otherwise go unnoticed by this test.
    for (const char* id : {"!sailor", "!caravel", "caravel_travel_time_coef", "careeing_travel_time_reduction",
                           "cargocapacity", "cultural_trade_chance", "coal_per_train", "coin_per_train", "trains",
                           "!cargotrain", "!completeTrade", "supplies", "knowledge", "coal", "coin", "!Careening",
                           "!CulturalTrade"})
        EXPECT_TRUE(resources.contains(id)) << id;
    // A caravel halves the trip through its coefficient: 300 / (1 x 0.5 + 1) = 200 s.
    EXPECT_FLOAT_EQ(ResourcesKeeper::Instance().GetById("caravel_travel_time_coef")->CountAtStart, 0.5f);
    // The transport window's train button starts the trains on wood.
    EXPECT_GT(TradeKeeper::Instance().GetTrainTradeRatio("wood"), 0);
}

// Joins two sources: the parts come from the config registry, while the bonuses, slots and
// resources they lead to come from the keepers. An id changed in one of them has to be changed in
// the other, and this test is where a mismatch shows.
TEST_F(GameData, HeirloomPartsSlotsAndBonusesFitTogether) {
    Config::RegistryLoader loader(fs::path(BRAMBLEHOLT_SOURCE_DIR) / "assets" / "config");
    std::unique_ptr<Config::HeirloomEffectSettingsRegistry> parts = loader.Load<Config::HeirloomEffectSettingsRegistry>();
    ASSERT_TRUE(parts);
    const std::map<std::string, int> bonusKinds = {{"HeirloomResourceEffect", 0}, {"HeirloomStorageEffect", 0},
                                                   {"HeirloomMilitaryEffect", 0}};
    // Bounds of the power over every choice of one part per type. Both start at the base factor 3
    // and are multiplied by the smallest and the largest Power of each type in turn. If all four
    // types ranged from 0.5 to 0.7, the bounds would be 3 x 0.0625 = 0.1875 and 3 x 0.2401 =
    // 0.7203, both inside the limits checked below.
    float lowest = 3;
    float highest = 3;
    // Shared by all four types, so a prefix and a suffix may not have the same id either.
    std::set<std::string> ids;
    for (Data::HeirloomType type : {Data::HeirloomType::Prefix, Data::HeirloomType::Name, Data::HeirloomType::Suffix,
                                    Data::HeirloomType::Honorific}) {
        const auto rows = parts->GetByType(type);
        ASSERT_FALSE(rows.empty()) << "the builder needs a part of every type";
        // Starts far above the powers expected, so the first row replaces it; high starts at 0 and
        // is replaced likewise, as powers are checked to be positive.
        float low = 1e9f;
        float high = 0;
        for (const auto& row : rows) {
            EXPECT_TRUE(ids.insert(row.Id).second) << row.Id << " twice";
            EXPECT_GT(row.Probability, 0) << row.Id;
            EXPECT_GT(row.Value, 0) << row.Id;
            EXPECT_GT(row.Power, 0) << row.Id;
            low = std::min(low, row.Power);
            high = std::max(high, row.Power);
            // Seven characters fit "#" and six hex digits. Only the length is checked, not the
            // characters.
            EXPECT_EQ(row.ColorHEX.size(), 7u) << row.Id;
            // Only the name part links to a bonus, and it must lead to one of the three known
            // kinds. The other parts must leave the field empty, so an heirloom never has two
            // bonuses to choose between.
            if (type == Data::HeirloomType::Name) {
                auto bonus = ModificationsKeeper::Instance().GetById(row.BonudID);
                ASSERT_TRUE(bonus) << row.Id << " -> " << row.BonudID;
                EXPECT_TRUE(bonusKinds.contains(bonus->ModificationType)) << bonus->ModificationType;
                // Picture files are found by the part's Name and not its Id, so renaming a part in
                // the data means renaming its file too.
                EXPECT_TRUE(fs::exists(fs::path(BRAMBLEHOLT_SOURCE_DIR) / "assets/Resources/HeirloomResources/Icons" /
                                       (row.Name + ".png")))
                    << row.Name;
            } else {
                EXPECT_TRUE(row.BonudID.empty()) << row.Id << ": only the name part grants the bonus";
            }
            if (type == Data::HeirloomType::Prefix) {
                EXPECT_TRUE(fs::exists(fs::path(BRAMBLEHOLT_SOURCE_DIR) / "assets/Resources/HeirloomResources/Prefix" /
                                       (row.Name + ".png")))
                    << row.Name;
            }
        }
        lowest *= low;
        highest *= high;
    }
    // Power 3 x the parts' product: a bonus of some per cent, storage kept below doubling.
    EXPECT_GT(lowest, 0.05f);
    EXPECT_LT(highest, 1.0f);
    for (const auto& bonus : {"HeirloomResourceEffect", "HeirloomStorageEffect", "HeirloomMilitaryEffect"})
        EXPECT_TRUE(Has<EffectsKeeper>(ModificationsKeeper::Instance().GetById(bonus)->ActivationEffectId)) << bonus;

    const auto slots = ModificationsKeeper::Instance().GetByModificationType("HeirloomSlot");
    ASSERT_GE(slots.size(), 2u);
    for (const auto& slot : slots) {
        // The slot's ownership is a resource under "!" plus the slot's id, and that resource must
        // carry the HeirloomSlot tag itself; the type on the modification row does not stand in
        // for it.
        auto owned = ResourcesKeeper::Instance().GetById("!" + slot->Id);
        ASSERT_TRUE(owned) << slot->Id;
        EXPECT_EQ(owned->Tag, "HeirloomSlot");
        EXPECT_TRUE(Has<EffectsKeeper>(slot->ActivationEffectId)) << slot->Id;
    }
    EXPECT_FLOAT_EQ(ResourcesKeeper::Instance().GetById("!heirloomslot1")->CountAtStart, 1);
    auto golden = ModificationsKeeper::Instance().GetById("heirloom_gold_1");
    ASSERT_TRUE(golden);
    EXPECT_EQ(golden->ModificationType, "Heirloom");
    EXPECT_TRUE(Has<ResourcesKeeper>("shard"));
}

// List cells and shop rows keep their first-seen badges under their row ids, in the
// same preferences as the game's own keys: a row named like one would overwrite it.
bool IsGamePreferenceKey(const std::string& id) {
    // Keys compared as a whole. A key the game newly stores in its preferences belongs in this
    // list, otherwise a row of the same name would pass.
    const std::string_view keys[] = {
        Constants::PrefsProgressName, Constants::FirstLaunchKey, Constants::LoginChoiceKey,
        Constants::GoogleLoginFromSettings, Constants::FirstServerSyncranizationKey,
        Constants::RemoteProgressSaveDateKey, Constants::MaxCountValidationKey, Utils::PathContainer::EVENTS_PREFS_KEY,
        Utils::PathContainer::FLURRY_EVENTS_PREFS_KEY, Timer::CUSTOM_TIMERS_DATA, Trader::MissionKey};
    for (std::string_view key : keys)
        if (id == key) return true;
    // Compared by its beginning, because entries of this family continue with a path, as in
    // "KEEPERS_PROGRESS/Keepers/x.json". A row id that merely starts with the prefix is therefore
    // refused as well.
    return id.starts_with(Constants::PrefsKeepersName);
}

// Tries the check on known keys before using it on the data, since a check that always answered
// false would let each row pass. The samples are spelled out as literals, so changing one of the
// constants behind them also shows up here.
TEST_F(GameData, NoRowIdIsOneOfTheGamesOwnPreferenceKeys) {
    for (const char* planted : {"PLAYER_PROGRESS", "NetworkEvents", "First Launch", "KEEPERS_PROGRESS/Keepers/x.json"})
        EXPECT_TRUE(IsGamePreferenceKey(planted)) << planted;
    // The opposite case: an ordinary row id must not be taken for a key.
    EXPECT_FALSE(IsGamePreferenceKey("house"));
    for (const auto& row : RowsOf<ModificationsKeeper>()) EXPECT_FALSE(IsGamePreferenceKey(row->Id)) << row->Id;
    for (const auto& row : RowsOf<ResourcesKeeper>()) EXPECT_FALSE(IsGamePreferenceKey(row->Id)) << row->Id;
}

// Follows each chest to what it finally gives: settings, reward groups, item ids, modification
// rows and their effects. A break at any step would leave a chest that opens for nothing.
TEST_F(GameData, EveryChestCanBeOpenedForSomething) {
    Config::RegistryLoader loader(fs::path(BRAMBLEHOLT_SOURCE_DIR) / "assets" / "config");
    std::unique_ptr<Config::ChestSettingsRegistry> chests = loader.Load<Config::ChestSettingsRegistry>();
    ASSERT_TRUE(chests);
    // The kinds are listed by hand, so a new chest type is covered only after it is added here.
    for (ChestTypes type : {ChestTypes::regular, ChestTypes::silver, ChestTypes::gold}) {
        const Data::ChestSettings* chest = chests->GetByType(type);
        ASSERT_TRUE(chest) << "every kind has its settings";
        EXPECT_GT(chest->LifeTime, 0) << chest->Id;
        // A chest may appear at once, so 0 is allowed here, whereas a lifetime of 0 would leave no
        // time to open it.
        EXPECT_GE(chest->AppearingTime, 0) << chest->Id;
        ASSERT_FALSE(chest->ChestDatas.empty()) << chest->Id;
        for (const auto& line : chest->ChestDatas) {
            EXPECT_GT(line.Weight, 0) << chest->Id;
            EXPECT_GT(line.Quantity, 0) << chest->Id;
        }
        // Single groups may have a rate of 0, but the sum must be positive so that at least one
        // can drop. The sum need not be 100.
        int rates = 0;
        for (const auto& group : chest->ChestRewards) {
            rates += group.DropRate;
            ASSERT_FALSE(group.ItemIDs.empty()) << group.RewardID;
            for (const std::string& id : group.ItemIDs) {
                auto reward = ModificationsKeeper::Instance().GetById(id);
                ASSERT_TRUE(reward) << group.RewardID << " -> " << id;
                // Usable on any inventory: rewards only add.
                for (const auto& effect : EffectsKeeper::Instance().GetAllById(reward->ActivationEffectId))
                    EXPECT_GT(effect->TargetAmount, 0) << id;
                // The loop above makes no checks when the reward has no effects, so an empty list
                // has to be caught separately.
                EXPECT_FALSE(EffectsKeeper::Instance().GetAllById(reward->ActivationEffectId).empty()) << id;
            }
        }
        EXPECT_GT(rates, 0) << chest->Id;
    }
}

// Checks the tables against the steps of a legacy reset: the rows that survive it, the bonuses
// restored on top, and the sums paid out. A starting count or a tag changed in the data can alter
// what a reset keeps, and this test ties the two together.
TEST_F(GameData, TheLegacyResetKeepsItsCounterAndAppliesItsBonusesOnce) {
    // States which resources are taken to survive the reset: those with a starting count other
    // than 0 and those with one of the two tags. If the game's reset changes its conditions, this
    // lambda has to change with it.
    auto kept = [](const Resource& row) {
        return row.CountAtStart != 0 || row.Tag == "legacy" || row.Tag == "Explore new continent";
    };
    auto restart = ResourcesKeeper::Instance().GetById("!restart");
    ASSERT_TRUE(restart);
    // Without it surviving the reset, every age reward would be paid again after each reset.
    EXPECT_TRUE(kept(*restart)) << "!restart needs a starting count or the legacy tag";
    for (const auto& row : RowsOf<ResourcesKeeper>()) {
        // From here the chain runs from a legacy resource to the rules that compare it, on to the
        // LegacyLevel rows activated by such a rule, and from their effects to the resources they
        // raise.
        if (row->Tag != "legacy") continue;
        // Legacy bonuses are restored on top of the fresh start: these would count twice.
        EXPECT_NE(row->Id, "legacy");
        EXPECT_NE(row->Id, "!restart");
        for (const auto& rule : RowsOf<RulesKeeper>()) {
            // Only threshold rules on this very resource matter here; equality and event rules are
            // passed over.
            if (rule->ResourceId != row->Id || (rule->RuleType != "Less" && rule->RuleType != "More")) continue;
            for (const auto& level : ModificationsKeeper::Instance().FindAll(
                     [&](const auto& m) { return m->ActivationRuleId == rule->Id && m->ModificationType == "LegacyLevel"; })) {
                const auto& effects = EffectsKeeper::Instance().GetAllById(level->ActivationEffectId);
                EXPECT_FALSE(effects.empty()) << level->Id;
                for (const auto& effect : effects) {
                    auto target = ResourcesKeeper::Instance().GetById(effect->TargetId);
                    ASSERT_TRUE(target) << level->Id;
                    // Kept through the removal step, and not itself restored (which would pile levels up).
                    EXPECT_TRUE(kept(*target)) << level->Id << " -> " << effect->TargetId << " is lost at the reset";
                    // Taken with the check above, the target must be kept for another reason than
                    // the "legacy" tag: by a starting count that is not 0, or by the "Explore new
                    // continent" tag.
                    EXPECT_NE(target->Tag, "legacy") << level->Id << " -> " << effect->TargetId;
                }
            }
        }
    }
    // Both results must come from the same effect id, though from different rows in its list, so
    // the flags are gathered over the whole list and checked after it.
    bool gainsLegacy = false;
    bool countsReset = false;
    for (const auto& effect : EffectsKeeper::Instance().GetAllById("legacy_bonus_effect")) {
        gainsLegacy = gainsLegacy || effect->TargetId == "legacy";
        // The amount must be exactly 1, so that the counter grows by one for each reset; a 2 would
        // count each reset twice.
        countsReset = countsReset || (effect->TargetId == "!restart" && effect->TargetAmount == 1);
    }
    EXPECT_TRUE(gainsLegacy);
    EXPECT_TRUE(countsReset);
    // Every legacy sum reads as a formula of counts that exist.
    CountsStub counts;
    // Sample counts that exercise each part of the sum, with one tree left at 0 to show that an
    // untouched tree adds nothing and does no harm.
    counts.Counts = {{"!Economy", 100}, {"!Military", 50}, {"!Science", 0}, {"territory", 4}};
    float gain = 0;
    for (const auto& effect : EffectsKeeper::Instance().GetAllById("legacy_bonus_effect")) {
        if (effect->TargetId != "legacy") continue;
        auto value = MathParserTK::KeeperMathParser(counts).GetEffectResultByFormula(effect->ResultType);
        ASSERT_TRUE(value.Succeeded()) << effect->ResultType;
        // The gain may be spread over several rows, so their results are added and only the total
        // is compared.
        gain += value.Value;
    }
    // By hand: the three trees hold 100 + 50 + 0 = 150, which gives 0.02 x 150 = 3, and four
    // territories give 0.5 x 4 = 2, so the reset should pay 5.
    EXPECT_FLOAT_EQ(gain, 0.02f * 150 + 0.5f * 4);
}

}  // namespace
