#pragma once

#include <memory>
#include <string>

#include "persistence/profile/ProfileServices.h"

namespace Data {

// The profile's inventory over InventoryKeeper and InventoryBridge.
class InventoryKeeperProfileInventory final : public IProfileInventory {
public:
    InventoryKeeperProfileInventory();
    ~InventoryKeeperProfileInventory() override;

    float GetCountOf(const std::string& id) override;
    std::shared_ptr<const IInventorySnapshot> Snapshot() override;
    bool LoadFromJson(const std::string& json) override;
    void ResetToStart() override;

    // The copy buffers of finished snapshots, kept for the next one (shared
    // with snapshots that outlive this object on a worker).
    struct Buffers;

private:
    std::shared_ptr<Buffers> buffers;
};

}  // namespace Data
