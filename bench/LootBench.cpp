// 10,000 payouts drawn from the largest loot table of the bundled kingdom,
// applied to the inventory, with and without the rules and chances that
// most rows pass.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchBundledKingdom.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/rewards/RewardsKeeper.h"
#include "engine/core/Random.h"
#include "framework/util/RandomTool.h"

namespace {

constexpr int rolls = 10000;

// Every resource the tables pay exists in the inventory.
struct BundledKingdom : bench::BundledTables {
    BundledKingdom() {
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
