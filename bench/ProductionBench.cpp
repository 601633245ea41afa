// One production tick over a kingdom of N owned modifications (how its cost
// grows with N), and the catch-up tick after 30 days away.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/ModificationsInventoryLink.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/production/AutoFunctionsBehaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/time/TimerEventArgs.h"

namespace {

constexpr int resourceCount = 50;

void addResource(const std::string& id) {
    auto row = std::make_shared<Resource>();
    row->Id = id;
    row->MaxCountAtStart = -1;
    ResourcesKeeper::Instance().Add(row);
}

void addEffect(const std::string& id, const std::string& target, float amount) {
    auto effect = std::make_shared<Effect>();
    effect->Id = id;
    effect->TargetId = target;
    effect->TargetAttribute = "Count";
    effect->ResultType = "Add";
    effect->TargetAmount = amount;
    EffectsKeeper::Instance().Add(effect);
}

// N owned-effect rows, each owned 3 times: every one produces a resource,
// one in ten also consumes one and one in ten is a job. Stocks are large, so
// nothing switches during the run.
struct Kingdom {
    explicit Kingdom(int owned) {
        engine::Debug::SetStderrEnabled(false);
        // The keepers are process-wide, and the library may call a benchmark function several
        // times while it settles the iteration count. Without these resets, rows of an earlier
        // kingdom would remain and the tick would no longer run over N modifications.
        InventoryBridge::ResetInstance();
        InventoryKeeper::ResetInstance();
        ModificationsKeeper::ResetInstance();
        ResourcesKeeper::ResetInstance();
        EffectsKeeper::ResetInstance();
        RulesKeeper::ResetInstance();
        link = std::make_unique<ModificationsInventoryLink>();

        for (int r = 0; r < resourceCount; ++r) addResource("res_" + std::to_string(r));
        for (int i = 0; i < owned; ++i) {
            const std::string id = "!owned_" + std::to_string(i);
            addResource(id);
            addEffect(id, "res_" + std::to_string(i % resourceCount), 1);
            // The second effect has the same id as the first, so the row's single
            // ActivationEffectId names both. Row 10 adds 1 to res_10 and takes 0.001 from res_17;
            // the offset of 7 keeps the two resources apart.
            if (i % 10 == 0) addEffect(id, "res_" + std::to_string((i + 7) % resourceCount), -0.001f);
            auto row = std::make_shared<Modification>();
            row->Id = id;
            // Jobs are rows 5, 15, 25 and so on, while the consuming rows are 0, 10, 20, so no row
            // is both.
            row->ModificationType = i % 10 == 5 ? "JobsGetted" : "Building";
            row->ActivationEffectId = id;
            ModificationsKeeper::Instance().Add(row);
        }
        InventoryBridge& bridge = InventoryBridge::Instance();
        // Stock goes in as one bulk update, after the resources, effects and modifications it
        // refers to have been added.
        bridge.BeginUpdate();
        for (int r = 0; r < resourceCount; ++r) bridge.AddToInventory("res_" + std::to_string(r), 1e9f, nullptr);
        for (int i = 0; i < owned; ++i) bridge.AddToInventory("!owned_" + std::to_string(i), 3, nullptr);
        bridge.EndUpdate();

        holder = &engine::GameObject::Create("Production");
        production = &holder->AddComponent<AutoFunctionsBehaviour>();
    }
    // The destructor body runs before the members are released, so the holder is destroyed while
    // link still exists.
    ~Kingdom() { engine::DestroyImmediate(holder); }
    Kingdom(const Kingdom&) = delete;
    Kingdom& operator=(const Kingdom&) = delete;

    std::unique_ptr<ModificationsInventoryLink> link;
    engine::GameObject* holder = nullptr;
    // Points to the component added to holder, and must not be used once holder is destroyed.
    AutoFunctionsBehaviour* production = nullptr;
};

void BM_ProductionTick(benchmark::State& state) {
    Kingdom kingdom(static_cast<int>(state.range(0)));
    const TimerEventArgs tick(0, 0.25f, TimerEventType::Tick);
    // The handler is called directly with a ready-made event, so no timer or frame loop is part of
    // the measured time.
    for (auto _ : state) kingdom.production->RawResourcesAddingTimer(tick);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProductionTick)->Arg(100)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_CatchUpTickThirtyDays(benchmark::State& state) {
    Kingdom kingdom(1000);
    // 30 days are 2,592,000 seconds, which a float still holds exactly. Each iteration applies the
    // whole span again to the same kingdom, so stocks carry over from one iteration to the next.
    const TimerEventArgs catchUp(0, 30.0f * 24 * 3600, TimerEventType::Tick);
    for (auto _ : state) kingdom.production->RawResourcesAddingTimer(catchUp);
}
BENCHMARK(BM_CatchUpTickThirtyDays)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
