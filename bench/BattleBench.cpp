// Battles on the bundled kingdom: one full 50-round battle between the
// largest armies its tables build, and 10,000 ordinary expedition battles in
// a row, each with its enemy sized from the army.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchBundledKingdom.h"
#include "combat/CombatServices.h"
#include "combat/expedition/ExpeditionBattleSystem.h"
#include "combat/military/MilitaryKeepers.h"
#include "economy/inventory/InventoryKeeper.h"
#include "engine/core/Random.h"
#include "framework/util/RandomTool.h"

namespace {

struct BundledKingdom : bench::BundledTables {
    // count of every soldier kind the player can own, and plenty of ammunition.
    void Army(float count, float healthBonus) {
        InventoryKeeper& inventory = InventoryKeeper::Instance();
        for (const auto& unit : MilitaryKeeper::Instance())
            if (unit->Tag == "Soldier" && unit->DebugDescription != "Enemy")
                inventory.GetById(unit->ResourceId)->Count = count;
        inventory.GetById("wood")->Count = 1e9f;
        inventory.GetById("!hp")->Count = healthBonus;
    }

    CombatServices services;
};

BundledKingdom& Kingdom() {
    static BundledKingdom kingdom;
    return kingdom;
}

void BM_FullFiftyRoundBattle(benchmark::State& state) {
    BundledKingdom& kingdom = Kingdom();
    // The top band's army against 200 of every kind; both far too tough to fall, so all 50 rounds are played.
    kingdom.Army(200, 1e7f);
    engine::Random::Seed(11);
    int rounds = 0;
    size_t enemies = 0;
    for (auto _ : state) {
        // The same battle every time: this seed's draw sizes the enemy so that neither side falls.
        engine::Random::Seed(3);
        ExpeditionBattleSystem battle(kingdom.services);
        battle._battleInfo = BattleKeeper::Instance().GetUnitsForPower(1e9f, "Soldier");
        battle._enemyUnits = std::make_unique<BattleSystem::UnitList>();
        for (const auto& [unit, count] : battle._battleInfo.Units) {
            battle._enemyUnits->push_back({unit, {}, count});
            enemies += static_cast<size_t>(count);
        }
        while (battle.Advance()) ++rounds;
        benchmark::DoNotOptimize(battle.Result->LogText.size());
    }
    state.counters["rounds"] = benchmark::Counter(static_cast<double>(rounds) / static_cast<double>(state.iterations()));
    state.counters["enemies"] = benchmark::Counter(static_cast<double>(enemies) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FullFiftyRoundBattle)->Unit(benchmark::kMillisecond);

void BM_TenThousandBattles(benchmark::State& state) {
    BundledKingdom& kingdom = Kingdom();
    kingdom.Army(20, 0);
    engine::Random::Seed(11);
    RandomTool::Seed(11);
    int rounds = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            ExpeditionBattleSystem battle(kingdom.services);
            while (battle.Advance()) ++rounds;
        }
    }
    state.counters["rounds/battle"] =
        benchmark::Counter(static_cast<double>(rounds) / (static_cast<double>(state.iterations()) * 10000));
}
BENCHMARK(BM_TenThousandBattles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
