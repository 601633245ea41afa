// The bundled kingdom's loot tables, quests, leaders, casino and merchant
// data, read through the game's own readers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/ages/Age.h"
#include "economy/casino/BetGameManager.h"
#include "economy/leaders/Leaders.h"
#include "economy/merchant/MerchantManager.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/quests/QuestList.h"
#include "economy/quests/QuestsKeeper.h"
#include "economy/rewards/RewardsKeeper.h"
#include "economy/trade/TradeKeepers.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/formula/FormulaNumber.h"
#include "framework/formula/KeeperMathParser.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/RulesKeeper.h"
#include "tests/economy/data/BundledKingdom.h"

namespace {

using bundled_kingdom::HasEnglishText;

// The data is loaded once for the whole suite and read through the keepers' Instance() singletons,
// so the tests share one loaded state: whatever a test changed there would still be changed for
// the next one.
class KingdomData : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The errors are kept rather than asserted
    // here, so that one test reports them by name while the others still run on whatever did load.
    static void SetUpTestSuite() {
        bundled_kingdom::ResetKeepers();
        // The combat tables, the shop's store rows and the tutorial belong to libraries above this
        // one, which these tests do not link; their own tests read them.
        loadErrors = bundled_kingdom::Load({"MilitaryKeeper", "BattleKeeper", "IapKeeper", "TutorialKeeper"});
    }
    static void TearDownTestSuite() { bundled_kingdom::Unload(); }
    static bool HasResource(const std::string& id) { return ResourcesKeeper::Instance().GetById(id) != nullptr; }

    // An id can stand for several effects, so they are collected in a vector. When there are none,
    // a caller's loop body never runs, which is why the tests below set flags or counters inside
    // the loop and check them after it.
    static std::vector<std::shared_ptr<Effect>> EffectsOf(const std::string& id) {
        std::vector<std::shared_ptr<Effect>> found;
        for (const auto& effect : EffectsKeeper::Instance().GetAllById(id)) found.push_back(effect);
        return found;
    }
    // Ids some effect adds a positive amount to.
    static std::set<std::string> Granted() {
        // A price is an effect with a negative amount, so the test for more than 0 keeps costs
        // from counting as a source. The set folds several sources of one id into a single entry.
        std::set<std::string> granted;
        for (const auto& effect : EffectsKeeper::Instance())
            if (effect->ResultType == "Add" && effect->TargetAmount > 0) granted.insert(effect->TargetId);
        return granted;
    }

    // Static because SetUpTestSuite fills it before any fixture object exists.
    static inline std::vector<std::string> loadErrors;
};

TEST_F(KingdomData, LoadsWithoutAnError) {
    EXPECT_EQ(Model::Instance().LoadError(), "");
    // Each error line becomes a failure of its own, so one run shows them all. An empty list adds
    // nothing and passes.
    for (const std::string& line : loadErrors) ADD_FAILURE() << line;
}

TEST_F(KingdomData, EveryLootTableTheBattlesDrawFromHasRowsThatEvaluate) {
    // Rows under these two tags pay in ship kinds, not in resources, so the loop below looks their
    // ids up in another keeper.
    const std::set<std::string> salvage = {"ExpansionBattleLostPlankReward", "ExpansionBattleLostStructReward"};
    const std::set<std::string> tags = {"ExpeditionReward", "ExpeditionBattleWonReward", "ExpansionBattleSystemReward",
                                        "ExpansionBattleLostPlankReward", "ExpansionBattleLostStructReward"};
    for (const std::string& tag : tags) EXPECT_FALSE(RewardsKeeper::Instance().GetAllByTag(tag).empty()) << tag;
    // The land at stake is the first territory row of the sea table.
    auto sea = RewardsKeeper::Instance().GetAllByTag("ExpansionBattleSystemReward");
    // front() on an empty result is undefined, so an empty table has to stop the test here.
    ASSERT_FALSE(sea.empty());
    EXPECT_EQ(sea.front()->ResourceId, "territory");

    // Figures at both ends, including those whose general text has an exponent.
    const std::vector<std::map<std::string, double>> extremes = {
        {{"rand", 0}, {"power", 0}, {"hp", 0}, {"p1", 0}, {"people", 0}},
        {{"rand", 1}, {"power", 1e8}, {"hp", 1e5}, {"p1", 1e6}, {"people", 500}},
        {{"rand", 1e-6}, {"power", 0.5}, {"hp", 2e-5}, {"p1", 1.5e7}, {"people", 1}}};
    bundled_kingdom::CountsStub counts;
    std::set<std::string> ids;
    for (const auto& row : RewardsKeeper::Instance()) {
        // insert() reports false in second when the id is already in the set, so the later of two
        // rows sharing an id is the one that fails.
        EXPECT_TRUE(ids.insert(row->Id).second) << row->Id << " twice";
        EXPECT_TRUE(tags.contains(row->Tag)) << row->Id << ": no caller draws from " << row->Tag;
        EXPECT_GE(row->Chance, 0) << row->Id;
        EXPECT_LE(row->Chance, 1) << row->Id;
        // A blank RuleId is accepted as a row without a condition; a filled one has to lead to at
        // least one rule.
        if (!row->RuleId.empty()) EXPECT_FALSE(RulesKeeper::Instance().getRules(row->RuleId).empty()) << row->Id;
        // The ship keeper is asked for the id with "!" in front, while the row itself holds the
        // bare kind. These rows need no English text of their own; the others must name a resource
        // and have a text.
        if (salvage.contains(row->Tag)) {
            EXPECT_TRUE(ShipKeeper::Instance().GetById("!" + row->ResourceId))
                << row->Id << ": no ship kind " << row->ResourceId;
        } else {
            EXPECT_TRUE(HasResource(row->ResourceId)) << row->Id << " pays " << row->ResourceId;
            EXPECT_TRUE(HasEnglishText(row->LocalizationId)) << row->Id << ": " << row->LocalizationId;
        }
        // The flag is compared as text, so "true" or "1" would fail where "TRUE" or a blank
        // passes.
        EXPECT_TRUE(row->IsMax.empty() || row->IsMax == "TRUE") << row->Id;
        // Each formula is evaluated once per set of figures, three times in all, since one that
        // holds at zero can still fail or turn negative at the large or tiny end.
        for (const auto& values : extremes) {
            // The substitution overwrites the names in the text, so each set of figures has to
            // start from a new copy of the row's formula.
            std::string formula = row->AmountFormula;
            for (const auto& [name, value] : values)
                formula = MathParserTK::ReplaceAll(formula, name, MathParserTK::FormulaNumber(value));
            // Once the five figures are filled in, the four function names are the only ones that
            // may be left. With "floor(rand * bonus)", for example, rand is replaced and floor
            // passes, but bonus is reported.
            for (const std::string& name : MathParserTK::KeeperMathParser::GetVariablesNames(formula))
                EXPECT_TRUE(name == "floor" || name == "ceil" || name == "round" || name == "abs")
                    << row->Id << " reads " << name << ", which no draw fills: " << row->AmountFormula;
            auto value = MathParserTK::KeeperMathParser(counts).GetEffectResultByFormula(formula);
            EXPECT_TRUE(value.Succeeded()) << row->Id << ": " << formula << ": " << value.Error;
            // An amount of exactly 0 passes, because the figures include zeros that can rightly
            // cancel a payout; a negative amount would turn the reward into a charge.
            EXPECT_GE(value.Value, 0) << row->Id << ": " << formula;
        }
    }
}

TEST_F(KingdomData, EveryAgeRewardHasAnItemThatRecordsItAsPaid) {
    int rewards = 0;
    for (const auto& age : ModificationsKeeper::Instance().GetByModificationType("Age")) {
        auto reward = ModificationsKeeper::Instance().GetById(Age::RewardId(age->Id));
        // An age may have no reward, so a missing row is skipped rather than failed. The counter
        // checked after the loop keeps the test from passing when every age was skipped.
        if (!reward) continue;
        ++rewards;
        EXPECT_FALSE(EffectsKeeper::Instance().GetAllById(reward->ActivationEffectId).empty()) << reward->Id;
        // The paid marker has to exist as a resource, since that is where its count is kept, and
        // at the same time must not be found among the modifications.
        EXPECT_TRUE(HasResource(Age::RewardPaidId(age->Id))) << age->Id;
        // An item named like a row would produce as an owned row.
        EXPECT_EQ(ModificationsKeeper::Instance().GetById(Age::RewardPaidId(age->Id)), nullptr) << age->Id;
    }
    EXPECT_GE(rewards, 1);
}

TEST_F(KingdomData, EveryQuestMarksItselfClaimedAndNeedsSomethingAPlayerCanGet) {
    const auto quests = ModificationsKeeper::Instance().GetByModificationType("Quests");
    ASSERT_GE(quests.size(), 5u);
    const std::set<std::string> granted = Granted();
    // Starts with every place in the quest list, and each quest strikes out its own. A quest
    // without a place fails at once because erase() returns 0, and whatever is left at the end is
    // a place without a quest.
    std::set<std::string> rows;
    for (const auto& place : QuestsKeeper::Instance()) rows.insert(place->Id);
    for (const auto& quest : quests) {
        EXPECT_TRUE(rows.erase(quest->Id)) << quest->Id << " has no place in the quest list";
        EXPECT_TRUE(HasResource("!" + quest->Id)) << quest->Id;
        bool marksItself = false;
        int needs = 0;
        // The same effect list holds both the quest's needs, as "Equal" effects, and the mark that
        // it was claimed, as an "Add" of 1 to its own "!" id.
        for (const auto& effect : EffectsOf(quest->ActivationEffectId)) {
            // Without it a quest could be claimed at every refresh.
            marksItself = marksItself || (effect->TargetId == "!" + quest->Id && effect->ResultType == "Add" &&
                                          effect->TargetAmount == 1);
            if (effect->ResultType != "Equal") continue;
            ++needs;
            EXPECT_GT(effect->TargetAmount, 0) << quest->Id;
            // The target must be something an effect adds, otherwise the quest could never be
            // completed by playing.
            EXPECT_TRUE(granted.contains(effect->TargetId)) << quest->Id << " needs " << effect->TargetId;
        }
        EXPECT_TRUE(marksItself) << quest->Id << " does not add 1 to !" << quest->Id;
        EXPECT_GE(needs, 1) << quest->Id << " needs nothing";
        std::string resourceId;
        float amount = 0;
        // The return value is what counts here; the id and the amount are passed because the call
        // needs somewhere to write them.
        EXPECT_TRUE(QuestList::RewardOf(*quest, resourceId, amount)) << quest->Id << " pays nothing";
    }
    // The message is built only when the check fails, that is when rows has an entry, so begin()
    // is not dereferenced on an empty set.
    EXPECT_TRUE(rows.empty()) << *rows.begin() << " places no quest";

    // A fresh kingdom is shown the start of the chain and nothing is claimable yet.
    QuestList list;
    // The entries are read after Refresh(), and the list must be non-empty before front() is used.
    list.Refresh();
    ASSERT_FALSE(list.Entries().empty());
    EXPECT_EQ(list.Entries().front().Quest->Id, "quest_house");
    for (const auto& entry : list.Entries()) EXPECT_FALSE(entry.IsReadyToUse) << entry.Quest->Id;
}

TEST_F(KingdomData, LeadersCostTitlesThatThePlayerCanEarnAndTheRespecHasItsRows) {
    const auto leaders = ModificationsKeeper::Instance().GetByModificationType("Leader");
    ASSERT_FALSE(leaders.empty());
    EXPECT_TRUE(Granted().contains(std::string(Leaders::titlesRes))) << "nothing grants titles";
    // Set when some leader's owned id equals the constant the code uses, which ties that constant
    // to a real row of the data.
    bool khrysos = false;
    for (const auto& leader : leaders) {
        // The "!" id has to exist twice: as a modification of type "LeaderGetted" and as a
        // resource whose count the leader's effect raises by 1.
        const std::string owned = "!" + leader->Id;
        khrysos = khrysos || owned == Leaders::Khrysos;
        auto ownedRow = ModificationsKeeper::Instance().GetById(owned);
        ASSERT_TRUE(ownedRow) << leader->Id;
        EXPECT_EQ(ownedRow->ModificationType, "LeaderGetted") << leader->Id;
        EXPECT_TRUE(HasResource(owned)) << leader->Id;
        bool costsTitles = false;
        bool addsOwned = false;
        for (const auto& effect : EffectsOf(leader->ActivationEffectId)) {
            costsTitles = costsTitles || (effect->TargetId == Leaders::titlesRes && effect->TargetAmount < 0);
            addsOwned = addsOwned || (effect->TargetId == owned && effect->TargetAmount == 1);
            // A respec lowers these maxima again; an uncapped item has none to lower.
            if (effect->TargetAttribute == "MaxCount") {
                EXPECT_GT(ResourcesKeeper::Instance().GetById(effect->TargetId)->MaxCountAtStart, 0)
                    << leader->Id << " raises the store of " << effect->TargetId;
            }
        }
        EXPECT_TRUE(costsTitles) << leader->Id;
        EXPECT_TRUE(addsOwned) << leader->Id;
        EXPECT_TRUE(HasEnglishText("quote_" + leader->DescriptionLocId)) << leader->Id;
    }
    EXPECT_TRUE(khrysos);
    auto respec = EffectsKeeper::Instance().GetById(std::string(Leaders::respecEffect));
    ASSERT_TRUE(respec);
    EXPECT_EQ(respec->TargetId, "diamond");
    // The respec is paid in diamonds, so its amount must be below 0; a positive one would hand
    // them out.
    EXPECT_LT(respec->TargetAmount, 0);
    EXPECT_TRUE(HasResource(std::string(Leaders::reespecRes)));
}

TEST_F(KingdomData, TheCasinoAndTheMerchantHaveWhatTheyDealIn) {
    for (const char* id : {"gold", "coin", "token", "lock", "!casino", "!coinFlipPlayCount", "!cardFlipPlayCount",
                           "!Gambling", "!Risk"})
        EXPECT_TRUE(HasResource(id)) << id;
    // These odds are stored as the starting counts of resources. Both ends are allowed, 0 for
    // never and 1 for certain, while a percentage such as 25 would fail.
    for (const char* odds : {"bonus_token_chance", "empty_chance", "bonus_chance", "steps_chance", "line_chance",
                             "additional_steps_5x"}) {
        auto row = ResourcesKeeper::Instance().GetById(odds);
        ASSERT_TRUE(row) << odds;
        EXPECT_GE(row->CountAtStart, 0) << odds;
        EXPECT_LE(row->CountAtStart, 1) << odds;
    }
    EXPECT_GT(ResourcesKeeper::Instance().GetById("!casino")->CountAtStart, 0) << "the first coin flip needs a limit";
    EXPECT_TRUE(Granted().contains("!casino")) << "nothing raises the bet limit";

    // The deals come from the code and the goods from the data, so a good that the data does not
    // know stops the test before its row is dereferenced.
    for (const auto& [good, scale] : MerchantManager::MerchantDeals()) {
        auto row = ResourcesKeeper::Instance().GetById(good);
        ASSERT_TRUE(row) << good;
        EXPECT_TRUE(HasEnglishText(row->NameLocId)) << good;
    }
    // Deals are priced from the gold maximum; an uncapped vault (-1) prices them at 0.
    EXPECT_GT(ResourcesKeeper::Instance().GetById("gold")->MaxCountAtStart, 0);
}

}  // namespace
