// Layout and drawing of a 1,000-node UI tree on the 1080 x 1920 software
// surface: 50 rows in a vertical layout, each a horizontal layout of 19 cells
// (coloured images, every fourth a short text), the shape of the game's
// longest lists. Frames per second for a still frame (layout cached) and for
// one whose layout is rebuilt every frame.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace {

constexpr int rows = 50;
constexpr int cellsPerRow = 19;

struct Tree {
    Tree() {
        engine::SceneManager::ResetForTests();
        engine::Screen::Reset();
        engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        canvasObject.AddComponent<engine::Canvas>();
        auto& column = engine::GameObject::Create("Column", &canvasObject);
        Root = &column.AddComponent<engine::RectTransform>();
        Root->SetAnchorMin({0, 0});
        Root->SetAnchorMax({1, 1});
        Root->SetSizeDelta({0, 0});
        auto& vertical = column.AddComponent<engine::VerticalLayoutGroup>();
        vertical.SetSpacing(4);
        for (int r = 0; r < rows; ++r) {
            auto& row = engine::GameObject::Create("Row" + std::to_string(r), &column);
            row.AddComponent<engine::RectTransform>();
            row.AddComponent<engine::HorizontalLayoutGroup>().SetSpacing(2);
            for (int c = 0; c < cellsPerRow; ++c) {
                auto& cell = engine::GameObject::Create("Cell", &row);
                cell.AddComponent<engine::RectTransform>();
                if (c % 4 == 3) {
                    auto& text = cell.AddComponent<engine::Text>();
                    text.SetFontSize(18);
                    text.SetText(std::to_string(r * 100 + c));
                    Texts.push_back(&text);
                } else {
                    cell.AddComponent<engine::Image>().SetColor(
                        engine::Color((r % 5) / 4.f, (c % 7) / 6.f, 0.5f, c % 3 == 0 ? 0.6f : 1.f));
                }
            }
        }
        Target = engine::SoftwareTarget::Create(1080, 1920);
        Renderer = std::make_unique<engine::UiRenderer>(Target->Renderer());
    }
    ~Tree() {
        Renderer.reset();
        Target.reset();
        engine::SceneManager::ResetForTests();
    }
    engine::RectTransform* Root = nullptr;
    std::vector<engine::Text*> Texts;
    std::unique_ptr<engine::SoftwareTarget> Target;
    std::unique_ptr<engine::UiRenderer> Renderer;
};

void BM_DrawStillTree(benchmark::State& state) {
    Tree tree;
    tree.Renderer->RenderFrame();
    for (auto _ : state) tree.Renderer->RenderFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = tree.Renderer->LastFrame().Items;
}
BENCHMARK(BM_DrawStillTree)->Unit(benchmark::kMillisecond);

void BM_LayoutAndDrawTree(benchmark::State& state) {
    Tree tree;
    tree.Renderer->RenderFrame();
    int frame = 0;
    for (auto _ : state) {
        // One label changes each frame, as a counter would; the whole tree is laid out again.
        tree.Texts[static_cast<std::size_t>(frame) % tree.Texts.size()]->SetText(std::to_string(frame));
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*tree.Root);
        tree.Renderer->RenderFrame();
        ++frame;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LayoutAndDrawTree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
