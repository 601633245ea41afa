#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/SessionAdapters.h"
#include "persistence/profile/ProfileServices.h"

namespace engine::di {
class SignalBus;
}
class ModificationsInventoryLink;
class ModificationSaveRequests;
namespace Network {
class ServerApiPlayerDataEvents;
}

class GameDataCollectionService;
namespace Data {
class InventoryKeeperProfileInventory;
}  // namespace Data

namespace Game {

// Links the process-wide model objects to each other for one run: the
// profile to the inventory, the inventory to the profile and the reports,
// the buy path to the save requests and its reports. Undone on Dispose.
class GameWiring {
public:
    GameWiring();
    ~GameWiring();
    GameWiring(const GameWiring&) = delete;
    GameWiring& operator=(const GameWiring&) = delete;

    void Construct(engine::di::SignalBus& signalBus, Data::IProfileHeirlooms& heirlooms);
    void Dispose();

private:
    std::unique_ptr<Data::InventoryKeeperProfileInventory> profileInventory;
    std::unique_ptr<GameDataCollectionService> collection;
    Data::IProfileHeirlooms* heirlooms = nullptr;
    std::unique_ptr<InventoryTracking> tracking;
    std::unique_ptr<ModificationsInventoryLink> modificationsLink;
    std::unique_ptr<ModificationSaveRequests> saveRequests;
    std::unique_ptr<ModificationAnalyticsEvents> modificationAnalytics;
    std::unique_ptr<Network::ServerApiPlayerDataEvents> profileEvents;
    bool wired = false;
};

}  // namespace Game
