#pragma once

#include <memory>
#include <string>

#include "persistence/profile/ProfileServices.h"

namespace Data {

// The profile's inventory over InventoryKeeper and InventoryBridge.
class InventoryKeeperProfileInventory final : public IProfileInventory {
public:
    float GetCountOf(const std::string& id) override;
    std::shared_ptr<const IInventorySnapshot> Snapshot() override;
    bool LoadFromJson(const std::string& json) override;
    void ResetToStart() override;
};

}  // namespace Data
