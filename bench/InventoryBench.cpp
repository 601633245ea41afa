// The inventory work of one production tick: a batch of counted adds over
// the owned items, closed by the rebuild of the active-modification buffer,
// for an inventory of 1,000 items of which 300 are owned modifications.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/inventory/IInventoryModifications.h"
#include "economy/inventory/InventoryKeeper.h"
#include "engine/core/Debug.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"

namespace {

constexpr int itemCount = 1000;
// Splits the index range: 0 to 299 are owned modifications, 300 to 999 are plain resources.
constexpr int ownedCount = 300;

// Only FindModification answers from data. The other overrides return fixed values, and CanUse
// refuses every item, so the measured time holds no effect work from this side.
class BenchModifications final : public IInventoryModifications {
public:
    std::map<std::string, std::shared_ptr<KeeperItem>> rows;
    // Returns null for an id without a row, which is the case for every "res_" item.
    std::shared_ptr<KeeperItem> FindModification(const std::string& id) override {
        auto it = rows.find(id);
        return it == rows.end() ? nullptr : it->second;
    }
    std::string ActivationEffectIdOf(const KeeperItem&) override { return {}; }
    std::string ModificationTypeOf(const KeeperItem&) override { return "JobsGetted"; }
    std::vector<std::shared_ptr<KeeperItem>> GetByModificationType(const std::string&) override { return {}; }
    bool CanUse(KeeperItem&) override { return false; }
    void TryDoActiveEffect(KeeperItem&, bool) override {}
};

// The index stays in the id, so ids are unique across both groups: ItemId(5) is "!owned_5" and
// ItemId(300) is "res_300".
std::string ItemId(int i) { return (i < ownedCount ? "!owned_" : "res_") + std::to_string(i); }

// Starts from fresh keepers, then adds the resource rows and binds the modifications before the
// first count is added. Bind is given the address of the caller's object, so the caller has to
// unbind before that object goes out of scope.
void FillInventory(BenchModifications& modifications) {
    engine::Debug::SetStderrEnabled(false);
    ResourcesKeeper::ResetInstance();
    InventoryKeeper::ResetInstance();
    for (int i = 0; i < itemCount; ++i) {
        auto row = std::make_shared<Resource>();
        row->Id = ItemId(i);
        // A high cap leaves room for the many repeated adds of the timed loops.
        row->MaxCountAtStart = 1e9f;
        row->IsRaw = i >= ownedCount;
        ResourcesKeeper::Instance().Add(row);
        if (i < ownedCount) {
            auto modification = std::make_shared<KeeperItem>();
            modification->Id = row->Id;
            modifications.rows[row->Id] = modification;
        }
    }
    InventoryModifications::Bind(&modifications);
    // One batch around the 1,000 adds closes them with a single EndUpdate.
    InventoryKeeper::Instance().BeginUpdate();
    for (int i = 0; i < itemCount; ++i) InventoryKeeper::Instance().Add(ItemId(i), 1);
    InventoryKeeper::Instance().EndUpdate();
}

void BM_ProductionTickBatch(benchmark::State& state) {
    BenchModifications modifications;
    FillInventory(modifications);
    InventoryKeeper& keeper = InventoryKeeper::Instance();
    std::vector<std::string> targets;
    // The targets are res_300 to res_399, none of which has a modification row. Their ids are
    // built here so that no string building is timed.
    for (int i = ownedCount; i < ownedCount + 100; ++i) targets.push_back(ItemId(i));
    for (auto _ : state) {
        keeper.BeginUpdate();
        for (const std::string& id : targets) keeper.Add(id, 0.5f);
        keeper.EndUpdate();
        benchmark::DoNotOptimize(keeper.GetCollectedModificators().size());
    }
    state.SetItemsProcessed(state.iterations());
    // Unbound first, while modifications is still alive; the resets then leave nothing behind for
    // the next benchmark.
    InventoryModifications::Bind(nullptr);
    InventoryKeeper::ResetInstance();
    ResourcesKeeper::ResetInstance();
}
BENCHMARK(BM_ProductionTickBatch);

// One ordinary add outside a batch: events plus a buffer rebuild.
void BM_CountedAddOutsideBatch(benchmark::State& state) {
    BenchModifications modifications;
    FillInventory(modifications);
    InventoryKeeper& keeper = InventoryKeeper::Instance();
    const std::string id = ItemId(ownedCount + 1);
    // There is no BeginUpdate here, so each iteration pays for the closing work that the batch
    // above shares among 100 adds.
    for (auto _ : state) keeper.Add(id, 1);
    state.SetItemsProcessed(state.iterations());
    InventoryModifications::Bind(nullptr);
    InventoryKeeper::ResetInstance();
    ResourcesKeeper::ResetInstance();
}
BENCHMARK(BM_CountedAddOutsideBatch);

}  // namespace

BENCHMARK_MAIN();
