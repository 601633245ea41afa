#include "game/GameWiring.h"

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/IModificationServices.h"
#include "economy/modifications/ModificationSaveRequests.h"
#include "economy/modifications/ModificationsInventoryLink.h"
#include "persistence/network/ServerApiPlayerDataEvents.h"
#include "persistence/profile/GameDataCollectionService.h"
#include "persistence/profile/InventoryKeeperProfileInventory.h"
#include "persistence/profile/PlayerDataHandler.h"

namespace Game {

GameWiring::GameWiring() = default;

GameWiring::~GameWiring() { Dispose(); }

void GameWiring::Construct(engine::di::SignalBus& signalBus, Data::IProfileHeirlooms& heirlooms) {
    if (wired) return;
    wired = true;
    profileInventory = std::make_unique<Data::InventoryKeeperProfileInventory>();
    modificationsLink = std::make_unique<ModificationsInventoryLink>();
    collection = std::make_unique<GameDataCollectionService>(modificationsLink.get());
    this->heirlooms = &heirlooms;
    tracking = std::make_unique<InventoryTracking>();
    saveRequests = std::make_unique<ModificationSaveRequests>(signalBus);
    modificationAnalytics = std::make_unique<ModificationAnalyticsEvents>(signalBus);
    ModificationServices::BindAnalytics(modificationAnalytics.get());
    profileEvents = std::make_unique<Network::ServerApiPlayerDataEvents>();

    PlayerDataHandler::ProfileBindings bindings;
    bindings.Inventory = profileInventory.get();
    bindings.Heirlooms = this->heirlooms;
    bindings.Collection = collection.get();
    bindings.Events = profileEvents.get();
    PlayerDataHandler::Instance().SetServices(bindings);

    InventoryBridge& bridge = InventoryBridge::Instance();
    bridge.SetProfile(&PlayerDataHandler::Instance());
    bridge.SetTracking(tracking.get());
}

void GameWiring::Dispose() {
    if (!wired) return;
    wired = false;
    if (InventoryBridge::HasInstance()) {
        InventoryBridge::Instance().SetProfile(nullptr);
        InventoryBridge::Instance().SetTracking(nullptr);
    }
    if (PlayerDataHandler::HasInstance()) PlayerDataHandler::Instance().SetServices({});
    if (ModificationServices::Analytics() == modificationAnalytics.get()) ModificationServices::BindAnalytics(nullptr);
    modificationAnalytics.reset();
    profileEvents.reset();
    saveRequests.reset();
    collection.reset();
    modificationsLink.reset();
    tracking.reset();
    heirlooms = nullptr;
    profileInventory.reset();
}

}  // namespace Game
