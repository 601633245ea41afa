// Layout of a 1,000-node UI tree: a full rebuild after a change (rebuilds per
// second), a frame with nothing to rebuild, and the per-frame walks that use
// the laid-out tree (draw-list collection, a raycast).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiDrawList.h"

namespace {

using namespace engine;

// The parent's game object owns the place in the tree; the returned reference is borrowed and
// lasts only as long as the scene keeps the node.
RectTransform& Node(RectTransform& parent, const char* name) {
    auto& go = GameObject::Create(name, &parent.GetGameObject());
    return go.AddComponent<RectTransform>();
}

// Canvas, a list column of 100 rows of 8 icons each, and a 97-cell grid: 1,000 nodes.
struct Tree {
    // The scene, frame events and screen are reset before the first node is created, so no state
    // from an earlier benchmark adds to this tree. The nodes add up as 1 canvas + 1 column + 100
    // rows + 800 icons + 1 grid + 97 cells = 1,000.
    Tree() {
        SceneManager::ResetForTests();
        FrameEvents::Clear();
        Screen::Reset();
        Time::SetCurrent(&clock);
        auto& canvasGo = GameObject::Create("Canvas");
        root = &canvasGo.AddComponent<RectTransform>();
        canvasGo.AddComponent<Canvas>();

        column = &Node(*root, "Column");
        column->SetAnchorMin({0, 1});
        column->SetAnchorMax({1, 1});
        column->SetPivot({0.5f, 1});
        list = &column->GetGameObject().AddComponent<VerticalLayoutGroup>();
        list->SetSpacing(4);
        list->SetChildForceExpandHeight(false);
        column->GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        for (int r = 0; r < 100; ++r) {
            RectTransform& row = Node(*column, "Row");
            auto& rowGroup = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
            rowGroup.SetPadding({8, 8, 4, 4});
            rowGroup.SetSpacing(6);
            row.GetGameObject().AddComponent<LayoutElement>().SetPreferredHeight(120);
            for (int i = 0; i < 8; ++i) {
                RectTransform& icon = Node(row, "Icon");
                icon.GetGameObject().AddComponent<Image>();
                auto& e = icon.GetGameObject().AddComponent<LayoutElement>();
                e.SetPreferredWidth(100);
                e.SetFlexibleWidth(i == 0 ? 1.0f : -1.0f);
            }
        }
        RectTransform& gridRect = Node(*root, "Grid");
        gridRect.SetSizeDelta({1000, 1000});
        auto& grid = gridRect.GetGameObject().AddComponent<GridLayoutGroup>();
        grid.SetCellSize({90, 90});
        grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        // With 10 columns, 97 cells make nine full rows and a last row of 7.
        grid.SetConstraintCount(10);
        for (int i = 0; i < 97; ++i) Node(gridRect, "Cell").GetGameObject().AddComponent<Image>();
        // The first layout is paid for here, outside any timed loop, so each benchmark starts from
        // a laid-out tree.
        Canvas::ForceUpdateCanvases();
    }
    ~Tree() {
        SceneManager::ResetForTests();
        FrameEvents::Clear();
        // Time was given the address of the clock member, so it must let go before that member is
        // destroyed, which happens right after this body.
        Time::SetCurrent(nullptr);
    }

    // Time refers to this member by address, so a Tree must stay where it was built while the
    // clock is in use.
    ManualClock clock;
    RectTransform* root = nullptr;
    RectTransform* column = nullptr;
    VerticalLayoutGroup* list = nullptr;
};

// Counts the object itself plus all its descendants, so a leaf gives 1.
int CountNodes(GameObject& go) {
    int n = 1;
    for (int i = 0; i < go.ChildCount(); ++i) n += CountNodes(*go.GetChild(i));
    return n;
}

void BM_UiLayoutRebuild(benchmark::State& state) {
    Tree tree;
    state.counters["nodes"] = CountNodes(tree.root->GetGameObject());
    // Starts at the spacing the tree was built with, so the first pass already changes it to 5.
    float spacing = 4;
    for (auto _ : state) {
        // Flipping between two values makes every pass a real change. One unit more spacing widens
        // the 99 gaps between the 100 rows, so the rows' total height grows by 99.
        spacing = spacing == 4 ? 5 : 4;
        tree.list->SetSpacing(spacing);
        Canvas::ForceUpdateCanvases();
        benchmark::DoNotOptimize(tree.column->Size().y);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiLayoutRebuild)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutNothingDirty(benchmark::State& state) {
    Tree tree;
    // Nothing is changed between calls, so this times the check for pending work rather than a
    // layout.
    for (auto _ : state) Canvas::ForceUpdateCanvases();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiLayoutNothingDirty)->Unit(benchmark::kMicrosecond);

void BM_UiDrawListCollect(benchmark::State& state) {
    Tree tree;
    std::vector<UiDrawItem> items;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later passes time the collection and not
        // repeated growth of the buffer.
        items.clear();
        UiDrawList::Collect(items);
        benchmark::DoNotOptimize(items.data());
    }
    // Read after the loop, so it holds the size of the last pass only, not a sum over all passes.
    state.counters["items"] = double(items.size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiDrawListCollect)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
    Tree tree;
    // Declared after the tree, so it is destroyed before the nodes it casts against.
    EventSystem events;
    for (auto _ : state) benchmark::DoNotOptimize(events.Raycast({540, 1700}).IsValid());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
