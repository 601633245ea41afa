/*
 * Runs the move to a new continent against the keeper and a signal bus, and checks what survives,
 * what returns to its start count and what is granted afresh. LegacyTest lays out tagged
 * resources, level rows and rules, and Play fills them with an advanced game. A test then calls
 * Explore, or AddLegacyWithoutRestart to take the gain without a reset. FakeSession logs its calls
 * as strings, so the order of side effects is checked along with the counts. The gain depends on
 * the stone held, which a reset removes, so stone has to be given before each one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "economy/ages/Age.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/legacy/ExploreNewContinent.h"
#include "economy/modifications/ModificationTestSupport.h"
#include "engine/di/SignalBus.h"
#include "framework/signals/InstallSignals.h"
#include "framework/signals/ProgressSignals.h"

namespace legacy_test {
namespace {

class FakeSession final : public ILegacySession {
public:
    void UpdateActiveTabs() override { calls.push_back("tabs"); }
    void PrestigeResetButtons() override { calls.push_back("prestigeButtons"); }
    void MoveToQuestWindow() override { calls.push_back("questWindow"); }
    void PlayPrestigeSound() override { calls.push_back("sound"); }
    void DisableTutorial() override { calls.push_back("noTutorial"); }
    void VeryLateInit() override { calls.push_back("veryLateInit"); }
    void CheckQuestWindow() override { calls.push_back("checkQuests"); }
    void SetPrestigeGained() override { calls.push_back("prestigeGained"); }
    // The amount is cut to a whole number in the log, so a fractional difference would not show up
    // in the compared strings.
    void AddHCPurchaseEvent(const std::string& type, float amount) override {
        calls.push_back("purchase:" + type + ":" + std::to_string(static_cast<int>(amount)));
    }
    std::vector<std::string> calls;
};

class LegacyTest : public modification_test::ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        Signals::InstallSignals(bus);
        saves = bus.Subscribe<Signals::ProgressSignals::ServerSaveRequest>([this] { ++serverSaves; });
        AddResource("wood", {.MaxCountAtStart = 100, .CountAtStart = 5});
        AddResource("diamond", {.CountAtStart = 10});
        // Starts at 1 and is expected to be 1 again after a reset, whereas the diamonds kept are
        // added on top of their start count.
        AddResource("!heirloomslot1", {.CountAtStart = 1, .Tag = "HeirloomSlot"});
        for (const char* id : {"stone", "shard", "legacy", "globalproduction_effect", "!Quest1", "tutorial_seen",
                               "!boost_one", "!heirloomslot2", "!Legacy_tab", "!Buildings_tab", "!Store_tab",
                               "!Heirloom_tab", "!power"})
            AddResource(id);
        // This and the next resource share a tag but end differently: "!restart" carries its old
        // count over, while "!global" is rebuilt from the level rows.
        AddResource("!restart", {.Tag = "Explore new continent"});
        AddResource("!global", {.Tag = "Explore new continent"});
        AddResource("!depot", {.Tag = "legacy"});
        AddResource("!roads", {.Tag = "legacy"});
        // The gain is read before the reset: half the stone.
        AddEffect("legacy_bonus_effect", "legacy", 0, "0.5*stone");
        AddEffect("legacy_bonus_effect", "!restart", 1);
        AddEffect("depot_level", "!global", 2);
        // The first-level row applies while the depot count is below 1, and the later-level row
        // once it is above 1. Both grant 2, so the 2.5 depots given in Play yield 2 + 2 = 4: two
        // whole levels, with the half ignored.
        AddRule("depot_first_rule", "!depot", "Less", 1);
        AddRow("depot_first", {.ModificationType = "LegacyLevel", .ActivationEffectId = "depot_level",
                               .ActivationRuleId = "depot_first_rule"});
        AddRule("depot_next_rule", "!depot", "More", 1);
        AddRow("depot_next", {.ModificationType = "LegacyLevel", .ActivationEffectId = "depot_level",
                              .ActivationRuleId = "depot_next_rule"});
        // A bonus with no first-level row still applies its later levels.
        AddEffect("roads_level", "!global", 10);
        // Nothing matches the first road level, so two roads yield a single grant of 10 rather
        // than 20.
        AddRule("roads_next_rule", "!roads", "More", 1);
        AddRow("roads_next", {.ModificationType = "LegacyLevel", .ActivationEffectId = "roads_level",
                              .ActivationRuleId = "roads_next_rule"});
        // The amount here is 0, so the 0.5 expected in "!power" has to come from the worn
        // heirloom's TotalPower.
        AddEffect("military_bonus", "!power", 0);
        AddRow("HeirloomMilitaryEffect", {.ModificationType = "HeirloomMilitaryEffect",
                                          .ActivationEffectId = "military_bonus"});
        changes = Bridge().OnChangeAll.AsObservable().Subscribe([this](const engine::Unit&) { ++changedAll; });
    }
    void TearDown() override {
        // Both handlers capture this fixture, so they are released before it goes away.
        saves.Unsubscribe();
        changes.Dispose();
        Age::ResetInstance();
        ModificationFixture::TearDown();
    }
    // A kingdom in full swing on its first continent.
    void Play() {
        Give("wood", 80);
        Give("stone", 40);
        Give("diamond", 7);
        Give("shard", 3);
        Give("legacy", 4);
        Give("!restart", 1);
        Give("!depot", 2.5f);
        Give("!roads", 2);
        // Differs from the 14 that the levels add up to, so a leftover from the old continent
        // would show in the total.
        Give("!global", 33);
        Give("!Quest1", 1);
        Give("tutorial_seen", 1);
        Give("!boost_one", 1);
        // Switched off after the count is given, to prove that the reset restores the flag and not
        // just the count.
        Keeper().GetById("!boost_one")->Active = false;
        Give("!heirloomslot2", 1);
        worn = std::make_shared<Models::HeirloomModel>();
        worn->BonusID = "HeirloomMilitaryEffect";
        worn->TotalPower = 0.5f;
        heirlooms.AddHeirloom(worn);
        // The bonus is already active before the reset. A result of 1 in "!power" afterwards would
        // mean it had been applied on top of a kept value.
        worn->ActivateHeirloomBonus();
    }
    // Lists the ids whose holder carries more than one item, which is how a reset that adds a row
    // again instead of reusing it would show.
    std::vector<std::string> IdsHeldTwice() {
        std::vector<std::string> ids;
        for (const auto& [id, holder] : Keeper().ItemsClone().Entries())
            if (holder->Items.size() > 1) ids.push_back(id);
        return ids;
    }

    engine::di::SignalBus bus;
    engine::di::SignalSubscription saves;
    engine::Subscription changes;
    int serverSaves = 0;
    int changedAll = 0;
    HeirloomRepository heirlooms;
    std::shared_ptr<Models::HeirloomModel> worn;
    FakeSession session;
};

TEST_F(LegacyTest, AResetKeepsWhatItShouldClearsTheRestAndSavesTwice) {
    Play();
    ExploreNewContinent reset(&session);
    // Half of the 40 stone from Play.
    EXPECT_FLOAT_EQ(reset.GetLegacyCount(), 20);
    reset.Explore(bus, heirlooms);

    const std::map<std::string, float> expected = {
        {"wood", 5},            // back to its start
        {"diamond", 17},        // kept, on top of the start count
        {"shard", 3},           {"legacy", 24},  // kept plus the gain
        {"!restart", 2},        // the old count plus the bonus effect's one
        {"!depot", 2.5f},       {"!roads", 2},
        {"!global", 4 + 10},    // depot levels 1 and 2, roads level 2 only; the old 33 is gone
        {"!Quest1", 1},         {"tutorial_seen", 1}, {"!boost_one", 1},
        {"!heirloomslot1", 1},  {"!heirloomslot2", 1},
        {"!power", 0.5f},       // the worn heirloom's bonus, once on the fresh inventory
        {"!Legacy_tab", 1},     {"!Buildings_tab", 1}, {"!Store_tab", 1}, {"!Heirloom_tab", 1},
    };
    for (const auto& [id, count] : expected) EXPECT_FLOAT_EQ(CountOf(id), count) << id;
    // Looks the item up instead of reading its count, which tells an absent item from one held at
    // zero.
    EXPECT_FALSE(Keeper().GetById("stone")) << "started at 0: gone";
    EXPECT_FALSE(Keeper().GetById("!boost_one")->Active) << "a saved item comes back as it was";
    EXPECT_TRUE(worn->GetState());
    EXPECT_TRUE(IdsHeldTwice().empty());
    EXPECT_EQ(serverSaves, 2);
    EXPECT_EQ(changedAll, 1);
    // The amount in the purchase entry is the legacy held before the gain, 4, not the gain of 20.
    // The exact list also fails on a missing, extra or reordered call.
    EXPECT_EQ(session.calls, (std::vector<std::string>{"purchase:legacy:4", "noTutorial", "sound", "prestigeGained",
                                                       "tabs", "tabs", "prestigeButtons", "veryLateInit"}));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"event:TabsUpdated", "event:GameReset"}));
}

TEST_F(LegacyTest, RowsDoNotMultiplyOverTwoResets) {
    Play();
    for (int i = 0; i < 2; ++i) {
        // Needed in each pass because the reset removes the stone. Give replaces the 40 from Play
        // with 10, so both resets gain 5 and legacy ends at 4 + 5 + 5 = 14.
        Give("stone", 10);
        ExploreNewContinent(&session).Explore(bus, heirlooms);
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(IdsHeldTwice().empty()) << IdsHeldTwice().front();
    EXPECT_FLOAT_EQ(CountOf("!heirloomslot1"), 1);
    // The 1 from Play plus one for each of the two resets.
    EXPECT_FLOAT_EQ(CountOf("!restart"), 3);
    EXPECT_FLOAT_EQ(CountOf("!global"), 14) << "levels applied afresh on each continent, not piled up";
    EXPECT_FLOAT_EQ(CountOf("legacy"), 4 + 5 + 5);
}

TEST_F(LegacyTest, BuyingTheGainAddsExactlyItAndWithoutHeirloomsNoHeirloomTab) {
    Give("stone", 40);
    Give("legacy", 4);
    Give("!restart", 1);
    ExploreNewContinent bought(&session);
    const float gain = bought.GetLegacyCount();
    bought.AddLegacyWithoutRestart();
    // Buying does not use up the stone, so the second purchase adds the same 20: legacy goes from
    // 4 to 24 to 44.
    bought.AddLegacyWithoutRestart();
    EXPECT_FLOAT_EQ(CountOf("legacy"), 4 + 2 * gain);
    EXPECT_FLOAT_EQ(CountOf("!restart"), 1) << "no reset happened";
    // The logged amounts, 4 and then 24, are the legacy held before each purchase. None of the
    // reset's tab or button calls appear.
    EXPECT_EQ(session.calls, (std::vector<std::string>{"purchase:legacy:4", "sound", "prestigeGained", "questWindow",
                                                       "checkQuests", "purchase:legacy:24", "sound", "prestigeGained",
                                                       "questWindow", "checkQuests"}));

    // Play was not called here, so the heirloom repository is empty when the reset decides on the
    // tabs.
    ExploreNewContinent(&session).Explore(bus, heirlooms);
    EXPECT_FLOAT_EQ(CountOf("!Heirloom_tab"), 0) << "no heirlooms: no heirloom tab";
}

}  // namespace
}  // namespace legacy_test
