/*
 * Checks which age is current for the items held, and what is paid, marked and announced when it
 * changes. The fixture builds a small table of ages and rewards and hooks recorders to the reports
 * and to AgeChanged. A test calls Init first, which takes over the starting age silently, then
 * changes a technology's count and posts AgeUnlock to have the age worked out again. Paid marks in
 * the inventory keep a reward from being paid twice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../modifications/ModificationTestSupport.h"
#include "economy/ages/Age.h"

namespace {

using modification_test::ModificationFixture;
using modification_test::RowShape;

class FakeReports final : public IAgeReports {
public:
    // Both kinds of call go into one list, so a single comparison checks their order as well as
    // their content.
    void FireAgeUpdated() override { calls.push_back("AgeUpdated"); }
    void SendProgressEvent(const std::string& name) override { calls.push_back("event:" + name); }
    std::vector<std::string> calls;
};

// Stone, agriculture and bronze in table order; the later two open with a
// technology's item, and each pays diamonds.
class Ages : public ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        Age::ResetInstance();
        for (const char* id : {"!stone_age", "!agriculture_age", "!bronze_age", "!agriculture_age_reward_paid",
                               "!bronze_age_reward_paid", "!Agriculture", "!Bronzeworking", "!restart", "diamond",
                               "knowledge"})
            AddResource(id);
        // This row has no activation rule, so it is the age in force while neither technology is
        // held.
        AddRow("!stone_age", {.ModificationType = "Age"});
        // More than 0 means that the first item already opens the age.
        AddRule("agriculture_rule", "!Agriculture", "More", 0);
        AddRow("!agriculture_age", {.ModificationType = "Age", .ActivationRuleId = "agriculture_rule"});
        AddRule("bronze_rule", "!Bronzeworking", "More", 0);
        AddRow("!bronze_age", {.ModificationType = "Age", .ActivationRuleId = "bronze_rule"});
        AddEffect("agriculture_pay", "diamond", 5);
        AddRow("!agriculture_age_reward", {.ModificationType = "AgeReward", .ActivationEffectId = "agriculture_pay"});
        AddEffect("bronze_pay", "diamond", 10);
        AddRow("!bronze_age_reward", {.ModificationType = "AgeReward", .ActivationEffectId = "bronze_pay"});
        Give("diamond", 0);
        age().SetReports(&reports);
        age().AgeChanged.AddListener([this](const Age::AgeRow& row) { changed.push_back(row ? row->Id : "none"); });
    }
    // Age holds a pointer to reports and a listener that captures this fixture, so it is reset
    // before those members are destroyed.
    void TearDown() override {
        Age::ResetInstance();
        ModificationFixture::TearDown();
    }
    Age& age() { return Age::Instance(); }
    std::string Current() { return age().CurrentAge() ? age().CurrentAge()->Id : "none"; }
    // Tests post this after changing item counts, because the age is worked out again on this
    // event.
    void Unlock() { EventController::Instance().PostEvent("AgeUnlock"); }

    FakeReports reports;
    std::vector<std::string> changed;
};

TEST_F(Ages, AtStartTheLastPassingAgeIsTakenOverWithoutRewardOrAnnouncement) {
    // The item is held before Init, so agriculture is the starting age and not a change of age.
    Give("!Agriculture", 1);
    age().Init();
    EXPECT_EQ(Current(), "!agriculture_age");
    EXPECT_EQ(CountOf("diamond"), 0);
    EXPECT_TRUE(reports.calls.empty());
    EXPECT_TRUE(changed.empty());
}

TEST_F(Ages, ReachingAnAgeMarksItPaysItsRewardAndAnnouncesIt) {
    age().Init();
    EXPECT_EQ(Current(), "!stone_age");
    Give("!Agriculture", 1);
    Unlock();
    EXPECT_EQ(Current(), "!agriculture_age");
    // The quest screen marks the agriculture age when the player claims it.
    EXPECT_EQ(CountOf("!agriculture_age"), 0);
    EXPECT_EQ(CountOf("diamond"), 5);

    // Both technologies are held now, and the later row in the table wins. The diamonds add up to
    // 5 + 10 = 15.
    Give("!Bronzeworking", 1);
    Unlock();
    EXPECT_EQ(Current(), "!bronze_age");
    EXPECT_EQ(CountOf("!bronze_age"), 1);
    EXPECT_EQ(CountOf("diamond"), 15);
    EXPECT_EQ(changed, (std::vector<std::string>{"!agriculture_age", "!bronze_age"}));
    EXPECT_EQ(reports.calls, (std::vector<std::string>{"AgeUpdated", "event:new_age_!agriculture_age", "AgeUpdated",
                                                       "event:new_age_!bronze_age"}));
    // Nothing changed: nothing announced again.
    Unlock();
    EXPECT_EQ(changed.size(), 2u);
}

TEST_F(Ages, GoingBackAndForthBetweenAgesPaysEachRewardOnce) {
    age().Init();
    Give("!Agriculture", 1);
    Unlock();
    // Bronze is reached three times and agriculture four times, counting the first unlock, yet
    // each pays just once.
    for (int i = 0; i < 3; ++i) {
        Give("!Bronzeworking", 1);
        Unlock();
        EXPECT_EQ(Current(), "!bronze_age");
        Give("!Bronzeworking", 0);
        Unlock();
        EXPECT_EQ(Current(), "!agriculture_age");
    }
    EXPECT_EQ(CountOf("diamond"), 5 + 10);
}

TEST_F(Ages, AfterTheFirstLegacyResetAnAgeIsMarkedButPaysNothing) {
    // A single !restart item is enough to switch the rewards off; reaching the age still marks it.
    Give("!restart", 1);
    age().Init();
    Give("!Bronzeworking", 1);
    Unlock();
    EXPECT_EQ(Current(), "!bronze_age");
    EXPECT_EQ(CountOf("!bronze_age"), 1);
    EXPECT_EQ(CountOf("diamond"), 0);
}

TEST_F(Ages, ATechnologyThatOpensAnAgeWaitsForItsPopup) {
    age().Init();
    // With the ages bound, the purchase below can hold its own unlock back and leave a deferred
    // flag instead.
    ModificationServices::BindAges(&age());
    // The effect both adds the item and carries the AgeUnlock event, so without the deferral the
    // purchase itself would move the age on.
    AddEffect("bronze_buy", "!Bronzeworking", 1, "Add", "Count", "SendEvent,AgeUnlock");
    AddRow("Bronzeworking", {.ModificationType = "Tech", .ActivationEffectId = "bronze_buy"});
    ASSERT_TRUE(ModificationsKeeper::Instance().GetById("Bronzeworking")->TryDoEffect(false));
    EXPECT_TRUE(age().DeferredTechAgeUnlock());
    EXPECT_EQ(Current(), "!stone_age");
    // The popup posts the event when it closes.
    Unlock();
    EXPECT_EQ(Current(), "!bronze_age");
    // The jump goes straight from stone to bronze, so agriculture's 5 diamonds are not paid for
    // the age passed over.
    EXPECT_EQ(CountOf("diamond"), 10);
}

TEST_F(Ages, ALegacyResetReturnsToTheStoneAgeAndClearsTheAgeItems) {
    age().Init();
    Give("!Bronzeworking", 1);
    Unlock();
    ASSERT_EQ(CountOf("!bronze_age_reward_paid"), 1);
    // Forgets the step up to bronze, so the comparison below sees the reset's own announcement
    // alone.
    changed.clear();
    age().ResetAge();
    EXPECT_EQ(Current(), "!stone_age");
    EXPECT_EQ(changed, (std::vector<std::string>{"!stone_age"}));
    EXPECT_EQ(CountOf("!bronze_age"), 0);
    // The paid mark is cleared along with the age item.
    EXPECT_EQ(CountOf("!bronze_age_reward_paid"), 0);
    ASSERT_NE(Keeper().GetById("!bronze_age"), nullptr) << "the item stays, at 0";
}

}  // namespace
