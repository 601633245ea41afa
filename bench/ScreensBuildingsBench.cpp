// The buildings window on the main screen as the game builds it (shipped
// templates and kingdom data, 40 buildings) on the 1080 x 1920 software
// surface, with the first cell's panel open: one frame (update, layout,
// draw), and one purchase from the panel with the list refreshes it causes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/BenchBuildingsScreen.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/ui/LayoutRebuilder.h"
#include "screens/ScreenClasses.h"
#include "screens/buildings/BuildingSetter.h"
#include "screens/panel/HintPanelController.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace {

// The shipped buildings and copies of the house, 40 in all.
struct BuildingsScreen : bench::BuildingsScreen {
    BuildingsScreen() : bench::BuildingsScreen(40) {}
};

// A frame in which nothing on screen changed: nothing is drawn again.
void BM_BuildingsWindowFrame(benchmark::State& state) {
    BuildingsScreen screen;
    if (!screen.hint) state.SkipWithError("the panel did not open");
    for (auto _ : state) {
        engine::LayoutRebuilder::MarkLayoutForRebuild(screen.Rect());
        screen.TimedFrame();
    }
    screen.ReportShares(state);
    state.counters["cells"] = static_cast<double>(screen.cells);
    state.counters["drawn"] = screen.renderer->LastFrame().Items;
}
BENCHMARK(BM_BuildingsWindowFrame)->Unit(benchmark::kMillisecond);

// A second of a running kingdom: production adds wood (the panel's cost line) and a diamond
// (the top bar) every frame, and only those parts are drawn again. Each change of the stock
// now adds cells to the list (nodes_after), so the frames of a longer run grow slower.
void BM_BuildingsWindowLiveFrame(benchmark::State& state) {
    BuildingsScreen screen;
    if (!screen.hint) state.SkipWithError("the panel did not open");
    double redrawn = 0;
    const double nodesBefore = static_cast<double>(screen.root->GetComponentsInChildren<engine::RectTransform>(true).size());
    for (auto _ : state) {
        InventoryBridge::Instance().AddToInventory("wood", 1);
        InventoryBridge::Instance().AddToInventory("diamond", 1);
        engine::LayoutRebuilder::MarkLayoutForRebuild(screen.Rect());
        screen.TimedFrame();
        redrawn += static_cast<double>(screen.renderer->LastFrame().RedrawnPixels);
    }
    screen.ReportShares(state);
    state.counters["nodes_before"] = nodesBefore;
    state.counters["nodes_after"] = static_cast<double>(screen.root->GetComponentsInChildren<engine::RectTransform>(true).size());
    state.counters["redrawn_share"] = redrawn / std::max<double>(1, state.iterations()) / (1080.0 * 1920.0);
}
BENCHMARK(BM_BuildingsWindowLiveFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

// The same frame drawn whole, as when everything on screen moves (a scrolled list, a new window).
void BM_BuildingsWindowFullRedraw(benchmark::State& state) {
    BuildingsScreen screen;
    if (!screen.hint) state.SkipWithError("the panel did not open");
    screen.renderer->SetPartialRedraw(false);
    for (auto _ : state) {
        engine::LayoutRebuilder::MarkLayoutForRebuild(screen.Rect());
        screen.TimedFrame();
    }
    screen.ReportShares(state);
}
BENCHMARK(BM_BuildingsWindowFullRedraw)->Unit(benchmark::kMillisecond);

// The whole redraw on the calling thread alone: what it costs where no other core is free.
void BM_BuildingsWindowFullRedrawOneThread(benchmark::State& state) {
    BuildingsScreen screen;
    if (!screen.hint) state.SkipWithError("the panel did not open");
    screen.renderer->SetPartialRedraw(false);
    screen.renderer->SetDrawThreads(1);
    for (auto _ : state) {
        engine::LayoutRebuilder::MarkLayoutForRebuild(screen.Rect());
        screen.TimedFrame();
    }
    screen.ReportShares(state);
    state.counters["sdl_calls"] = screen.renderer->LastFrame().SdlCalls;
    state.counters["direct_runs"] = screen.renderer->LastFrame().DirectRuns;
}
BENCHMARK(BM_BuildingsWindowFullRedrawOneThread)->Unit(benchmark::kMillisecond);

// The buy, the panel's refill, and the frame in which the list refreshes its cells.
void BM_PurchaseFromPanel(benchmark::State& state) {
    BuildingsScreen screen;
    if (!screen.hint) state.SkipWithError("the panel did not open");
    for (auto _ : state) {
        screen.hint->OnBuy();
        screen.loop.RunFrame();
    }
}
BENCHMARK(BM_PurchaseFromPanel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
