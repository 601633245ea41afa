// 10,000 payouts drawn from the largest loot table of the bundled kingdom,
// applied to the inventory, with and without the rules and chances that
// most rows pass.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/rewards/RewardsKeeper.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/keepers/Model.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/util/RandomTool.h"

namespace {

constexpr int rolls = 10000;

struct BundledKingdom {
    BundledKingdom() {
        engine::Debug::SetStderrEnabled(false);
        engine::Time::SetCurrent(&clock);
        engine::PlayerPrefs::SetStore(&prefs);
        engine::Application::SetAssetsPath(std::filesystem::path(BRAMBLEHOLT_SOURCE_DIR) / "assets");
        Model::Instance().InitKeepers();
        // Every resource the tables pay exists in the inventory, as in a running game.
        InventoryBridge& bridge = InventoryBridge::Instance();
        bridge.BeginUpdate();
        for (const auto& row : ResourcesKeeper::Instance()) bridge.AddToInventory(row->Id, 0, nullptr);
        bridge.EndUpdate();
        size_t most = 0;
        for (const auto& row : RewardsKeeper::Instance()) {
            const size_t size = RewardsKeeper::Instance().GetAllByTag(row->Tag).size();
            if (size > most) {
                most = size;
                largest = row->Tag;
            }
        }
        table = RewardsKeeper::Instance().GetAllByTag(largest);
    }

    engine::ManualClock clock;
    engine::PlayerPrefsStore prefs;
    std::string largest;
    RewardsKeeper::ItemList table;
};

BundledKingdom& Kingdom() {
    static BundledKingdom kingdom;
    return kingdom;
}

void BM_TenThousandLootRolls(benchmark::State& state) {
    BundledKingdom& kingdom = Kingdom();
    RandomTool::Seed(11);
    engine::Random::Seed(11);
    size_t paid = 0;
    for (auto _ : state) {
        for (int i = 0; i < rolls; ++i)
            paid += RewardsKeeper::Instance().TryApplyRewards(120, 300, kingdom.table, true).size();
    }
    state.SetLabel(kingdom.largest + " (" + std::to_string(kingdom.table.size()) + " rows)");
    state.counters["rewards/roll"] =
        benchmark::Counter(static_cast<double>(paid) / (static_cast<double>(state.iterations()) * rolls));
}
BENCHMARK(BM_TenThousandLootRolls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
