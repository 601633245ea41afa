// The engine over small tables: stages, triggers, actions, effects, events.

#include "tests/tutorial/TutorialTestSupport.h"

#include "screens/quests/QuestRows.h"
#include "ui/lists/SelectedModificationHolder.h"

namespace tutorial_test {
namespace {

// Holds the counters, one rule and two effects that the tests share; a test adds its own rows with
// AddStep and then calls Init, which sorts the keeper's rows into stages.
class TutorialEngineTest : public lists_test::ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        ResetTutorialState();
        for (const char* id : {"flag", "done", "!restart", "wood", "!house", "morale", "!Store_tab"}) AddResource(id);
        // Passes while done is below 1, so one run of mark_done turns it off.
        AddRule("never_done", "done", "Less", 1);
        // Both effects add 1 per run, so the counts of flag and done tell how many times start and
        // end effects ran.
        AddEffect("mark_start", "flag", 1);
        AddEffect("mark_done", "done", 1);
    }
    void TearDown() override {
        // Reverse order of SetUp: the tutorial's state goes before the list fixture is torn down.
        ResetTutorialState();
        ListTest::TearDown();
    }
    Tutorial& tutorial() { return Tutorial::Instance(); }
    static float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }
    static void Add(const std::string& id, float amount = 1) { InventoryBridge::Instance().AddToInventory(id, amount, nullptr); }
};

TEST_F(TutorialEngineTest, InitGroupsStepsByStageInFirstSeenOrderAndRunningItAgainChangesNothing) {
    auto a1 = AddStep("a", 1);
    // Sits between a's two rows, so the test also shows that a stage gathers its rows even when
    // they are not neighbours.
    AddStep("b", 1);
    auto a2 = AddStep("a", 2);
    tutorial().Init();
    tutorial().Init();
    ASSERT_EQ(tutorial().Stages().size(), 2u);
    EXPECT_EQ(tutorial().Stages()[0].get(), tutorial().GetStage("a"));
    // Compares pointers: the stage holds the very rows the keeper was given, in the order they
    // were added.
    EXPECT_EQ(tutorial().GetStage("a")->StageSteps, (std::vector<std::shared_ptr<TutorialStep>>{a1, a2}));
    EXPECT_EQ(tutorial().GetStage("b")->StageSteps.size(), 1u);

    // One listener: an added item starts the stage once, not once per Init.
    EventLog log(tutorial());
    // No rule mentions wood. Adding an item is itself enough to look for a stage, and a stage
    // without a trigger may start at once.
    Add("wood");
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"stage", "start a 1"}));
}

TEST_F(TutorialEngineTest, TwoStepsThatPassAtOnceRunTheirEffectsAndFinishWithTheLastStep) {
    AddStep("a", 1, "SkipAction", "", "", "mark_start", "mark_done");
    AddStep("a", 2, "SkipAction", "", "", "mark_start", "mark_done");
    tutorial().Init();
    EventLog log(tutorial());
    tutorial().CheckTutorialStage();
    EXPECT_EQ(Count("flag"), 1);
    engine::Input::SetMouseButton(0, true);  // down in this frame
    // The first step passes and hands over within this one call: done goes to 1 and the second
    // step's start effect takes flag from 1 to 2.
    tutorial().Update();
    EXPECT_EQ(Count("done"), 1);
    EXPECT_EQ(Count("flag"), 2);
    // Nothing has cleared the press, so it passes the second step as well.
    tutorial().Update();
    EXPECT_EQ(Count("done"), 2);
    tutorial().Update();
    // Step 1 hands over without an end line. The last step is reported when it passes, and the
    // empty end follows on the next Update, when the stage is let go.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"stage", "start a 1", "start a 2", "end a 2", "end -"}));
    EXPECT_EQ(tutorial().ActiveStep(), nullptr);
}

TEST_F(TutorialEngineTest, AFinishedStageBeforeAnUnfinishedOneEndsAndTheNextStarts) {
    AddStep("a", 1, "SkipAction");
    AddStep("b", 1, "SkipAction");
    tutorial().Init();
    // Step counts the rows already behind the stage, so 1 of 1 means finished.
    tutorial().GetStage("a")->Step = 1;
    EventLog log(tutorial());
    tutorial().CheckTutorialStage();
    // The finished stage is still entered and announced, but it ends without a step, and the same
    // call goes on to b.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"stage", "end -", "stage", "start b 1"}));
    // While a stage runs an added item starts nothing.
    Add("wood");
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(TutorialEngineTest, NoStageStartsAfterALegacyResetOrWhileDisabled) {
    // done stays at 0 here, so the trigger passes throughout; what holds the stage back is first
    // the !restart count, then the switch.
    AddStep("a", 1, "SkipAction", "", "never_done");
    tutorial().Init();
    EventLog log(tutorial());
    Add("!restart");
    tutorial().CheckTutorialStage();
    EXPECT_TRUE(log.Take().empty());
    tutorial().SetDisableTutorial(true);
    // Taken away while the tutorial is disabled, so from here on the switch alone must keep the
    // added wood from starting the stage.
    InventoryBridge::Instance().AddToInventory("!restart", -1, nullptr);
    Add("wood");
    EXPECT_TRUE(log.Take().empty());
    tutorial().SetDisableTutorial(false);
    Add("wood");
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"stage", "start a 1"}));
}

TEST_F(TutorialEngineTest, ATriggerThatFailsOnceTheEndEffectRanKeepsAFinishedStageFromComingBack) {
    AddStep("a", 1, "SkipAction", "", "never_done", "", "mark_done");
    tutorial().Init();
    tutorial().CheckTutorialStage();
    engine::Input::SetMouseButton(0, true);
    // The end effect raises done to 1, and never_done needs less than 1.
    tutorial().Update();
    ASSERT_EQ(Count("done"), 1);
    // A restart: new stages, the same saved inventory.
    Tutorial::ResetInstance();
    tutorial().Init();
    EventLog log(tutorial());
    tutorial().CheckTutorialStage();
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(TutorialEngineTest, AStepWhoseActionCannotBeMadeEndsItsStageWithoutItsEndEffect) {
    AddStep("a", 1, "NoSuchAction", "", "", "", "mark_done");
    AddStep("a", 2, "SkipAction");
    tutorial().Init();
    EventLog log(tutorial());
    tutorial().CheckTutorialStage();
    tutorial().Update();
    EXPECT_EQ(Count("done"), 0);
    // The step is announced and ended although its action could not be made, and the second row
    // does not start in its place.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"stage", "start a 1", "end a 1"}));
    // Progress has still moved past the broken row.
    EXPECT_EQ(tutorial().GetStage("a")->Step, 1);
}

TEST_F(TutorialEngineTest, EachActionPassesOnlyOnWhatItWatches) {
    // An item added before the action was made does not count.
    Add("!house");
    // Buying is watched through the inventory counter, with its leading mark, while the click
    // action below takes the modification's plain id.
    auto buy = TutorialAction::Make("BuyModificationAction", "!house");
    EXPECT_FALSE(buy->CheckTutorialAction());
    Add("wood");
    // An added item under another id leaves the action waiting.
    EXPECT_FALSE(buy->CheckTutorialAction());
    Add("!house");
    EXPECT_TRUE(buy->CheckTutorialAction());

    auto click = TutorialAction::Make("ClickModificationAction", "house");
    EXPECT_FALSE(click->CheckTutorialAction());
    SelectedModificationHolder::Select(AddModification("house"));
    EXPECT_TRUE(click->CheckTutorialAction());

    // Taps before the action was made do not count; the kind of the latest tap decides.
    QuestSetter::OnQuestSetterTapped().Invoke();
    auto tapped = TutorialAction::Make("TappedAction", "");
    EXPECT_FALSE(tapped->CheckTutorialAction());
    QuestRightSide::OnClaimButtonPressed().Invoke();
    EXPECT_TRUE(tapped->CheckTutorialAction());

    auto skip = TutorialAction::Make("SkipAction", "");
    EXPECT_FALSE(skip->CheckTutorialAction());
    // This action needs no event: it reads the mouse button at the moment it is checked.
    engine::Input::SetMouseButton(0, true);
    EXPECT_TRUE(skip->CheckTutorialAction());

    EXPECT_EQ(TutorialAction::Make("", "x"), nullptr);
    // Only the actions' registry is searched: a keeper class is no action.
    EXPECT_EQ(TutorialAction::Make("TutorialKeeper", ""), nullptr);
}

TEST_F(TutorialEngineTest, ADisabledTutorialDoesNotAdvanceOnAPassingAction) {
    AddStep("a", 1, "SkipAction");
    tutorial().Init();
    tutorial().CheckTutorialStage();
    // Disabled only after the stage has started, so the step is already active and the press below
    // would otherwise end it.
    tutorial().SetDisableTutorial(true);
    engine::Input::SetMouseButton(0, true);
    tutorial().Update();
    ASSERT_NE(tutorial().ActiveRow(), nullptr);
    EXPECT_EQ(tutorial().ActiveRow()->StepNumber, 1);
}

TEST_F(TutorialEngineTest, TheBuildingStagesEighthStepLooksForTheNextStageATenthOfASecondAfterItEnds) {
    // Needs done above 0, which mark_done brings about. The same effect makes never_done fail, so
    // after the building stage only the later one may start.
    AddRule("after_building", "done", "More", 0);
    AddStep("building_tutorial", 8, "SkipAction", "", "never_done", "", "mark_done");
    AddStep("later", 1, "SkipAction", "", "after_building");
    tutorial().Init();
    EventLog log(tutorial());
    tutorial().CheckTutorialStage();
    engine::Input::SetMouseButton(0, true);
    tutorial().Update();  // ends step 8: its end effect runs while the stage is still active
    // Clears the press; left down, it would also pass the later stage's SkipAction.
    engine::Input::Reset();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"stage", "start building_tutorial 8", "end building_tutorial 8"}));
    // Only half of the delay: the old stage is let go, but the next one must not start although
    // its trigger already passes.
    clock.Advance(0.05);
    loop.RunFrame();
    tutorial().Update();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"end -"}));
    // 0.05 + 0.06 = 0.11 seconds in total, just past the tenth.
    clock.Advance(0.06);
    loop.RunFrame();
    tutorial().Update();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"stage", "start later 1"}));
}

TEST_F(TutorialEngineTest, StepHooksOfTheExpeditionAndShopStages) {
    AddStep("expedition_tutorial", 23, "SkipAction");
    AddStep("age_advancement_tutorial_2", 10, "SkipAction");
    tutorial().Init();
    // A fraction to start from shows that the hook adds 1 instead of setting the count to 1: 0.4 +
    // 1 = 1.4.
    InventoryBridge::Instance().AddToInventory("morale", 0.4f, nullptr);
    tutorial().CheckTutorialStage();
    EXPECT_FLOAT_EQ(Count("morale"), 1.4f);
    // The store tab belongs to the second stage's step, so it must still be missing while the
    // first stage runs.
    EXPECT_EQ(Count("!Store_tab"), 0);
    engine::Input::SetMouseButton(0, true);
    tutorial().Update();
    tutorial().CheckTutorialStage();
    EXPECT_EQ(Count("!Store_tab"), 1);
}

TEST_F(TutorialEngineTest, PivotsReadTwoNumbersAroundSpacesAndFallBackToZero) {
    TutorialStep step;
    step.HighlightPivot = " 0.5 , -0.5 ";
    EXPECT_EQ(step.GetPivot(), engine::Vector2(0.5f, -0.5f));
    // One number is not half a pivot: the whole value falls back to (0, 0), not (0.5, 0), and the
    // wrong count is logged.
    step.HighlightPivot = "0.5";
    EXPECT_EQ(step.GetPivot(), engine::Vector2(0, 0));
    EXPECT_TRUE(Logged("Wrong pivot param count"));
}

}  // namespace
}  // namespace tutorial_test
