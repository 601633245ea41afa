// A whole language switch on the busiest screen: the buildings window on the
// main screen as the game builds it (shipped templates and kingdom data, 36
// buildings) with the first cell's panel open, on the 1080 x 1920 software
// surface. One switch is the language change, its signal and the frame in
// which every visible text is written again, without and with the draw.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchBuildingsScreen.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/signals/LocalizationSignals.h"
#include "screens/ScreenClasses.h"
#include "screens/buildings/BuildingSetter.h"
#include "screens/panel/HintPanelController.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace {

// The shipped buildings and copies of the house, 36 in all.
struct BuildingsScreen : bench::BuildingsScreen {
    BuildingsScreen() : bench::BuildingsScreen(36) {}
};

// The visible texts, in tree order.
std::vector<std::string> Shown(engine::GameObject& root) {
    std::vector<std::string> texts;
    for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(false)) texts.push_back(text->GetText());
    return texts;
}

std::size_t Changed(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) changed += before[i] != after[i];
    return changed;
}

void Switch(BuildingsScreen& screen, const char* language) {
    LocalizationKeeper::Instance().SetCurrentLanguage(language);
    screen.container.Resolve<engine::di::SignalBus>().Fire(LocalizationSignals::LanguageChanged{});
}

void BM_LanguageSwitch(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    BuildingsScreen screen;
    if (!screen.hint) state.SkipWithError("the panel did not open");
    LocalizationKeeper::Instance().SetCurrentLanguage("en");
    for (int i = 0; i < 3; ++i) screen.Frame();
    const std::vector<std::string> english = Shown(*screen.root);
    Switch(screen, "fr");
    screen.Frame();
    const std::size_t changed = Changed(english, Shown(*screen.root));
    bool french = false;
    for (auto _ : state) {
        Switch(screen, french ? "fr" : "en");
        french = !french;
        if (draw)
            screen.Frame();
        else
            screen.loop.RunFrame();
    }
    state.counters["cells"] = static_cast<double>(screen.cells);
    state.counters["texts"] = static_cast<double>(english.size());
    state.counters["changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_LanguageSwitch)->Arg(0)->Arg(1)->ArgName("draw")->Unit(benchmark::kMillisecond);

// The same frames with no switch, for comparison.
void BM_FrameWithoutSwitch(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    BuildingsScreen screen;
    if (!screen.hint) state.SkipWithError("the panel did not open");
    for (auto _ : state) {
        if (draw)
            screen.Frame();
        else
            screen.loop.RunFrame();
    }
}
BENCHMARK(BM_FrameWithoutSwitch)->Arg(0)->Arg(1)->ArgName("draw")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
