/*
 * Tests how an age change becomes an achievement report and how a technology count becomes a
 * leaderboard score. A test sets item counts and fires a signal on the bus; the rule picks a
 * candidate row, and the handler, once the player is signed in, turns the row's id into the
 * platform's id and sends it to the local scores, where the test reads it back. Rows and counts
 * live in global keepers, so the fixture clears them around each test. Reports pile up in one
 * list, so later expectations in a test include the earlier ones.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsInventoryLink.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/FakePlatformGameServices.h"
#include "engine/sdk/IPlatformSocialScores.h"
#include "framework/config/LeaderboardsSettingsRegistry.h"
#include "framework/config/RegistryLoader.h"
#include "framework/config/SocialAchievementsRegistry.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/signals/EventController.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/InstallSignals.h"
#include "services/social/AchievementsHandlers.h"
#include "services/social/LeaderboardsHandler.h"
#include "services/social/SocialAchievementGameRule.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using Services::SocialScore::LeaderboardsHandler;
using Services::SocialScore::PlayMarketAchievementsHandler;

// Rows, rules and counts are global, so whatever one case leaves behind would decide the next
// one's candidate. Where a ModificationsInventoryLink exists, drop it before this call and build a
// new one afterwards, before adding rows.
void ResetKeepers() {
    InventoryBridge::ResetInstance();
    InventoryKeeper::ResetInstance();
    ModificationsKeeper::ResetInstance();
    ResourcesKeeper::ResetInstance();
    EffectsKeeper::ResetInstance();
    RulesKeeper::ResetInstance();
    LocalizationKeeper::ResetInstance();
    Model::ResetInstance();
    EventController::ResetInstance();
}

// The platform id differs from the row id on purpose of the checks: "p_age_one" in a report proves
// that "age_one" went through the registry and was not passed on as it stood.
Config::SocialScoreSettings Row(const std::string& id) {
    Config::SocialScoreSettings row;
    row.Id = id;
    row.AndroidId = "p_" + id;
    return row;
}

// Matches part of a line at any level, anywhere since the capture began. It says nothing of order
// or of how often a line was logged.
bool Logged(LogCapture& log, const std::string& part) {
    for (const auto& [level, line] : log.Lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

class AchievementsTest : public services_test::ServicesTest {
protected:
    // Order matters here: the keepers are emptied before the link is built on them, and the
    // signals are installed before the rule is initialised on the bus. The rule starts while there
    // are no rows at all, which the first test depends on.
    void SetUp() override {
        ServicesTest::SetUp();
        ResetKeepers();
        link = std::make_unique<ModificationsInventoryLink>();
        InventoryBridge::Instance();
        Signals::InstallSignals(bus);
        user.Id = "player-1";
        gameServices.User = user;
        achievements.SetItems({Row("age_one"), Row("age_two"), Row("age_three")});
        leaderboards.SetItems({Row(Services::SocialScore::TECH_LEADERBOARD)});
        rule.AddAchievementUnlocked([this](const std::string& id) { unlocked.push_back(id); });
        rule.Initialize();
    }
    void TearDown() override {
        rule.Dispose();
        link.reset();
        ResetKeepers();
        ServicesTest::TearDown();
    }
    // Empty needs gives a row without a rule, which qualifies at once. Otherwise the rule is
    // "More" than 0 of the needed item, so a count of 1 passes and a missing item does not. The
    // odd spelling of the type is the key that rows are looked up by, so it must stay the same
    // here and in the data.
    void AddAchievement(const std::string& id, const std::string& needs) {
        auto row = std::make_shared<Modification>();
        row->Id = id;
        row->ModificationType = "Achivement";
        if (!needs.empty()) {
            auto r = std::make_shared<Rule>();
            r->Id = id + "_rule";
            r->ResourceId = needs;
            r->RuleType = "More";
            r->Amount = 0;
            RulesKeeper::Instance().Add(r);
            row->ActivationRuleId = r->Id;
        }
        ModificationsKeeper::Instance().Add(row);
    }
    // Writes an absolute count instead of adding to it, which lets a test set 1 twice or even -1.
    // The resource is registered first if it is missing, and adding 0 makes sure there is an
    // inventory item to write to.
    void SetCount(const std::string& id, float value) {
        if (!ResourcesKeeper::Instance().GetById(id)) {
            auto resource = std::make_shared<Resource>();
            resource->Id = id;
            ResourcesKeeper::Instance().Add(resource);
        }
        InventoryKeeper::Instance().Add(id, 0);
        if (auto item = InventoryKeeper::Instance().GetById(id)) item->Count = value;
    }
    float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }
    // Runs a frame after the signal, so that reports are in before a test reads them.
    void AgeChange() {
        bus.Fire(GameSignals::AgeUpdated{});
        Frame();
    }
    // Gives the whole history as id@progress, for example "p_age_one@100", with any fraction of
    // the progress cut off.
    std::vector<std::string> Reported() const {
        std::vector<std::string> ids;
        for (const auto& report : scores.ProgressReports())
            ids.push_back(report.AchievementId + "@" + std::to_string(static_cast<int>(report.Progress)));
        return ids;
    }

    std::unique_ptr<ModificationsInventoryLink> link;
    engine::di::SignalBus bus;
    engine::sdk::PlatformUser user;
    engine::sdk::FakePlatformGameServices gameServices;
    engine::sdk::LocalPlatformSocialScores scores;
    Config::SocialAchievementsRegistry achievements;
    Config::LeaderboardsSettingsRegistry leaderboards;
    // Built from the bus, so it must stay declared below it: members are constructed in the order
    // of declaration.
    Gameplay::SocialAchievementGameRule rule{bus};
    std::vector<std::string> unlocked;
};

TEST_F(AchievementsTest, EachAgeIsReportedOnceAfterSignInWithRowsReadWhenFirstNeeded) {
    PlayMarketAchievementsHandler handler(achievements, bus, gameServices, scores);
    LogCapture log;
    // The rule was initialised, and first asked, before the game data existed.
    AgeChange();
    AddAchievement("age_one", "!one");
    AddAchievement("age_two", "!two");
    AddAchievement("age_three", "!three");

    // From here age_one qualifies, but the player is not signed in yet. The rule still announces
    // it; only the report is lost.
    SetCount("!one", 1);
    handler.InitializeAchievements();
    AgeChange();
    EXPECT_TRUE(scores.ProgressReports().empty()) << "not signed in: dropped";
    EXPECT_TRUE(Logged(log, "ReportProgress() -> Social network is not Active!"));

    // Two sign-ins in one session still give one report per age change.
    gameServices.SignInNow();
    handler.InitializeAchievements();
    handler.InitializeAchievements();
    AgeChange();
    EXPECT_EQ(Reported(), (std::vector<std::string>{"p_age_one@100"}));

    // Both age_one and age_two now pass their rules, and the later row wins, so just one new
    // report joins the list.
    SetCount("!two", 1);
    AgeChange();
    EXPECT_EQ(Reported(), (std::vector<std::string>{"p_age_one@100", "p_age_two@100"}));
    // The rule's own list has age_one twice, once from the dropped attempt and once after sign-in,
    // while the platform got it once. A dropped report therefore does not use the achievement up.
    EXPECT_EQ(unlocked, (std::vector<std::string>{"age_one", "age_one", "age_two"}));
    EXPECT_TRUE(Logged(log, "Achievement p_age_two with progress 100 report is True"));
}

TEST_F(AchievementsTest, TheCandidateIsTheLastQualifyingRowNotYetOwned) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> rows;  // id, item its rule needs ("" = no rule)
        std::vector<std::pair<std::string, float>> counts;
        std::vector<std::string> unlocked;
    };
    // Counts name either the item a rule needs, such as "!one", or the achievement itself, where 1
    // means already owned. In the last case the rule passes but the owned row is skipped, leaving
    // nothing to announce.
    const std::vector<Case> cases = {
        {"none qualifies", {{"age_one", "!one"}, {"age_two", "!two"}}, {}, {}},
        {"all pass: only the last", {{"age_one", "!one"}, {"age_two", "!two"}, {"age_three", "!three"}},
         {{"!one", 1}, {"!two", 1}, {"!three", 1}}, {"age_three"}},
        {"no rule qualifies", {{"age_one", "!one"}, {"age_two", ""}}, {}, {"age_two"}},
        {"owned is not reported", {{"age_one", "!one"}}, {{"!one", 1}, {"age_one", 1}}, {}},
    };
    for (const Case& c : cases) {
        // Same order as in SetUp, repeated for each case so that neither rows nor counts carry
        // over.
        link.reset();
        ResetKeepers();
        link = std::make_unique<ModificationsInventoryLink>();
        InventoryBridge::Instance();
        unlocked.clear();
        for (const auto& [id, needs] : c.rows) AddAchievement(id, needs);
        for (const auto& [id, count] : c.counts) SetCount(id, count);
        // A new rule for each case cannot hold rows read for an earlier one. Check() is called
        // directly, so the fixture's own rule, which waits for the bus, adds nothing to the list.
        Gameplay::SocialAchievementGameRule fresh(bus);
        fresh.AddAchievementUnlocked([this](const std::string& id) { unlocked.push_back(id); });
        fresh.Check();
        EXPECT_EQ(unlocked, c.unlocked) << c.name;
    }
}

// The count of -1 is what tells setting to zero from subtracting one: 1 would end at 0 either way,
// but -1 would become -2. Afterwards age_one is no longer owned and "!one" is still 1, so the next
// age change reports it again.
TEST_F(AchievementsTest, ResetReportsZeroForEveryRowAndSetsTheCountsToZero) {
    PlayMarketAchievementsHandler handler(achievements, bus, gameServices, scores);
    gameServices.SignInNow();
    handler.InitializeAchievements();
    AddAchievement("age_one", "!one");
    AddAchievement("age_two", "!two");
    SetCount("!one", 1);
    SetCount("age_one", 1);
    SetCount("age_two", -1);  // what lowering by one used to leave behind

    bus.Fire(GameSignals::ResetAchievementsProgress{});
    Frame();
    EXPECT_EQ(Reported(), (std::vector<std::string>{"p_age_one@0", "p_age_two@0"}));
    EXPECT_FLOAT_EQ(Count("age_one"), 0);
    EXPECT_FLOAT_EQ(Count("age_two"), 0);

    // Nothing blocks the next report.
    AgeChange();
    EXPECT_EQ(Reported().back(), "p_age_one@100");
}

// Signing in first leaves the missing registry row as the one reason for the report to be dropped.
TEST_F(AchievementsTest, AnIdWithoutARegistryRowIsDroppedSilently) {
    PlayMarketAchievementsHandler handler(achievements, bus, gameServices, scores);
    gameServices.SignInNow();
    handler.InitializeAchievements();
    LogCapture log;
    bus.Fire(GameSignals::ReportAchievementProgress("not_configured", 100));
    Frame();
    EXPECT_TRUE(scores.ProgressReports().empty());
    for (const auto& [level, line] : log.Lines()) EXPECT_EQ(line.find("not_configured"), std::string::npos) << line;
}

// Scores are the technology count times 100, so 5 gives 500 and 6 gives 600. The callback hears
// true or false only when a score really goes to the platform: the signed-out call and the unknown
// leaderboard leave the answers untouched, and an empty callback is accepted.
TEST_F(AchievementsTest, TheTechnologiesLeaderboardGetsOneHundredPerTechnology) {
    LeaderboardsHandler handler(leaderboards, bus, gameServices, scores);
    LogCapture log;
    std::vector<bool> answers;
    auto answer = [&](bool ok) { answers.push_back(ok); };

    handler.ReportProgress(Services::SocialScore::TECH_LEADERBOARD, 5, answer);
    Frame();
    EXPECT_TRUE(Logged(log, "Social service is not authorized!"));
    EXPECT_TRUE(scores.Scores().empty());

    gameServices.SignInNow();
    handler.ReportProgress(Services::SocialScore::TECH_LEADERBOARD, 5, answer);
    handler.ReportProgress(Services::SocialScore::TECH_LEADERBOARD, 6, {});
    Frame();
    EXPECT_EQ(scores.Leaderboard("p_leaderboard_technologies_opened"), (std::vector<int64_t>{600, 500}));
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(Logged(log, "[LeaderboardsHandler] Reporting score 500 on leaderboard p_leaderboard_technologies_opened"));
    EXPECT_TRUE(Logged(log, "Reported score successfully"));

    // The score line is logged even for an unknown id, with 2 * 100 = 200 and a blank leaderboard,
    // but nothing is stored: the scores stay at two and the answers at one.
    handler.ReportProgress("leaderboard_unknown", 2, answer);
    Frame();
    EXPECT_TRUE(Logged(log, "[LeaderboardsHandler] Reporting score 200 on leaderboard "));
    EXPECT_TRUE(Logged(log, "[LeaderboardsHandler] leaderboard ID not found: leaderboard_unknown"));
    EXPECT_EQ(scores.Scores().size(), 2u);
    EXPECT_EQ(answers.size(), 1u);

    scores.SetFailReports(true);
    handler.ReportProgress(Services::SocialScore::TECH_LEADERBOARD, 7, answer);
    Frame();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Logged(log, "Failed to report score"));
}

// The request made before sign-in is dropped, not kept for later, or the count would be 2 at the
// end. No frame is needed, as the signal is handled while it is fired.
TEST_F(AchievementsTest, TheLeaderboardScreenOpensOnlyForASignedInPlayer) {
    LeaderboardsHandler handler(leaderboards, bus, gameServices, scores);
    bus.Fire(GameSignals::ShowLeaderboard(Services::SocialScore::TECH_LEADERBOARD));
    EXPECT_EQ(scores.LeaderboardScreensShown(), 0);
    gameServices.SignInNow();
    bus.Fire(GameSignals::ShowLeaderboard(Services::SocialScore::TECH_LEADERBOARD));
    EXPECT_EQ(scores.LeaderboardScreensShown(), 1);
}

// A file that cannot be opened gives an empty string and no error, so the caller has to check that
// rows were really loaded.
std::string ReadShipped(const std::string& relative) {
    std::ifstream file(std::string(BRAMBLEHOLT_SOURCE_DIR) + "/assets/StreamingAssets/Keepers/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shipped rows: as the kingdom goes through its ages, the achievement
// found is always the newest age's, and every one has a registry row.
TEST_F(AchievementsTest, TheShippedRowsReportEachAgeFromItsOwnAgeOn) {
    std::string error;
    ASSERT_TRUE(Model::ReadKeepers(ReadShipped("keepers.json"), "keepers.json", error)) << error;
    const auto rows = ModificationsKeeper::Instance().GetByModificationType("Achivement");
    ASSERT_GE(rows.size(), 3u);
    const auto registry =
        Config::RegistryLoader(std::filesystem::path(BRAMBLEHOLT_SOURCE_DIR) / "assets" / "config")
            .Load<Config::SocialAchievementsRegistry>();
    for (const auto& row : rows) {
        EXPECT_NE(registry->GetById(row->Id), nullptr) << row->Id << " has no registry row";
        ASSERT_NE(row->GetActivationRule(), nullptr) << row->Id << " would qualify in every age";
    }

    const auto ages = ModificationsKeeper::Instance().GetByModificationType("Age");
    Gameplay::SocialAchievementGameRule shipped(bus);
    shipped.AddAchievementUnlocked([this](const std::string& id) { unlocked.push_back(id); });
    shipped.Check();
    EXPECT_TRUE(unlocked.empty()) << "the first age has no achievement";
    std::size_t reached = 0;
    for (const auto& age : ages) {
        const auto ageRule = age->GetActivationRule();
        // An age without a rule needs no item to enter it, so it has no matching achievement and
        // does not move the index on.
        if (!ageRule) continue;
        // Counts from earlier ages stay at 1, as in a real game, so several rows qualify at once
        // and the newest must win. This pairs the ages with rules and the achievement rows by
        // position, so both lists must be in the same order in the data.
        SetCount(ageRule->ResourceId, 1);
        unlocked.clear();
        shipped.Check();
        // Stops before indexing past the end if there are more ages than achievements; the check
        // after the loop catches the opposite, an achievement that no age reaches.
        ASSERT_LT(reached, rows.size());
        EXPECT_EQ(unlocked, (std::vector<std::string>{rows[reached]->Id})) << "entering " << age->Id;
        ++reached;
    }
    EXPECT_EQ(reached, rows.size());
}

}  // namespace
