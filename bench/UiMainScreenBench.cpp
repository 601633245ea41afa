// The main screen as the game builds it (shipped templates and kingdom data)
// on the 1080 x 1920 software surface: one frame (update, layout, draw) and
// one window switch (hide, show, the announcement, the first layout after it),
// both between windows already made and with the window made from its template.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Screen.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Model.h"
#include "framework/signals/InstallSignals.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/popups/PopupsController.h"
#include "ui/root/MainScreen.h"
#include "ui/topbar/TopBar.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace {

std::string Shipped(const std::string& name) {
    std::ifstream file(std::string(BRAMBLEHOLT_SOURCE_DIR) + "/assets/StreamingAssets/Keepers/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct MainScreen {
    MainScreen() {
        engine::SceneManager::ResetForTests();
        engine::Screen::Reset();
        engine::Time::SetCurrent(&clock);
        std::string error;
        Model::ReadKeepers(Shipped("keepers.json"), "keepers.json", error);
        GameResourcesKeeper::Instance().LoadInventoryFromJson(Shipped("GameResourcesKeeper.json"));
        container.Bind<engine::di::SignalBus>().AsSingle();
        container.Start();
        Signals::InstallSignals(container.Resolve<engine::di::SignalBus>());
        root = BuildMainScreen();
        root->InjectAll(container);
        root->GetComponentInChildren<PopupsController>(true)->Initialize(container);
        host = root->GetComponentInChildren<ModificationPanelBehaviour>(true);
        // A fresh kingdom: the quest, buildings and store tabs, ten diamonds.
        for (const char* tab : {"!Quests_tab", "!Buildings_tab", "!Store_tab"}) {
            InventoryBridge::Instance().AddToInventory(tab, 1);
        }
        InventoryBridge::Instance().AddToInventory("diamond", 10);
        auto* panel = root->GetComponentInChildren<NavigationPanel>(true);
        panel->UpdateActiveTabs();
        root->GetComponentInChildren<TopBar>(true)->Init();
        panel->MoveToQuestWindow();
        target = engine::SoftwareTarget::Create(1080, 1920);
        renderer = std::make_unique<engine::UiRenderer>(target->Renderer());
        for (int i = 0; i < 5; ++i) Frame();
    }
    ~MainScreen() {
        renderer.reset();
        target.reset();
        loop.Shutdown();
        engine::SceneManager::ResetForTests();
        engine::Time::SetCurrent(nullptr);
    }
    void Frame() {
        loop.RunFrame();
        renderer->RenderFrame();
    }
    engine::RectTransform& Rect() { return *engine::RectTransform::Of(*root); }

    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::di::Container container;
    engine::GameObject* root = nullptr;
    ModificationPanelBehaviour* host = nullptr;
    std::unique_ptr<engine::SoftwareTarget> target;
    std::unique_ptr<engine::UiRenderer> renderer;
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
