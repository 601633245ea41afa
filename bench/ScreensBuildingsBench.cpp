// The buildings window on the main screen as the game builds it (shipped
// templates and kingdom data, 40 buildings) on the 1080 x 1920 software
// surface, with the first cell's panel open: one frame (update, layout,
// draw), and one purchase from the panel with the list refreshes it causes.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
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
#include "screens/ScreenClasses.h"
#include "screens/buildings/BuildingSetter.h"
#include "screens/panel/HintPanelController.h"
#include "ui/hints/OpenHintCellButton.h"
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

struct BuildingsScreen {
    BuildingsScreen() {
        KeepScreenClassesLinked();
        engine::SceneManager::ResetForTests();
        engine::Screen::Reset();
        engine::Time::SetCurrent(&clock);
        std::string error;
        Model::ReadKeepers(Shipped("keepers.json"), "keepers.json", error);
        GameResourcesKeeper::Instance().LoadInventoryFromJson(Shipped("GameResourcesKeeper.json"));
        // Forty buildings: the shipped ones and copies of the house.
        auto house = ModificationsKeeper::Instance().GetById("house");
        int buildings = 0;
        for (const auto& row : ModificationsKeeper::Instance().GetAllItems())
            if (row->ModificationType == "Building") ++buildings;
        for (int i = buildings; i < 40; ++i) {
            std::shared_ptr<Modification> copy(static_cast<Modification*>(house->Clone().release()));
            copy->Id = "bench_house_" + std::to_string(i);
            copy->SortOrder = 100.0f + i;
            ModificationsKeeper::Instance().Add(copy);
        }
        container.Bind<engine::di::SignalBus>().AsSingle();
        container.Start();
        Signals::InstallSignals(container.Resolve<engine::di::SignalBus>());
        root = BuildMainScreen();
        root->InjectAll(container);
        root->GetComponentInChildren<PopupsController>(true)->Initialize(container);
        host = root->GetComponentInChildren<ModificationPanelBehaviour>(true);
        for (const char* tab : {"!Quests_tab", "!Buildings_tab", "!Store_tab"}) InventoryBridge::Instance().AddToInventory(tab, 1);
        // Enough for every purchase the benchmark makes.
        InventoryBridge::Instance().AddToInventory("wood", 1e30f);
        auto* panel = root->GetComponentInChildren<NavigationPanel>(true);
        panel->UpdateActiveTabs();
        root->GetComponentInChildren<TopBar>(true)->Init();
        host->ShowWindow("BuildingsWindow");
        target = engine::SoftwareTarget::Create(1080, 1920);
        renderer = std::make_unique<engine::UiRenderer>(target->Renderer());
        for (int i = 0; i < 5; ++i) Frame();
        cells = root->GetComponentsInChildren<BuildingSetter>(true).size();
        if (auto* first = root->GetComponentInChildren<OpenHintCellButton>(true)) first->OnButtonClick();
        for (int i = 0; i < 60; ++i) Frame();
        hint = root->GetComponentInChildren<HintPanelController>(true);
    }
    ~BuildingsScreen() {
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
    HintPanelController* hint = nullptr;
    std::size_t cells = 0;
    std::unique_ptr<engine::SoftwareTarget> target;
    std::unique_ptr<engine::UiRenderer> renderer;
};

void BM_BuildingsWindowFrame(benchmark::State& state) {
    BuildingsScreen screen;
    if (!screen.hint) state.SkipWithError("the panel did not open");
    for (auto _ : state) {
        engine::LayoutRebuilder::MarkLayoutForRebuild(screen.Rect());
        screen.Frame();
    }
    state.counters["cells"] = static_cast<double>(screen.cells);
    state.counters["drawn"] = screen.renderer->LastFrame().Items;
}
BENCHMARK(BM_BuildingsWindowFrame)->Unit(benchmark::kMillisecond);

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
