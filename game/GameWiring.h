#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/SessionAdapters.h"
#include "persistence/profile/ProfileServices.h"

namespace engine::di {
class SignalBus;
}
namespace engine::sdk {
class IPlatformGameServices;
class IEngineAds;
}
namespace Network {
class NetworkPreloadSteps;
class NimbrelNetworkDataService;
}
namespace Services {
class CheckInternetConnectionService;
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
class ProfilePlatform;
class InventorySounds;
}

namespace Game {

// Links the process-wide model objects to each other for one run: the
// profile to the inventory, the inventory to the profile and the reports,
// the buy path to the save requests and its reports; the platform's facts and
// services to the profile, the reports and the preloading. Undone on Dispose.
class GameWiring {
public:
    GameWiring();
    ~GameWiring();
    GameWiring(const GameWiring&) = delete;
    GameWiring& operator=(const GameWiring&) = delete;

    // Each list holds the service when it is bound (none: that link is left out).
    void Construct(engine::di::SignalBus& signalBus, Data::IProfileHeirlooms& heirlooms,
                   std::vector<engine::sdk::IPlatformGameServices*> platform,
                   std::vector<Network::NetworkPreloadSteps*> preloadSteps, std::vector<engine::sdk::IEngineAds*> ads,
                   std::vector<Services::CheckInternetConnectionService*> internet,
                   std::vector<Network::NimbrelNetworkDataService*> network);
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
    std::unique_ptr<ProfilePlatform> profilePlatform;
    std::unique_ptr<InventorySounds> sounds;
    Network::NetworkPreloadSteps* preloadSteps = nullptr;
    Network::NimbrelNetworkDataService* network = nullptr;
    bool wired = false;
};

}  // namespace Game
