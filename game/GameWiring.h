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

// Until the heirloom services exist: no heirlooms are made, but what a stored
// profile holds is kept and written back unchanged, so a save loses nothing.
class KeptProfileHeirlooms final : public Data::IProfileHeirlooms {
public:
    std::vector<Services::CollectionPlayerData::HeirloomData> GetSaveData() override { return records; }
    Data::SlotMap GetSlotSaveData() override { return slots; }
    bool CanLoad(const std::vector<Services::CollectionPlayerData::HeirloomData>&, std::string&) override {
        return true;
    }
    void Load(const std::vector<Services::CollectionPlayerData::HeirloomData>& loaded,
              const Data::SlotMap& loadedSlots) override {
        records = loaded;
        slots = loadedSlots;
    }

private:
    std::vector<Services::CollectionPlayerData::HeirloomData> records;
    Data::SlotMap slots;
};

// Links the process-wide model objects to each other for one run: the
// profile to the inventory, the inventory to the profile and the reports,
// the buy path to the save requests and its reports. Undone on Dispose.
class GameWiring {
public:
    GameWiring();
    ~GameWiring();
    GameWiring(const GameWiring&) = delete;
    GameWiring& operator=(const GameWiring&) = delete;

    void Construct(engine::di::SignalBus& signalBus);
    void Dispose();

private:
    std::unique_ptr<Data::InventoryKeeperProfileInventory> profileInventory;
    std::unique_ptr<GameDataCollectionService> collection;
    std::unique_ptr<KeptProfileHeirlooms> heirlooms;
    std::unique_ptr<InventoryTracking> tracking;
    std::unique_ptr<ModificationsInventoryLink> modificationsLink;
    std::unique_ptr<ModificationSaveRequests> saveRequests;
    std::unique_ptr<ModificationAnalyticsEvents> modificationAnalytics;
    std::unique_ptr<Network::ServerApiPlayerDataEvents> profileEvents;
    bool wired = false;
};

}  // namespace Game
