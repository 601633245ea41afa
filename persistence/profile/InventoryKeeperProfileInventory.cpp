/*
 * Serves the profile's inventory calls, sending counts and loading to InventoryKeeper and the
 * starting stock to InventoryBridge. A save takes two steps: Snapshot copies the rows on the main
 * thread, and ToJson later writes those copies, which a worker may do. The vectors circulate
 * through Buffers, which the service and its snapshots own together, so a snapshot can return them
 * after the service is gone.
 */
#include "persistence/profile/InventoryKeeperProfileInventory.h"

#include <mutex>
#include <utility>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "framework/keepers/KeeperJson.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"

namespace Data {

namespace {

using SnapshotRows = std::vector<InventoryItem>;
using SnapshotIds = std::vector<std::pair<std::string, std::size_t>>;

}  // namespace

// A snapshot's two blocks are big; handing them back for the next snapshot
// spares the main thread fresh pages at every autosave.
struct InventoryKeeperProfileInventory::Buffers {
    // Guards both vectors, since a snapshot may be destroyed on a worker while the main thread
    // builds the next one.
    std::mutex Mutex;
    SnapshotRows Rows;
    SnapshotIds Ids;
};

namespace {

// Detached copies of the rows, in one block, with each id's end; writing them
// touches neither the keeper nor the live rows. Taken on the main thread at
// every autosave, so it is kept to one copy per row.
class KeeperSnapshot final : public IInventorySnapshot {
public:
    KeeperSnapshot(const InventoryKeeper& keeper, std::shared_ptr<InventoryKeeperProfileInventory::Buffers> spare)
        : className(keeper.KeeperClassName()), spare(std::move(spare)) {
        {
            // The parameter named spare hides the member and has already been moved from, so
            // this-> is required here. The block releases the lock before the long copy begins.
            std::lock_guard<std::mutex> lock(this->spare->Mutex);
            // Swapping leaves empty vectors behind, so a second snapshot taken while this one
            // lives allocates its own.
            rows.swap(this->spare->Rows);
            ids.swap(this->spare->Ids);
        }
        const auto& entries = keeper.ItemsTable().Entries();
        std::size_t count = 0;
        for (const auto& entry : entries) count += entry.second->Items.size();
        // The count includes null rows, which are skipped below, so it is an upper bound and the
        // vector does not grow during the copy.
        rows.reserve(count);
        ids.reserve(entries.size());
        for (const auto& [id, holder] : entries) {
            for (const auto& row : holder->Items)
                if (row) rows.push_back(row->DetachedCopy());
            // Stores where the id's rows end: ids with 2, 0 and 3 rows get 2, 2 and 5.
            ids.emplace_back(id, rows.size());
        }
    }
    ~KeeperSnapshot() override {
        // Clearing destroys the row copies before the lock is taken but keeps the capacity, which
        // is what gets handed back.
        rows.clear();
        ids.clear();
        std::lock_guard<std::mutex> lock(spare->Mutex);
        // The larger block is kept as the spare; the smaller one is freed with this snapshot.
        if (rows.capacity() > spare->Rows.capacity()) rows.swap(spare->Rows);
        if (ids.capacity() > spare->Ids.capacity()) ids.swap(spare->Ids);
    }

    bool ToJson(std::string& out) const override {
        KeeperJson::Writer writer(className, ids.size());
        std::size_t at = 0;
        for (const auto& [id, end] : ids) {
            writer.BeginId(id);
            // The index runs on across ids, each starting where the previous one ended, so ids
            // must stay in the order the constructor stored them.
            for (; at < end; ++at) writer.AddRow(&rows[at]);
        }
        std::string error;
        return writer.Finish(out, error);
    }

private:
    std::string className;
    std::shared_ptr<InventoryKeeperProfileInventory::Buffers> spare;
    SnapshotRows rows;
    SnapshotIds ids;
};

}  // namespace

InventoryKeeperProfileInventory::InventoryKeeperProfileInventory() : buffers(std::make_shared<Buffers>()) {}
InventoryKeeperProfileInventory::~InventoryKeeperProfileInventory() = default;

float InventoryKeeperProfileInventory::GetCountOf(const std::string& id) {
    return InventoryKeeper::Instance().GetCountOf(id);
}

std::shared_ptr<const IInventorySnapshot> InventoryKeeperProfileInventory::Snapshot() {
    InventoryKeeper& keeper = InventoryKeeper::Instance();
    keeper.RowType();
    return std::make_shared<KeeperSnapshot>(keeper, buffers);
}

bool InventoryKeeperProfileInventory::LoadFromJson(const std::string& json) {
    return InventoryKeeper::Instance().LoadInventoryFromJson(json);
}

void InventoryKeeperProfileInventory::ResetToStart() {
    InventoryBridge& bridge = InventoryBridge::Instance();
    // Must stay paired with EndUpdate below; an early return between them would leave the update
    // open.
    bridge.BeginUpdate();
    bridge.Clear();
    for (const auto& resource : ResourcesKeeper::Instance()) {
        // A resource without a starting count is passed over entirely, so its maximum is not set
        // here either.
        if (!resource || resource->CountAtStart == 0) continue;
        bridge.DefaultAddMaxCount(resource->Id, resource->MaxCountAtStart, false);
        bridge.AddToInventoryIfNotExist(resource->Id, resource->CountAtStart, nullptr);
    }
    // Granted whatever the resource table holds, and after Clear, which would otherwise remove it.
    bridge.AddToInventory("!heirloomslot1", 1, nullptr);
    bridge.EndUpdate();
}

}  // namespace Data
