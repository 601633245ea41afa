/*
 * Checks what the inventory bridge adds around the plain item table: statistics, milestone
 * reports, sounds, activation effects, quest and leader records, and access for formulas. One fake
 * stands in for the profile, tracking and sound services and writes most of their calls into a
 * single log, so tests can compare order across services. The fixture connects that fake to the
 * bridge before a test begins. Most tests then make a few bridge calls and compare both the stored
 * counts and the log, since an add can have side effects even when nothing is stored.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InventoryTestSupport.h"
#include "economy/inventory/InventoryBridgeServices.h"
#include "framework/effects/IEffectInventory.h"
#include "framework/formula/KeeperMathParser.h"

using namespace inventory_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Everything the bridge reaches outside the inventory, as one call log.
class Services final : public IInventoryProfile, public IInventoryTracking, public IInventorySounds {
public:
    void AddTotalKnowledgeSpent(float amount) override { knowledgeSpent += amount; }
    // A null result stands for a profile that has no quest list, which is different from an empty
    // list.
    const std::vector<std::string>* CompletedQuests() override { return hasQuestList ? &completed : nullptr; }
    // The id goes into the same vector that CompletedQuests returns, so a later check sees the
    // quest as already recorded.
    void AddQuestCompleteEvent(const std::string& id) override {
        completed.push_back(id);
        calls.push_back("quest:" + id);
    }
    void TrackFirstHouse() override { calls.push_back("firstHouse"); }
    void TrackFirstLibrary() override { calls.push_back("firstLibrary"); }
    void TrackFifthLibrary() override { calls.push_back("fifthLibrary"); }
    void PlayDiamondSound() override { calls.push_back("diamond"); }

    float knowledgeSpent = 0;
    bool hasQuestList = true;
    std::vector<std::string> completed;
    std::vector<std::string> calls;
};

class InventoryBridgeTest : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        for (const char* id : {"knowledge", "diamond", "!house", "!library", "!castle", "legacy"}) AddResource(id);
        // The bridge receives pointers to a fixture member, and the callback captures this. The
        // button callback shares the log with the services, which lets a test see that it runs
        // after the tracking call.
        Bridge().SetProfile(&services);
        Bridge().SetTracking(&services);
        Bridge().SetSounds(&services);
        Bridge().PossibleQuestButtonChange = [this] { services.calls.push_back("questButton"); };
    }
    Services services;
};

TEST_F(InventoryBridgeTest, KnowledgeSpendingIsRecordedButGainsAreNot) {
    // Only the call with -30 is recorded, as a positive 30. The last gain brings the stock back to
    // 100 but does not reduce the amount spent.
    Bridge().AddToInventory("knowledge", 100, nullptr);
    Bridge().AddToInventory("knowledge", -30, nullptr);
    Bridge().AddToInventory("knowledge", 30, nullptr);
    EXPECT_FLOAT_EQ(services.knowledgeSpent, 30);
    EXPECT_FLOAT_EQ(Bridge().GetCountOf("knowledge"), 100);
}

TEST_F(InventoryBridgeTest, MilestoneReportsFollowTheCountAfterEachAdd) {
    struct Step {
        const char* id;
        float add;
        std::vector<std::string> calls;
    };
    // Steps share one inventory, so counts build up: houses go 1, 2 and libraries 1, 5, 5. A
    // report depends on the count reached, not on the amount added, which is why adding 4
    // libraries gives the fifth-library report. The diamond sound also plays for a negative
    // amount.
    const std::vector<Step> steps{
        {"!house", 1, {"firstHouse"}},
        {"!house", 1, {}},
        {"!library", 1, {"firstLibrary", "questButton"}},
        {"!library", 4, {"fifthLibrary", "questButton"}},
        {"!library", 0, {"fifthLibrary", "questButton"}},  // reported again without a change
        {"!castle", 1, {"questButton"}},
        {"diamond", -1, {"diamond"}},
    };
    for (const Step& step : steps) {
        services.calls.clear();
        Bridge().AddToInventory(step.id, step.add, nullptr);
        EXPECT_EQ(services.calls, step.calls) << step.id << " " << step.add;
    }
}

TEST_F(InventoryBridgeTest, SideEffectsRunEvenForIdsTheCatalogueLacks) {
    // Emptying the catalogue leaves both ids without a resource row, so no item is created. The
    // sound and the knowledge total must still follow, because they depend on the call and not on
    // a stored item.
    ResourcesKeeper::ResetInstance();
    Bridge().AddToInventory("diamond", 5, nullptr);
    Bridge().AddToInventory("knowledge", -5, nullptr);
    EXPECT_FALSE(Bridge().GetById("diamond"));
    EXPECT_THAT(services.calls, ElementsAre("diamond"));
    EXPECT_FLOAT_EQ(services.knowledgeSpent, 5);
}

TEST_F(InventoryBridgeTest, SubtractAndAddIfNotExist) {
    // The second call finds the item and does nothing, so the count is 10 and not 20.
    Bridge().AddToInventoryIfNotExist("diamond", 10, nullptr);
    Bridge().AddToInventoryIfNotExist("diamond", 10, nullptr);
    EXPECT_FLOAT_EQ(Bridge().GetCountOf("diamond"), 10);
    services.calls.clear();
    // Subtract goes past the side effects that AddToInventory has for a negative amount: no
    // diamond sound, no knowledge spending.
    Bridge().Subtract("diamond", 4);
    Bridge().Subtract("knowledge", 4);  // creates the item at -4 with no statistics
    EXPECT_FLOAT_EQ(Bridge().GetCountOf("diamond"), 6);
    EXPECT_FLOAT_EQ(Bridge().GetCountOf("knowledge"), -4);
    EXPECT_THAT(services.calls, IsEmpty());
    EXPECT_FLOAT_EQ(services.knowledgeSpent, 0);

    // Removing an id that is not there has to pass quietly.
    Bridge().Remove("diamond");
    Bridge().Remove("absent");
    EXPECT_FALSE(Bridge().GetById("diamond"));
}

// Starts each test with two active houses. The modification row is in place before the add, so the
// item can enter the production buffer.
class BridgeActivationTest : public InventoryBridgeTest {
protected:
    void SetUp() override {
        InventoryBridgeTest::SetUp();
        modifications.AddRow("!house");
        Bridge().AddToInventory("!house", 2, nullptr);
    }
};

TEST_F(BridgeActivationTest, OnAndOffEffectsApplyOnlyOnARealChange) {
    // An id without a bang gets one in front, so "house" and "!house" reach the same item.
    Bridge().SetActive("house", true);  // already on
    EXPECT_THAT(modifications.switches, IsEmpty());

    Bridge().SetActive("house", false);
    Bridge().SetActive("!house", false);  // already off
    EXPECT_FALSE(Bridge().IsActive("!house"));
    EXPECT_THAT(BufferIds(), IsEmpty());

    // The production tick asks four times a second while a job qualifies.
    for (int tick = 0; tick < 4; ++tick) Bridge().SetActive("house", true);
    // Repeated requests must not stack: four calls leave one buffer entry.
    EXPECT_TRUE(Bridge().IsActive("!house"));
    EXPECT_THAT(BufferIds(), ElementsAre("!house"));
    // Seven SetActive calls led to just two switches, one for each real change of state.
    EXPECT_THAT(modifications.switches,
                ElementsAre(std::pair<std::string, bool>{"!house", false}, std::pair<std::string, bool>{"!house", true}));
}

TEST_F(BridgeActivationTest, IdContainingABangAnywhereIsUsedAsGiven) {
    // The id already has a bang inside it, so none is put in front. The last check asks for
    // "!job!x", which names no item, and an unknown id counts as active.
    AddResource("job!x");
    modifications.AddRow("job!x");
    Bridge().AddToInventory("job!x", 1, nullptr);
    Bridge().SetActive("job!x", false);
    EXPECT_FALSE(Bridge().IsActive("job!x"));
    EXPECT_TRUE(Bridge().IsActive("!job!x"));
}

TEST_F(BridgeActivationTest, AFailingSwitchIsLoggedAndHalfDone) {
    modifications.throwOnSwitch = true;
    // The item is already inactive when the switch throws, and it stays so. The exception does not
    // reach the caller; it becomes two log entries, first the context with the id as the caller
    // wrote it, then the exception's message.
    Bridge().SetActive("house", false);
    EXPECT_FALSE(Bridge().IsActive("!house"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Exception in activation: modificationId=house, active=False");
    EXPECT_EQ(errors[1], "switch failed");
}

TEST_F(InventoryBridgeTest, ValidateMaxCountsLiftsANegativeLegacyEvenWithoutADepot) {
    // The lift from -3 to 200 does not depend on the depot, whereas the missing depot still gives
    // its warning.
    Bridge().AddToInventory("legacy", -3, nullptr);
    Bridge().ValidateMaxCounts();
    EXPECT_FLOAT_EQ(Bridge().GetCountOf("legacy"), 200);
    EXPECT_THAT(warnings, ElementsAre("NO DEPOT"));
}

TEST_F(InventoryBridgeTest, StorageBonusNeedsAPositiveValue) {
    AddResource("wood", {.MaxCountAtStart = 100, .IsRaw = true, .AddStorageBonus = true});
    Bridge().AddToInventory("wood", 0, nullptr);
    // Zero and negative values leave the maximum at 100; 0.25 then gives 100 * 1.25 = 125.
    Bridge().CheckStorageBonuses(0);
    Bridge().CheckStorageBonuses(-0.5f);
    EXPECT_FLOAT_EQ(Bridge().GetMaxCountOf("wood"), 100);
    Bridge().CheckStorageBonuses(0.25f);
    EXPECT_FLOAT_EQ(Bridge().GetMaxCountOf("wood"), 125);
}

TEST_F(InventoryBridgeTest, CompletableQuestsAreRecordedOnce) {
    // Only q_new qualifies: q_done is already in the list, q_open has a false flag, and the house
    // row is not of type Quests.
    modifications.AddRow("q_done", "Quests", "", true);
    modifications.AddRow("q_open", "Quests", "", false);
    modifications.AddRow("q_new", "Quests", "", true);
    modifications.AddRow("house", "Building", "", true);
    services.completed = {"q_done"};

    // Without a quest list nothing can be compared, so nothing is recorded either.
    services.hasQuestList = false;
    Bridge().CheckCompletedQuests();
    EXPECT_THAT(services.calls, IsEmpty());

    services.hasQuestList = true;
    Bridge().CheckCompletedQuests();
    Bridge().CheckCompletedQuests();
    EXPECT_THAT(services.calls, ElementsAre("quest:q_new"));
}

TEST_F(InventoryBridgeTest, LeaderBonusesAreRecordedPerTarget) {
    modifications.AddRow("leader_a", "Leader", "leader_a_fx");
    modifications.AddRow("house", "Building", "house_fx");
    // Amounts are multiplied by the level passed in and added up over calls. Count gives 10 * 1 +
    // 10 * 2 = 30, MaxCount gives 50 * 1 + 50 * 2 = 150. If the house were counted, the second
    // total would be 157.
    AddEffect("leader_a_fx", "wood", "Count", "Inc", 10)->BonusToResource = "TRUE";
    AddEffect("leader_a_fx", "wood", "MaxCount", "Add", 50);
    AddEffect("house_fx", "wood", "MaxCount", "Add", 7);

    Bridge().CheckLeaderMaxCountBonus("leader_a", 1);
    Bridge().CheckLeaderMaxCountBonus("leader_a", 2);
    Bridge().CheckLeaderMaxCountBonus("house", 1);  // not a leader
    Bridge().CheckLeaderMaxCountBonus("absent", 1);
    EXPECT_FLOAT_EQ(Bridge().GetSavedLeaderDictionary().at("wood"), 30);
    EXPECT_FLOAT_EQ(Bridge().GetSavedLeaderMaxCountDictionary().at("wood"), 150);

    // The two dictionaries are separate and each has its own clear call.
    Bridge().ClearLeaderDictionary();
    Bridge().ClearLeaderMaxCountDictionary();
    EXPECT_TRUE(Bridge().GetSavedLeaderDictionary().empty());
    EXPECT_TRUE(Bridge().GetSavedLeaderMaxCountDictionary().empty());
}

// Items used to subscribe to the clear event for life, so every autosave's
// copies grew its listener list.
TEST_F(InventoryBridgeTest, ClearRaisesItsEventAndItemsDoNotSubscribe) {
    Bridge().AddToInventory("diamond", 3, nullptr);
    for (int save = 0; save < 50; ++save) Keeper().ItemsClone();
    EXPECT_EQ(Bridge().clearInventoryKeepersEvent.ListenerCount(), 0u);

    int cleared = 0;
    // The event comes after the table is emptied, so a listener already sees zero items.
    Bridge().clearInventoryKeepersEvent.AddListener([&] {
        ++cleared;
        EXPECT_EQ(Keeper().Count(), 0);
    });
    Bridge().Clear();
    EXPECT_EQ(cleared, 1);
}

TEST_F(InventoryBridgeTest, FormulasAndEffectsReadTheInventoryThroughTheBridge) {
    Bridge().AddToInventory("diamond", 7, nullptr);
    ASSERT_EQ(EffectInventory::Current(), &Bridge());
    // An absent id gives no value rather than 0, so callers can tell a missing item from an empty
    // one.
    EXPECT_EQ(EffectInventory::Current()->FindCountOf("diamond"), 7.0f);
    EXPECT_EQ(EffectInventory::Current()->FindCountOf("absent"), std::nullopt);
    EXPECT_DOUBLE_EQ(MathParserTK::KeeperMathParser().GetConstant("diamond"), 7.0);

    EffectInventory::Current()->AddToInventory("diamond", -2);  // an ordinary add: the sound plays
    EXPECT_FLOAT_EQ(Bridge().GetCountOf("diamond"), 5);
    // The first entry comes from the opening add of 7, the second from the effect's -2.
    EXPECT_THAT(services.calls, ElementsAre("diamond", "diamond"));
    EXPECT_EQ(EffectInventory::Current()->LastProductionResults(), nullptr);

    // Resetting the bridge must also withdraw it as the current effect inventory, or effects would
    // keep a pointer to a destroyed object.
    InventoryBridge::ResetInstance();
    EXPECT_EQ(EffectInventory::Current(), nullptr);
}

}  // namespace
