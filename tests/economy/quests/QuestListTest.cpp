/*
 * Checks how the quest list picks, orders and claims quests, with a fake feedback that records its
 * calls as text. AddQuest registers a resource, effects and a row for a quest and puts it into the
 * QuestsKeeper singleton, which is reset around each test. The tests then set counts with Give,
 * call Refresh to bring the list up to date and claim by id. Entries keep the readiness seen at
 * the last Refresh, which one test relies on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../modifications/ModificationTestSupport.h"
#include "economy/quests/QuestList.h"
#include "economy/quests/QuestsKeeper.h"

namespace {

using modification_test::ModificationFixture;
using modification_test::RowShape;

// One shared log for all three calls keeps their order testable, such as the click sound coming
// before the reward icons.
class FakeFeedback final : public IQuestFeedback {
public:
    void FlyRewardIcons(const std::string& id, int count) override {
        calls.push_back("icons:" + id + ":" + std::to_string(count));
    }
    void SendQuestCollected(const std::string& id) override { calls.push_back("collected:" + id); }
    void PlayClickSound() override { calls.push_back("sound"); }
    std::vector<std::string> calls;
};

class QuestListTest : public ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        QuestsKeeper::ResetInstance();
        AddResource("!house");
        AddResource("coin");
    }
    void TearDown() override {
        QuestsKeeper::ResetInstance();
        ModificationFixture::TearDown();
    }
    // A quest needing houses, paying coins and marking itself claimed.
    void AddQuest(const std::string& id, float priority, const std::string& number, float houses = 1,
                  float coins = 30) {
        AddResource("!" + id);
        // The "Equal" effect is the requirement: a claim needs the count but does not take it,
        // while the next two effects add to their counts.
        AddEffect(id + "_effect", "!house", houses, "Equal");
        AddEffect(id + "_effect", "coin", coins);
        AddEffect(id + "_effect", "!" + id, 1);
        AddRow(id, {.ModificationType = "Quests", .ActivationEffectId = id + "_effect"});
        auto place = std::make_shared<Quests>();
        place->Id = id;
        place->Priority = priority;
        place->QuestNumber = number;
        QuestsKeeper::Instance().Add(place);
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> ids;
        for (const auto& entry : list.Entries()) ids.push_back(entry.Quest->Id);
        return ids;
    }

    QuestList list;
    FakeFeedback feedback;
};

TEST_F(QuestListTest, FiveOfTheHighestPriorityAreListedAndAClaimMakesRoomForTheNext) {
    for (auto [id, priority, number] : std::vector<std::tuple<std::string, float, std::string>>{
             {"a", 1, "1"}, {"b", 5, "2"}, {"c", 3, "12"}, {"d", 3, "7"}, {"e", 4, "5"}, {"f", 2, "6"}, {"g", 0, "9"}})
        AddQuest(id, priority, number);
    list.Refresh();
    // Equal priorities by number as text, highest first: "7" before "12".
    EXPECT_EQ(Listed(), (std::vector<std::string>{"b", "e", "d", "c", "f"}));

    // One house makes each quest here ready, since AddQuest asks for one by default. Claiming "e"
    // frees a place for "a" with priority 1; "g" with 0 still waits.
    Give("!house", 1);
    list.Refresh();
    ASSERT_TRUE(list.ClaimButtonPressed("e", &feedback));
    list.Refresh();
    // Listed quests keep their place; the next one is appended.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"b", "d", "c", "f", "a"}));
}

TEST_F(QuestListTest, AClaimedQuestNeverComesBack) {
    AddQuest("a", 1, "1");
    Give("!a", 1);
    list.Refresh();
    EXPECT_TRUE(list.Entries().empty());
}

TEST_F(QuestListTest, AClaimThatPaysFliesTheRewardAndSendsTheCollectedEvent) {
    AddQuest("a", 1, "1", 2, 30);
    Give("!house", 2);
    list.Refresh();
    ASSERT_TRUE(list.Entries()[0].IsReadyToUse);
    EXPECT_TRUE(list.ClaimButtonPressed("a", &feedback));
    // The icon call carries 20 although 30 coins are paid into the stock.
    EXPECT_EQ(feedback.calls, (std::vector<std::string>{"sound", "icons:coin:20", "collected:a"}));
    EXPECT_EQ(CountOf("coin"), 30);
    EXPECT_EQ(CountOf("!a"), 1);
    EXPECT_EQ(CountOf("!house"), 2) << "a requirement is not spent";
    EXPECT_TRUE(list.Entries().empty());
    list.Refresh();
    EXPECT_TRUE(list.Entries().empty());
}

TEST_F(QuestListTest, AClaimWhoseRequirementWasLostPaysNothingAndTheQuestComesBack) {
    AddQuest("a", 1, "1", 2, 5);
    Give("!house", 2);
    list.Refresh();
    ASSERT_TRUE(list.Entries()[0].IsReadyToUse);
    // Give sets the count rather than adding, so this drops the houses from 2 to 1 while the entry
    // still says ready. The claim gets past the ready check and plays the sound, then finds the
    // requirement unmet and returns false.
    Give("!house", 1);
    EXPECT_FALSE(list.ClaimButtonPressed("a", &feedback));
    EXPECT_EQ(feedback.calls, (std::vector<std::string>{"sound"}));
    EXPECT_EQ(CountOf("coin"), 0);
    EXPECT_EQ(CountOf("!a"), 0);
    EXPECT_TRUE(list.Entries().empty());
    list.Refresh();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a"}));
    EXPECT_FALSE(list.Entries()[0].IsReadyToUse);
}

TEST_F(QuestListTest, AQuestThatIsNotReadyCannotBeClaimed) {
    AddQuest("a", 1, "1");
    list.Refresh();
    EXPECT_FALSE(list.ClaimButtonPressed("a", &feedback));
    // Not even the click sound plays, and the entry stays listed, unlike a claim that fails on a
    // lost requirement.
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a"}));
}

TEST_F(QuestListTest, ATapBeforeTheTutorialOpensTheBuildingsTab) {
    for (const char* id : {"tutorial_start", "!Buildings_tab", "quests_start"}) AddResource(id);
    EXPECT_TRUE(QuestList::ShowBuildingsTab());
    EXPECT_EQ(CountOf("!Buildings_tab"), 1);
    EXPECT_NE(Keeper().GetById("quests_start"), nullptr);
    Give("tutorial_start", 1);
    EXPECT_FALSE(QuestList::ShowBuildingsTab());
    EXPECT_EQ(CountOf("!Buildings_tab"), 1);
}

}  // namespace
