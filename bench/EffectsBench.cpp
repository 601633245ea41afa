// One production step's folding: the effects of 500 owned modifications built
// into results, multiplied by the owned count, separated into production and
// consumption, then the global rate and the consumptions integrated. Counter:
// modifications folded per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectResults.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/formula/IInventoryCounts.h"
#include "framework/formula/KeeperMathParser.h"

namespace {

// Supplies the owned counts that formulas read, from a plain map. An unknown id counts as zero,
// and find is used so that a lookup never adds an entry.
class BenchInventory : public MathParserTK::IInventoryCounts {
public:
    std::unordered_map<std::string, float> Counts{{"b_library", 3}, {"!global", 1}};
    float GetCountOf(const std::string& id) override {
        auto found = Counts.find(id);
        return found == Counts.end() ? 0.0f : found->second;
    }
};

// Stands in for an owned modification: its activation effects and how many are owned.
struct OwnedRow {
    std::vector<std::shared_ptr<Effect>> Effects;
    float Owned = 1;
};

// The type may be a plain name such as "Add" or a formula such as "b_library*5-INC"; the formula
// rows pass an amount of 0.
std::shared_ptr<Effect> effect(const std::string& target, const std::string& type, float amount) {
    auto row = std::make_shared<Effect>();
    row->TargetId = target;
    row->TargetAttribute = "Count";
    row->ResultType = type;
    row->TargetAmount = amount;
    return row;
}

// Builds the rows and the shared keeper state they rely on. The parser is given the address of the
// inventory member, so a Kingdom must stay where it was built, and only one should be alive at a
// time.
struct Kingdom {
    static constexpr int ResourceCount = 40;
    BenchInventory inventory;
    std::vector<OwnedRow> rows;

    explicit Kingdom(int modifications) {
        engine::Debug::SetStderrEnabled(false);
        MathParserTK::KeeperMathParser::BindInventory(&inventory);
        // Clears the keeper so that repeated runs don't pile up global effects.
        EffectsKeeper::ResetInstance();
        // Covers every fourth resource, res_0 to res_36: ten effects that share one Id and differ
        // only in target.
        for (int r = 0; r < ResourceCount; r += 4) {
            auto global = effect("res_" + std::to_string(r), "Add", 0);
            global->Id = "globalproduction_effect";
            EffectsKeeper::Instance().Add(global);
        }
        for (int i = 0; i < modifications; ++i) {
            OwnedRow row;
            // Owned counts cycle from 1 to 7. Row 30, for example, is owned 3 times and has four
            // effects: +0.5 on res_30, -0.25 on res_37, Inc 10 on res_33 and the library formula
            // on res_31. The 500 rows hold 1,217 effects in total.
            row.Owned = static_cast<float>(1 + i % 7);
            row.Effects.push_back(effect("res_" + std::to_string(i % ResourceCount), "Add", 0.5f + i % 5));
            row.Effects.push_back(effect("res_" + std::to_string((i + 7) % ResourceCount), "Add", -0.25f));
            if (i % 3 == 0) row.Effects.push_back(effect("res_" + std::to_string((i + 3) % ResourceCount), "Inc", 10));
            // Every tenth row grows with the libraries owned, as technologies do.
            if (i % 10 == 0)
                row.Effects.push_back(effect("res_" + std::to_string((i + 1) % ResourceCount), "b_library*5-INC", 0));
            rows.push_back(std::move(row));
        }
    }
    ~Kingdom() {
        // Unbinds before the inventory member is destroyed, so the parser isn't left with a
        // dangling pointer.
        MathParserTK::KeeperMathParser::BindInventory(nullptr);
        EffectsKeeper::ResetInstance();
        engine::Debug::SetStderrEnabled(true);
    }
};

void BM_FoldOwnedModifications(benchmark::State& state) {
    Kingdom kingdom(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Both totals start empty in each iteration; otherwise the sums would grow from pass to
        // pass.
        EffectResults production;
        EffectResults consumption;
        for (const OwnedRow& row : kingdom.rows) {
            EffectResults results(row.Effects);
            // Scaling has to come before the split, because the two totals already hold other
            // rows' effects.
            results.Multiply(row.Owned);
            results.SeparateEffects(production, consumption);
        }
        // The global rate is applied while production is still separate, before consumption is
        // merged in.
        production.IntegrateGlobal(kingdom.inventory.Counts["!global"]);
        production.IntegrateConsumption(consumption);
        benchmark::DoNotOptimize(production.Results.data());
        // Together with the line above, makes the compiler treat the results as read, so the
        // folding can't be optimised away.
        benchmark::ClobberMemory();
    }
    // Counts rows, not effects: 500 for each iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FoldOwnedModifications)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
