#pragma once

// The busiest screen of the benchmarks: the buildings window on the main screen
// with `buildings` cells (the shipped buildings and copies of the house) and
// the first cell's panel open, after a second of frames.

#include <memory>
#include <string>

#include "bench/BenchMainScreen.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "screens/ScreenClasses.h"
#include "screens/buildings/BuildingSetter.h"
#include "screens/panel/HintPanelController.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace bench {

inline void CopiesOfTheHouseUpTo(int total) {
    auto house = ModificationsKeeper::Instance().GetById("house");
    int buildings = 0;
    for (const auto& row : ModificationsKeeper::Instance().GetAllItems())
        if (row->ModificationType == "Building") ++buildings;
    for (int i = buildings; i < total; ++i) {
        std::shared_ptr<Modification> copy(static_cast<Modification*>(house->Clone().release()));
        copy->Id = "bench_house_" + std::to_string(i);
        copy->SortOrder = 100.0f + i;
        ModificationsKeeper::Instance().Add(copy);
    }
}

struct BuildingsScreen : BenchMainScreen {
    // Enough wood for every purchase a benchmark makes.
    explicit BuildingsScreen(int buildings)
        : BenchMainScreen({{"wood", 1e30f}}, [](BenchMainScreen& screen) { screen.host->ShowWindow("BuildingsWindow"); },
                          [buildings] {
                              KeepScreenClassesLinked();
                              CopiesOfTheHouseUpTo(buildings);
                          }) {
        cells = root->GetComponentsInChildren<BuildingSetter>(true).size();
        if (auto* first = root->GetComponentInChildren<OpenHintCellButton>(true)) first->OnButtonClick();
        for (int i = 0; i < 60; ++i) Frame();
        hint = root->GetComponentInChildren<HintPanelController>(true);
    }

    HintPanelController* hint = nullptr;
    std::size_t cells = 0;
};

}  // namespace bench
