/*
 * Covers packed lists in two parts. The first feeds results to a list and compares the ids pack by
 * pack; removed cells leave a gap that a later pass closes, so those tests run a frame between two
 * passes. The second takes a single pack with a ready hint and counts how often the callback given
 * to Play fires, since whoever waits on it must be released when an animation ends, is replaced or
 * loses its pack.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentClasses.h"
#include "tests/ui/lists/PackFixture.h"

using namespace lists_test;

// Lets the class name "PackCell" in the JSON cell template create this component.
REGISTER_TEMPLATE_COMPONENT(PackCell);

namespace {

using Packs = std::vector<std::vector<std::string>>;

TEST_F(PackTest, NewItemsFillPacksOfFourInOrderEachWithItsBadgeCall) {
    engine::GameObject* content = nullptr;
    auto& list = MakePackList(content);
    auto rows = MakeRows(9);
    list.ProcessQueryResult(ResultOfRows(rows));
    // Nine rows make two full packs of four and a last one with a single cell.
    EXPECT_EQ(PackIds(list), (Packs{{"m0", "m1", "m2", "m3"}, {"m4", "m5", "m6", "m7"}, {"m8"}}));
    for (IQueryObjectSetter* setter : *list.CacheChildSetters())
        EXPECT_EQ(dynamic_cast<PackCell*>(setter)->badgeShows, 1);

    // A refresh creates nothing and shows no badge again.
    PackCell* first = CellOf(list, "m0");
    list.ProcessQueryResult(ResultOfRows(rows));
    EXPECT_EQ(CellOf(list, "m0"), first);
    EXPECT_EQ(first->badgeShows, 1);
    // One update per pass on the same cell shows that it was refreshed in place and not replaced.
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(list.Packs().size(), 3u);
}

TEST_F(PackTest, ARowWhoseIdComesTwiceKeepsOneCellPerRowOverRefreshes) {
    engine::GameObject* content = nullptr;
    auto& list = MakePackList(content);
    auto rows = MakeRows(3);
    // The very same row appears twice, so neither its id nor its pointer can tell the two cells
    // apart.
    rows.push_back(rows[1]);
    // Repeated passes bring out drift: a wrong match would drop the second cell or add another one
    // with a later pass.
    for (int pass = 0; pass < 4; ++pass) {
        list.ProcessQueryResult(ResultOfRows(rows));
        Frames(1);
        EXPECT_EQ(PackIds(list), (Packs{{"m0", "m1", "m2", "m1"}})) << "pass " << pass;
    }
}

TEST_F(PackTest, AGapInAPackIsClosedByTheNextPassAndEmptyPacksGo) {
    engine::GameObject* content = nullptr;
    auto& list = MakePackList(content);
    auto rows = MakeRows(8);
    list.ProcessQueryResult(ResultOfRows(rows));
    auto without = rows;
    without.erase(without.begin() + 1);
    list.ProcessQueryResult(ResultOfRows(without));
    // The first pass just removes m1's cell and moves nothing, so the first pack is one short
    // while the second is still full.
    EXPECT_EQ(PackIds(list), (Packs{{"m0", "m2", "m3"}, {"m4", "m5", "m6", "m7"}}));
    Frames(1);
    // With the removed cell gone, this pass moves m4 up into the free place.
    list.ProcessQueryResult(ResultOfRows(without));
    EXPECT_EQ(PackIds(list), (Packs{{"m0", "m2", "m3", "m4"}, {"m5", "m6", "m7"}}));

    // The last cell of the last pack: its pack goes with the pass after.
    auto five = std::vector<std::shared_ptr<Modification>>(without.begin(), without.begin() + 4);
    // The rows left are m0, m2, m3 and m4, exactly one pack. This pass empties the second pack and
    // the next one removes it.
    list.ProcessQueryResult(ResultOfRows(five));
    Frames(1);
    list.ProcessQueryResult(ResultOfRows(five));
    Frames(1);
    EXPECT_EQ(PackIds(list), (Packs{{"m0", "m2", "m3", "m4"}}));
    // PackIds hides packs that wait for destruction, so the list's own count is checked as well.
    EXPECT_EQ(list.Packs(true).size(), 1u);

    // A rejected result changes nothing.
    UIQueryResult failed = ResultOfRows(rows);
    // The result still carries all eight rows, so a list that overlooked the error would grow a
    // second pack.
    failed.Error = "broken";
    list.ProcessQueryResult(failed);
    EXPECT_EQ(PackIds(list), (Packs{{"m0", "m2", "m3", "m4"}}));
}

TEST_F(PackTest, ListsKeepOnlyRowsThatCanActivateSortedBySortOrder) {
    engine::GameObject* content = nullptr;
    auto& list = MakePackList<SortedPackList>(content);
    auto late = AddModification("late", 9);
    auto hidden = AddModification("hidden", 1);
    // With this rule id the row cannot be activated, so the list's filter drops it.
    hidden->IsEnabledRuleId = "NotShow";
    auto early = AddModification("early", 2);
    auto first = AddModification("first", -1);
    list.ProcessQueryResult(ResultOf({late, hidden, early, first}));
    // The rows came in with orders 9, 1, 2 and -1. Without the filtered one they sort to -1, 2, 9.
    EXPECT_EQ(PackIds(list), (Packs{{"first", "early", "late"}}));

    engine::GameObject* jobsContent = nullptr;
    auto& jobs = MakePackList<UIQueryJobsListCreator>(jobsContent);
    auto job = AddModification("miner", 0, "Jobs");
    auto hiddenJob = AddModification("scribe", 0, "Jobs");
    hiddenJob->IsEnabledRuleId = "NotShow";
    jobs.ProcessQueryResult(ResultOf({late, job, hiddenJob}));
    // "late" can be activated but is of the default type Buildings, so the jobs list leaves it
    // out; "scribe" is a job but fails its rule.
    EXPECT_EQ(PackIds(jobs), (Packs{{"miner"}}));
}

TEST_F(PackTest, TrainPacksHoldOneCellEach) {
    engine::GameObject* content = nullptr;
    auto& list = MakePackList(content, TrainPackTemplate());
    list.ProcessQueryResult(ResultOfRows(MakeRows(3)));
    EXPECT_EQ(PackIds(list), (Packs{{"m0"}, {"m1"}, {"m2"}}));
    for (ModificatorsPackCtrl* pack : list.Packs()) {
        // The hint container is also a child of a train pack's root, so childCount() counts cells
        // and not every child object.
        EXPECT_EQ(pack->childCount(), 1);
        EXPECT_TRUE(pack->isFull());
    }
}

TEST_F(PackTest, WithAllDirectionsTheFirstPackOpensBelowItsCellsAndLaterOnesAbove) {
    engine::GameObject* content = nullptr;
    auto& list = MakePackList(content, nullptr, true);
    // Six rows give packs of four and two, which puts m0 in the first and m5 in the second.
    list.ProcessQueryResult(ResultOfRows(MakeRows(6)));
    auto packs = list.Packs();
    ASSERT_EQ(packs.size(), 2u);
    // A pack has two children, the grid and the hint container, so index 1 is below the cells and
    // index 0 above them.
    EXPECT_EQ(packs[0]->_hintContainer->GetGameObject().GetSiblingIndex(), 1) << "after the cells";
    EXPECT_EQ(packs[1]->_hintContainer->GetGameObject().GetSiblingIndex(), 0) << "before the cells";
    EXPECT_EQ(CellOf(list, "m0")->GetComponent<OpenHintCellButton>()->direction(), ModificatorsPackCtrl::Direction::Bottom);
    EXPECT_EQ(CellOf(list, "m5")->GetComponent<OpenHintCellButton>()->direction(), ModificatorsPackCtrl::Direction::Top);
}

class PackAnimationTest : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        list = &MakePackList(content);
        list->ProcessQueryResult(ResultOfRows(MakeRows(2)));
        pack = list->Packs()[0];
        hint = dynamic_cast<PlainHintPanel*>(pack->GetHint(*HintTemplate()));
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use hint without checking it.
        ASSERT_NE(hint, nullptr);
    }
    engine::GameObject* HintObject() const { return pack->HintObject(); }
    engine::GameObject* content = nullptr;
    UIQueryPairListCreator* list = nullptr;
    ModificatorsPackCtrl* pack = nullptr;
    PlainHintPanel* hint = nullptr;
};

TEST_F(PackAnimationTest, OpeningStartsAtTheEndOfTheFrameAndReservesTheHintsHeight) {
    EXPECT_FALSE(HintObject()->ActiveSelf()) << "a new hint starts hidden";
    EXPECT_EQ(engine::RectTransform::Of(*HintObject())->LocalScale().y, 0);
    int done = 0;
    std::vector<float> sizes;
    auto subscription = pack->CheckNewSize.Subscribe([&](float size) { sizes.push_back(size); });
    // The first argument chooses opening or closing, and the third asks for the animation. The
    // callback does not fire inside this call but with the frame that follows.
    pack->Play(true, false, true, [&] { ++done; });
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(HintObject()->ActiveSelf());
    // The tagged rows only: 120 + 80.
    ASSERT_FALSE(sizes.empty());
    // More than one size may be reported on the way, so the last one is what counts.
    EXPECT_EQ(sizes.back(), 200);
    Seconds(0.6f);
    EXPECT_NEAR(pack->_hintLayout->MinHeight(), 200, 0.5f);
    EXPECT_FALSE(pack->isClosed());
    // The handler writes to a local vector, so it is disconnected before that vector goes.
    subscription.Dispose();
}

TEST_F(PackAnimationTest, ClosingTakesItsStepsAndCallsBackOnce) {
    // Without the animation the hint is active as soon as Play returns, which gives the closing
    // below a fully open start.
    pack->Play(true, false, false, [] {});
    ASSERT_TRUE(HintObject()->ActiveSelf());
    int done = 0;
    pack->Play(false, false, true, [&] { ++done; });
    Seconds(0.1f);
    EXPECT_TRUE(HintObject()->ActiveSelf()) << "fade, offset and scale steps run for about 0.16 s";
    EXPECT_EQ(done, 0);
    // Six frames have passed, and these six bring the total to 0.2 s, just past the end of the
    // steps.
    Seconds(0.1f);
    EXPECT_FALSE(HintObject()->ActiveSelf());
    EXPECT_EQ(done, 1);
    // The callback reports the hidden hint, while the reserved space may take longer to shrink.
    // The extra second covers that and would also expose a second callback.
    Seconds(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(pack->isClosed()) << "the reserved row space shrinks away";
}

TEST_F(PackAnimationTest, AStoppedAnimationReleasesItsWaiterAndAMissingHintDoesToo) {
    int closed = 0, opened = 0;
    pack->Play(false, false, true, [&] { ++closed; });
    pack->Play(true, false, true, [&] { ++opened; });
    // No frame has run in between: the second Play releases the first one's waiter before it
    // returns.
    EXPECT_EQ(closed, 1) << "stopped by the newer Play";
    Seconds(0.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(opened, 1);

    pack->ResetHintObject();
    int problem = 0;
    // With no hint object there is nothing to animate, so the callback fires at once instead of
    // leaving its caller waiting.
    pack->Play(true, false, true, [&] { ++problem; });
    EXPECT_EQ(problem, 1);

    // A pack destroyed mid-animation releases its waiter too.
    ModificatorsPackCtrl* other = list->Packs()[0];
    // The hint was reset above, so the pack needs a new one. The list has one pack, so this is the
    // same object as pack, and neither pointer may be used after the destruction below.
    other->GetHint(*HintTemplate());
    int destroyed = 0;
    other->Play(false, false, true, [&] { ++destroyed; });
    engine::DestroyImmediate(&other->GetGameObject());
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PackAnimationTest, ABoostReplaysTheOpeningOnceWhenItStartsAndOnceWhenItEnds) {
    int calls = 0;
    // The callback stays with the opened hint and fires again with each replay, so the count goes
    // 1, 2, 2, 3 over the steps below.
    pack->Play(true, false, true, [&] { ++calls; });
    Seconds(0.2f);
    ASSERT_EQ(calls, 1);
    hint->boostActive = true;
    Seconds(0.2f);
    EXPECT_EQ(calls, 2);
    Seconds(0.2f);
    // Unchanged while the boost stays on: a replay follows the change of boostActive, not its
    // value.
    EXPECT_EQ(calls, 2);
    hint->boostActive = false;
    Seconds(0.2f);
    EXPECT_EQ(calls, 3);
}

}  // namespace
