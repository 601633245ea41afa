/*
 * Checks when a presenter runs its query, how its results reach the processors, and how a list
 * keeps its cells in step with those results. In the presenter tests a recording component takes
 * the place of a list and notes the frame of each delivery, so timing can be compared as plain
 * numbers. The list tests mostly skip the presenter and hand results straight to the list, then
 * look at the child objects and at the list's cache. The last tests cover the badge a cell shows
 * the first time, whose memory is split between preferences and inventory.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/ComponentClasses.h"
#include "engine/rx/Unit.h"
#include "tests/ui/lists/ListFixture.h"
#include "ui/lists/UIPresenter.h"

using namespace lists_test;

REGISTER_TEMPLATE_COMPONENT(CountCell);

namespace {

// Records every result delivered to it, and may throw.
class RecordingProcessor : public engine::Component, public IQueryResultProcessor {
public:
    // The delivery is recorded before the throw, so a recorder that throws still counts what it
    // received. Frame is -1 when no counter is attached.
    void ProcessQueryResult(const UIQueryResult& result, UIPresenter* initiator) override {
        deliveries.push_back({&result, initiator, frame ? *frame : -1});
        if (throws) throw std::runtime_error("processor broke");
    }
    struct Delivery {
        // The address is kept, not a copy, so two recorders can be compared to see whether they
        // were given the same result object.
        const UIQueryResult* Result;
        UIPresenter* Initiator;
        int Frame;
    };
    std::vector<Delivery> deliveries;
    // Points at the fixture's counter, so each delivery reads the frame number current at that
    // moment.
    const int* frame = nullptr;
    bool throws = false;
};

class PresenterTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        // The two resources differ on purpose: adding house counts as a purchase, while adding
        // wood, a raw resource, does not.
        AddResource("wood");
        AddResource("house", false);
    }
    // A presenter with a recorder on an inactive object; activate it to start.
    UIPresenter& MakePresenter(ProcessQueryMoment moment, std::vector<ProcessQueryMoment> more = {}) {
        engine::GameObject& go = engine::GameObject::Create("Presenter");
        // While the object is inactive the presenter does not start, which leaves time to set its
        // moments and lets a test add further processors before the presenter looks for them.
        go.SetActive(false);
        // The member follows the newest presenter. A test that makes two has to save the first
        // recorder before the second call.
        recorder = &go.AddComponent<RecordingProcessor>();
        recorder->frame = &frame;
        UIPresenter& presenter = go.AddComponent<UIPresenter>();
        presenter.Moment = moment;
        presenter.Moments = std::move(more);
        return presenter;
    }
    void Frame() {
        // Counted up before the loop runs, so deliveries made during the first frame are labelled
        // 1, and those made before it 0.
        ++frame;
        loop.RunFrame();
    }
    std::vector<int> DeliveryFrames() const {
        std::vector<int> frames;
        for (const auto& d : recorder->deliveries) frames.push_back(d.Frame);
        return frames;
    }
    RecordingProcessor* recorder = nullptr;
    int frame = 0;
};

TEST_F(PresenterTest, AtUpdateQueriesEveryFourthFrameAndWhenTheInventoryIsReplacedEvenWhileDisabled) {
    UIPresenter& presenter = MakePresenter(ProcessQueryMoment::AtUpdate);
    presenter.GetGameObject().SetActive(true);
    EXPECT_TRUE(recorder->deliveries.empty()) << "AtUpdate does not query on activation";
    // Twelve frames give three queries, at 4, 8 and 12; the activation itself adds none.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(DeliveryFrames(), (std::vector<int>{4, 8, 12}));

    // The counter is not reset by a disable and enable.
    presenter.GetGameObject().SetActive(false);
    recorder->deliveries.clear();
    // Raised while the object is inactive, so this subscription has to outlive a disable, unlike
    // the purchase events checked further down.
    InventoryBridge::Instance().OnChangeAll.OnNext(engine::Unit{});
    EXPECT_EQ(recorder->deliveries.size(), 1u) << "a legacy reset refreshes a hidden list";
    presenter.GetGameObject().SetActive(true);
    recorder->deliveries.clear();
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(DeliveryFrames(), (std::vector<int>{16}));
}

// Each case gives the deliveries expected on the first activation and on a later one. AtStart with
// OnEnable gives 2 and then 1: start and enable each query the first time, and just the enable
// afterwards. AtBought and AtInventoryUpdated also query once at the start, so a list is filled
// before the first event.
TEST_F(PresenterTest, StartAndEnableMoments) {
    struct Case {
        const char* name;
        ProcessQueryMoment moment;
        std::vector<ProcessQueryMoment> more;
        std::size_t onFirstEnable, onSecondEnable;
    };
    const std::vector<Case> cases = {
        {"AtStart", ProcessQueryMoment::AtStart, {}, 1, 0},
        {"AtStart + OnEnable", ProcessQueryMoment::AtStart, {ProcessQueryMoment::OnEnable}, 2, 1},
        {"AtBought", ProcessQueryMoment::AtBought, {}, 1, 0},
        {"AtInventoryUpdated", ProcessQueryMoment::AtInventoryUpdated, {}, 1, 0},
        {"AtModificationSelected", ProcessQueryMoment::AtModificationSelected, {}, 0, 0},
        // AtStart in the list counts for nothing.
        {"AtUpdate + AtStart", ProcessQueryMoment::AtUpdate, {ProcessQueryMoment::AtStart}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIPresenter& presenter = MakePresenter(c.moment, c.more);
        presenter.GetGameObject().SetActive(true);
        EXPECT_EQ(recorder->deliveries.size(), c.onFirstEnable);
        recorder->deliveries.clear();
        // The record is cleared before this frame, so a query left over from activation would show
        // up in the second count. One frame also stays short of the fourth, at which AtUpdate
        // would query.
        Frame();
        presenter.GetGameObject().SetActive(false);
        presenter.GetGameObject().SetActive(true);
        EXPECT_EQ(recorder->deliveries.size(), c.onSecondEnable);
        // Ends this case's presenter so that it cannot react during the next one. The recorder
        // goes with it, and the member is stale until MakePresenter sets it again.
        engine::DestroyImmediate(&presenter.GetGameObject());
    }
}

TEST_F(PresenterTest, EventsRunTheQueryOnceAFrameAndADroppedOneRunsAtTheNextFrame) {
    UIPresenter& presenter = MakePresenter(ProcessQueryMoment::AtBought);
    presenter.GetGameObject().SetActive(true);
    // Activation has already queried, so a frame must pass before the first purchase can run its
    // query at once.
    Frame();
    recorder->deliveries.clear();

    // The first purchase queries immediately. The second falls in the same frame, so it just marks
    // the presenter dirty, and the next frame settles it: 1 delivery, then 2.
    InventoryKeeper::Instance().Add("house", 1);
    InventoryKeeper::Instance().Add("house", 1);
    EXPECT_EQ(recorder->deliveries.size(), 1u) << "the second event of the frame waits";
    EXPECT_TRUE(presenter.IsDirty());
    Frame();
    EXPECT_EQ(recorder->deliveries.size(), 2u) << "and runs at the next per-frame call";
    EXPECT_FALSE(presenter.IsDirty());
    Frame();
    EXPECT_EQ(recorder->deliveries.size(), 2u) << "nothing more without events";

    // Raw resources raise only the added event: not a purchase.
    InventoryKeeper::Instance().Add("wood", 1);
    Frame();
    EXPECT_EQ(recorder->deliveries.size(), 2u);
    // A disabled presenter hears nothing.
    presenter.GetGameObject().SetActive(false);
    InventoryKeeper::Instance().Add("house", 1);
    EXPECT_EQ(recorder->deliveries.size(), 2u);
}

TEST_F(PresenterTest, SelectionChangesRunTheQuery) {
    UIPresenter& presenter = MakePresenter(ProcessQueryMoment::AtModificationSelected);
    presenter.GetGameObject().SetActive(true);
    auto house = AddModification("house");
    SelectedModificationHolder::Select(house);
    EXPECT_EQ(SelectedModificationHolder::Modification(), house);
    EXPECT_EQ(recorder->deliveries.size(), 1u);
    // Without a new frame the reset would fall under the once-a-frame limit, and its delivery
    // would not be there yet.
    Frame();
    SelectedModificationHolder::Reset();
    EXPECT_EQ(recorder->deliveries.size(), 2u);
    EXPECT_EQ(SelectedModificationHolder::Modification(), nullptr);
    EXPECT_EQ(SelectedModificationHolder::GetResults(), nullptr);
}

TEST_F(PresenterTest, EqualQueriesShareOneResultEachDeliveredByItsOwnPresenterAndAThrowingProcessorStopsNoOther) {
    // Neither presenter's query is changed from its default, so the two are equal and can share a
    // result.
    UIPresenter& first = MakePresenter(ProcessQueryMoment::AtStart);
    RecordingProcessor* firstRecorder = recorder;
    firstRecorder->throws = true;
    // A second processor on the same object still hears the result.
    RecordingProcessor& second = first.GetGameObject().AddComponent<RecordingProcessor>();
    UIPresenter& other = MakePresenter(ProcessQueryMoment::AtStart);
    first.GetGameObject().SetActive(true);
    other.GetGameObject().SetActive(true);

    ASSERT_EQ(firstRecorder->deliveries.size(), 1u);
    ASSERT_EQ(second.deliveries.size(), 1u);
    ASSERT_EQ(recorder->deliveries.size(), 1u);
    EXPECT_TRUE(Logged("processor broke"));
    EXPECT_EQ(firstRecorder->deliveries[0].Initiator, &first);
    EXPECT_EQ(recorder->deliveries[0].Initiator, &other);
    // Compares addresses: both recorders were handed the same object, though each delivery names
    // its own initiator.
    EXPECT_EQ(firstRecorder->deliveries[0].Result, recorder->deliveries[0].Result) << "one cached result";
    EXPECT_EQ(recorder->deliveries[0].Result->Items.size(), 2u);
}

// The list half: cells kept in step with results.
class ListSyncTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        a = AddModification("a");
        b = AddModification("b");
        c = AddModification("c");
        d = AddModification("d");
    }
    std::shared_ptr<Modification> a, b, c, d;
};

TEST_F(ListSyncTest, CellsAreRefreshedInPlaceNewOnesAppendAndGoneOnesGoAtTheEndOfTheFrame) {
    engine::GameObject* content = nullptr;
    UIQueryListCreator& list = MakeList(content);
    list.ProcessQueryResult(ResultOf({a, b, c}));
    ASSERT_EQ(Ids(*content), (std::vector<std::string>{"a", "b", "c"}));
    std::vector<CountCell*> before = Cells(*content);
    // A mark on the cell itself. It survives the next result if the cell is updated in place and
    // would be lost if the cell were built again.
    before[0]->state = "kept";

    // c goes, d is new, the order of the result does not reorder the cells.
    list.ProcessQueryResult(ResultOf({d, b, a}));
    // From a, b, c and the result d, b, a: a and b keep their places, c drops out and d is
    // appended.
    EXPECT_EQ(Ids(*content), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_TRUE(before[2]->GetGameObject().IsDestroyPending()) << "destroyed at the end of the frame";
    // The dropped cell has already let go of its item, although its object lives on until the
    // frame ends.
    EXPECT_EQ(before[2]->GetCellObject(), nullptr);
    std::vector<CountCell*> after = Cells(*content);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[0]->state, "kept");
    // One update for each of the two results.
    EXPECT_EQ(after[0]->updates, 2);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(list.CacheChildSetters()->size(), 3u);
    Frames(1);
    EXPECT_EQ(content->ChildCount(), 3);
}

TEST_F(ListSyncTest, RejectedResultsLeaveTheCellsAsTheyAre) {
    engine::GameObject* content = nullptr;
    UIQueryListCreator& list = MakeList(content);
    list.ProcessQueryResult(ResultOf({a, b}));

    UIQuery query;
    query.KeeperName = "NoSuchKeeper";
    // Uses the model to produce a genuine failed result, with an error text and no items. Had the
    // list treated it as an empty result, a and b would have been removed.
    Model::Instance().ProcUiQuery(query, nullptr, [&](const std::shared_ptr<const UIQueryResult>& result, UIPresenter*) {
        EXPECT_EQ(result->Error, "Can't find keeper with name NoSuchKeeper");
        EXPECT_TRUE(result->Items.empty());
        list.ProcessQueryResult(*result);
    });
    EXPECT_EQ(Ids(*content), (std::vector<std::string>{"a", "b"}));
    // The return value is the number of items taken: 3 here, and 0 for the failed result below
    // even though it carries d.
    EXPECT_EQ(list.ProcessQueryResultSendItemsCount(ResultOf({a, b, c}), false), 3);
    UIQueryResult failed = ResultOf({d});
    failed.Error = "broken";
    EXPECT_EQ(list.ProcessQueryResultSendItemsCount(failed, false), 0);
    EXPECT_EQ(Ids(*content), (std::vector<std::string>{"a", "b", "c"}));
}

// A cell that forgets its item.
class ForgetfulCell : public CountCell {
public:
    // Returns null even after UpdateData, so a list has no way to match this cell to an item.
    std::shared_ptr<KeeperItem> GetResultObject() override { return nullptr; }
};

TEST_F(ListSyncTest, CellsPlacedByHandAreAdoptedAndOneThatShowsNothingIsReplaced) {
    engine::GameObject* content = nullptr;
    UIQueryListCreator& list = MakeList(content);
    engine::GameObject& placed = engine::GameObject::Create("Placed", content);
    placed.AddComponent<engine::RectTransform>();
    CountCell& adopted = placed.AddComponent<CountCell>();
    // Counts as the first update; the list's own refresh makes it 2.
    adopted.UpdateData(a);
    engine::GameObject& lost = engine::GameObject::Create("Lost", content);
    lost.AddComponent<engine::RectTransform>();
    lost.AddComponent<ForgetfulCell>().UpdateData(b);
    // A nested list keeps its cells to itself.
    engine::GameObject& nested = engine::GameObject::Create("Nested", content);
    // Makes Nested a list in its own right. The outer search must stop there, or the inner cell
    // for c, which is absent from the result, would be destroyed.
    nested.AddComponent<UIQueryListCreator>();
    engine::GameObject& inner = engine::GameObject::Create("Inner", &nested);
    inner.AddComponent<CountCell>().UpdateData(c);

    list.ProcessQueryResult(ResultOf({a, b}));
    EXPECT_EQ(adopted.updates, 2) << "the hand-placed cell is refreshed";
    EXPECT_TRUE(lost.IsDestroyPending());
    EXPECT_FALSE(inner.IsDestroyPending());
    // One entry for the adopted cell and one for the new cell that takes the place of Lost.
    ASSERT_EQ(list.CacheChildSetters()->size(), 2u);
    EXPECT_EQ(list.CacheChildSetters()->back()->GetResultObject(), b) << "a fresh cell for b";
}

// A row that can be greyed out.
class DimmableCell : public CountCell, public IDeactivatableObjectSetter {
public:
    // Reached through the IDeactivatableObjectSetter interface, which a list can look for on its
    // cells; it sets a flag the test can read.
    void SetActive(bool active) override { this->active = active; }
    bool active = true;
};

TEST_F(ListSyncTest, SetListActiveBeforeAnyResultReachesThePlacedRows) {
    engine::GameObject* content = nullptr;
    UIQueryListCreator& list = MakeList(content);
    engine::GameObject& placed = engine::GameObject::Create("Placed", content);
    DimmableCell& row = placed.AddComponent<DimmableCell>();
    // The cache is built on demand, so it is still null here. SetListActive has to collect the
    // placed rows itself before it can grey them.
    EXPECT_EQ(list.CacheChildSetters(), nullptr);
    list.SetListActive(false);
    EXPECT_FALSE(row.active);
    ASSERT_NE(list.CacheChildSetters(), nullptr);
}

TEST_F(ListSyncTest, ACellDestroyedByItsScreenLeavesTheList) {
    engine::GameObject* content = nullptr;
    UIQueryListCreator& list = MakeList(content);
    list.ProcessQueryResult(ResultOf({a, b}));
    // The cell vanishes without the list being asked. The next result must not use the old
    // pointer: b stays where it is and a comes back as a new cell at the end.
    engine::DestroyImmediate(&Cells(*content)[0]->GetGameObject());
    list.ProcessQueryResult(ResultOf({a, b}));
    EXPECT_EQ(Ids(*content), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ListSyncTest, PresenterDrivenListShowsEveryPurchaseOfAFrameAfterTheNextFrame) {
    AddResource("a", false);
    engine::GameObject* content = nullptr;
    UIQueryListCreator& list = MakeList(content);
    UIPresenter& presenter = list.GetGameObject().AddComponent<UIPresenter>();
    presenter.Moment = ProcessQueryMoment::AtBought;
    presenter.Query.KeeperName = "ModificationsKeeper";
    presenter.Query.Value = "a";
    presenter.Query.ConditionMode = RuleConditionMode::Equals;
    // The presenter found its processors when it woke; this one was added first.
    list.GetGameObject().SetActive(false);
    list.GetGameObject().SetActive(true);
    Frames(1);
    ASSERT_EQ(Ids(*content), (std::vector<std::string>{"a"}));

    InventoryKeeper::Instance().Add("a", 1);
    InventoryKeeper::Instance().Add("a", 1);
    // The first purchase refreshed the cell at once, so it shows 1. The second was held back by
    // the once-a-frame limit and appears after the next frame.
    EXPECT_EQ(Cells(*content)[0]->shownCount, 1);
    Frames(1);
    EXPECT_EQ(Cells(*content)[0]->shownCount, 2);
}

class BadgeTest : public ListTest {};

TEST_F(BadgeTest, TheFirstTimeBadgeShowsOncePerRowAndMarksItsProbeItem) {
    struct Case {
        const char* id;
        std::vector<const char*> zeroItems;
        const char* probe;
    };
    const std::vector<Case> cases = {
        {"library", {"!library"}, "!library"},
        {"!Heirloom_tab", {"!Heirloom_tab", "Heirloom_tab"}, "Heirloom_tab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        AddResource(c.id);
        for (const char* zero : c.zeroItems) AddResource(zero);
        auto row = AddModification(c.id);
        engine::GameObject& cellObject = engine::GameObject::Create("Cell");
        engine::GameObject& badge = engine::GameObject::Create("Badge", &cellObject);
        badge.SetActive(false);
        CountCell& cell = cellObject.AddComponent<CountCell>();
        cell.firstTimeAnim = &badge;
        cell.UpdateData(row);

        cell.FirstTimeShow(true);
        EXPECT_TRUE(badge.ActiveSelf());
        // The preference is stored under the row's own id, whichever items were added.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.id), 1);
        for (const char* zero : c.zeroItems) {
            // Showing the badge put these items into the inventory with a count of 0, so they
            // exist without counting as owned.
            auto item = InventoryKeeper::Instance().GetById(zero);
            ASSERT_TRUE(item) << zero;
            EXPECT_EQ(item->Count, 0);
        }
        cell.FirstTimeShow(false);
        EXPECT_FALSE(badge.ActiveSelf());
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.id), 1) << "hiding never clears the preference";
        cell.FirstTimeShow(true);
        EXPECT_FALSE(badge.ActiveSelf()) << "once only";

        // The probe item alone stops it too.
        engine::PlayerPrefs::DeleteKey(c.id);
        ASSERT_TRUE(InventoryKeeper::Instance().GetById(c.probe));
        cell.FirstTimeShow(true);
        EXPECT_FALSE(badge.ActiveSelf());
    }
}

TEST_F(BadgeTest, NoBadgeObjectOrNoModificationDoesNothing) {
    // The resource is registered, so the item's absence at the end means that none was added and
    // not that the id was unknown.
    AddResource("!mill");
    auto row = AddModification("mill");
    engine::GameObject& cellObject = engine::GameObject::Create("Cell");
    CountCell& cell = cellObject.AddComponent<CountCell>();
    cell.UpdateData(row);
    // With no badge object the call leaves neither a preference nor an inventory item behind, so a
    // badge could still be shown for this row later.
    cell.FirstTimeShow(true);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("mill"));
    EXPECT_FALSE(InventoryKeeper::Instance().GetById("!mill"));
}

}  // namespace
