// The main screen as the game builds it (shipped templates and kingdom data)
// on the 1080 x 1920 software surface: one frame (update, layout, draw) and
// one window switch (hide, show, the announcement, the first layout after it),
// both between windows already made and with the window made from its template.

#include <benchmark/benchmark.h>

#include "bench/BenchMainScreen.h"
#include "engine/ui/LayoutRebuilder.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace {

// A fresh kingdom with ten diamonds, on its quests.
struct MainScreen : bench::BenchMainScreen {
    MainScreen() : BenchMainScreen({{"diamond", 10}}, [](BenchMainScreen& screen) { screen.tabs->MoveToQuestWindow(); }) {}
};

void BM_MainScreenFrame(benchmark::State& state) {
    MainScreen screen;
    for (auto _ : state) {
        engine::LayoutRebuilder::MarkLayoutForRebuild(screen.Rect());
        screen.Frame();
    }
    state.counters["drawn"] = screen.renderer->LastFrame().Items;
}
BENCHMARK(BM_MainScreenFrame)->Unit(benchmark::kMillisecond);

// The parts of that frame: update with layout, and the draw alone.
void BM_MainScreenUpdateAndLayout(benchmark::State& state) {
    MainScreen screen;
    for (auto _ : state) {
        engine::LayoutRebuilder::MarkLayoutForRebuild(screen.Rect());
        screen.loop.RunFrame();
    }
}
BENCHMARK(BM_MainScreenUpdateAndLayout)->Unit(benchmark::kMillisecond);

void BM_MainScreenDraw(benchmark::State& state) {
    MainScreen screen;
    for (auto _ : state) screen.renderer->RenderFrame();
}
BENCHMARK(BM_MainScreenDraw)->Unit(benchmark::kMillisecond);

void BM_WindowSwitch(benchmark::State& state) {
    MainScreen screen;
    screen.host->ShowWindow("BuildingsWindow");
    bool toQuests = true;
    for (auto _ : state) {
        screen.host->ShowWindow(toQuests ? "QuestsWindow" : "BuildingsWindow");
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(screen.Rect());
        toQuests = !toQuests;
    }
}
BENCHMARK(BM_WindowSwitch)->Unit(benchmark::kMillisecond);

// The first switch to a window: it is made from its template then.
void BM_FirstWindowSwitch(benchmark::State& state) {
    MainScreen screen;
    for (auto _ : state) {
        screen.host->ShowWindow("MarketWindow");
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(screen.Rect());
        state.PauseTiming();
        screen.host->ShowWindow("QuestsWindow");
        engine::DestroyImmediate(screen.host->GetGameObject().FindChild("MarketWindow"));
        screen.host->FillWindows();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstWindowSwitch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
