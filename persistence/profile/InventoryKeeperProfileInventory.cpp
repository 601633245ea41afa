#include "persistence/profile/InventoryKeeperProfileInventory.h"

#include <utility>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "framework/keepers/KeeperJson.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"

namespace Data {

namespace {

// Cloned rows; writing them touches neither the keeper nor the live rows.
class KeeperSnapshot final : public IInventorySnapshot {
public:
    KeeperSnapshot(std::string className, InventoryKeeper::Table table)
        : className(std::move(className)), table(std::move(table)) {}

    bool ToJson(std::string& out) const override {
        KeeperJson::Writer writer(className, table.IdCount());
        for (const auto& [id, holder] : table.Entries()) {
            writer.BeginId(id);
            for (const auto& row : holder->Items) writer.AddRow(row.get());
        }
        std::string error;
        return writer.Finish(out, error);
    }

private:
    std::string className;
    InventoryKeeper::Table table;
};

}  // namespace

float InventoryKeeperProfileInventory::GetCountOf(const std::string& id) {
    return InventoryKeeper::Instance().GetCountOf(id);
}

std::shared_ptr<const IInventorySnapshot> InventoryKeeperProfileInventory::Snapshot() {
    InventoryKeeper& keeper = InventoryKeeper::Instance();
    keeper.RowType();
    return std::make_shared<KeeperSnapshot>(keeper.KeeperClassName(), keeper.ItemsClone());
}

bool InventoryKeeperProfileInventory::LoadFromJson(const std::string& json) {
    return InventoryKeeper::Instance().LoadInventoryFromJson(json);
}

void InventoryKeeperProfileInventory::ResetToStart() {
    InventoryBridge& bridge = InventoryBridge::Instance();
    bridge.BeginUpdate();
    bridge.Clear();
    for (const auto& resource : ResourcesKeeper::Instance()) {
        if (!resource || resource->CountAtStart == 0) continue;
        bridge.DefaultAddMaxCount(resource->Id, resource->MaxCountAtStart, false);
        bridge.AddToInventoryIfNotExist(resource->Id, resource->CountAtStart, nullptr);
    }
    bridge.AddToInventory("!heirloomslot1", 1, nullptr);
    bridge.EndUpdate();
}

}  // namespace Data
