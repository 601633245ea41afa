#pragma once

// The main screen as the game builds it (shipped templates and kingdom data)
// on the 1080 x 1920 software surface, for the benchmarks of its windows.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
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
#include "tests/economy/data/BundledKingdom.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/popups/PopupsController.h"
#include "ui/root/MainScreen.h"
#include "ui/topbar/TopBar.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace bench {

inline std::string Shipped(const std::string& name) {
    std::ifstream file(std::string(BRAMBLEHOLT_SOURCE_DIR) + "/assets/StreamingAssets/Keepers/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct BenchMainScreen {
    // A fresh kingdom with the quest, buildings and store tabs and `goods`;
    // `adjustKingdom` changes the read tables before the screen is built, and
    // `show` opens the first window. Five frames are drawn before it returns.
    BenchMainScreen(const std::vector<std::pair<std::string, float>>& goods,
                    const std::function<void(BenchMainScreen&)>& show,
                    const std::function<void()>& adjustKingdom = {}) {
        // A fresh kingdom each time: the tables append what they read, so a second
        // screen in one process would otherwise list every row twice.
        bundled_kingdom::ResetKeepers();
        engine::Screen::Reset();
        engine::Time::SetCurrent(&clock);
        std::string error;
        Model::ReadKeepers(Shipped("keepers.json"), "keepers.json", error);
        GameResourcesKeeper::Instance().LoadInventoryFromJson(Shipped("GameResourcesKeeper.json"));
        if (adjustKingdom) adjustKingdom();
        container.Bind<engine::di::SignalBus>().AsSingle();
        container.Start();
        Signals::InstallSignals(container.Resolve<engine::di::SignalBus>());
        root = BuildMainScreen();
        root->InjectAll(container);
        root->GetComponentInChildren<PopupsController>(true)->Initialize(container);
        host = root->GetComponentInChildren<ModificationPanelBehaviour>(true);
        for (const char* tab : {"!Quests_tab", "!Buildings_tab", "!Store_tab"}) InventoryBridge::Instance().AddToInventory(tab, 1);
        for (const auto& [id, count] : goods) InventoryBridge::Instance().AddToInventory(id, count);
        tabs = root->GetComponentInChildren<NavigationPanel>(true);
        tabs->UpdateActiveTabs();
        root->GetComponentInChildren<TopBar>(true)->Init();
        show(*this);
        target = engine::SoftwareTarget::Create(1080, 1920);
        renderer = std::make_unique<engine::UiRenderer>(target->Renderer());
        for (int i = 0; i < 5; ++i) Frame();
    }
    ~BenchMainScreen() {
        renderer.reset();
        target.reset();
        loop.Shutdown();
        engine::SceneManager::ResetForTests();
        engine::Time::SetCurrent(nullptr);
    }
    BenchMainScreen(const BenchMainScreen&) = delete;
    BenchMainScreen& operator=(const BenchMainScreen&) = delete;

    void Frame() {
        loop.RunFrame();
        renderer->RenderFrame();
    }
    // The same frame in its three parts, each timed: the game's update, the layout (wherever it runs), the drawing.
    void TimedFrame() {
        using Clock = std::chrono::steady_clock;
        const double layoutAtStart = engine::LayoutRebuilder::SecondsSpent();
        const auto t0 = Clock::now();
        loop.RunFrame();
        const auto t1 = Clock::now();
        const double layoutAfterUpdate = engine::LayoutRebuilder::SecondsSpent();
        renderer->RenderFrame();
        const auto t2 = Clock::now();
        const double layoutAtEnd = engine::LayoutRebuilder::SecondsSpent();
        update += std::chrono::duration<double, std::milli>(t1 - t0).count() - (layoutAfterUpdate - layoutAtStart) * 1000;
        draw += std::chrono::duration<double, std::milli>(t2 - t1).count() - (layoutAtEnd - layoutAfterUpdate) * 1000;
        layout += (layoutAtEnd - layoutAtStart) * 1000;
    }
    void ReportShares(benchmark::State& state) const {
        const double total = update + layout + draw;
        if (total <= 0) return;
        state.counters["update_share"] = update / total;
        state.counters["layout_share"] = layout / total;
        state.counters["draw_share"] = draw / total;
    }
    engine::RectTransform& Rect() { return *engine::RectTransform::Of(*root); }

    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::di::Container container;
    engine::GameObject* root = nullptr;
    ModificationPanelBehaviour* host = nullptr;
    NavigationPanel* tabs = nullptr;
    std::unique_ptr<engine::SoftwareTarget> target;
    std::unique_ptr<engine::UiRenderer> renderer;
    double update = 0, layout = 0, draw = 0;
};

}  // namespace bench
