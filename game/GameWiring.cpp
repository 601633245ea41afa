/*
 * Builds the helper objects for one run and points the process-wide singletons at them: the
 * profile handler, the inventory bridge, the modification services and the server API. Those hold
 * plain pointers or callbacks into what this class owns, so Dispose first detaches them and then
 * destroys the helpers. The wired flag pairs the two: Construct works once until Dispose, and
 * Dispose does nothing unless Construct ran.
 */
#include "game/GameWiring.h"

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/IModificationServices.h"
#include "economy/modifications/ModificationSaveRequests.h"
#include "economy/modifications/ModificationsInventoryLink.h"
#include "engine/sdk/IEngineAds.h"
#include "engine/sdk/IPlatformGameServices.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "game/PlatformAdapters.h"
#include "persistence/network/NetworkPreloadSteps.h"
#include "persistence/network/NimbrelNetworkDataService.h"
#include "persistence/network/ServerApi.h"
#include "persistence/network/ServerApiPlayerDataEvents.h"
#include "persistence/profile/GameDataCollectionService.h"
#include "persistence/profile/InventoryKeeperProfileInventory.h"
#include "persistence/profile/PlayerDataHandler.h"

namespace Game {

// Defined here and not in the header, which only forward-declares several of the owned types;
// unique_ptr needs the full type to delete them.
GameWiring::GameWiring() = default;

GameWiring::~GameWiring() { Dispose(); }

void GameWiring::Construct(engine::di::SignalBus& signalBus, Data::IProfileHeirlooms& heirlooms,
                           std::vector<engine::sdk::IPlatformGameServices*> platform,
                           std::vector<Network::NetworkPreloadSteps*> preload, std::vector<engine::sdk::IEngineAds*> ads,
                           std::vector<Services::CheckInternetConnectionService*> internet,
                           std::vector<Network::NimbrelNetworkDataService*> networkService) {
    // A second call would replace helpers that the singletons still point to, so it is ignored
    // until Dispose has run.
    if (wired) return;
    wired = true;
    profileInventory = std::make_unique<Data::InventoryKeeperProfileInventory>();
    modificationsLink = std::make_unique<ModificationsInventoryLink>();
    // Holds a plain pointer to modificationsLink, so the link is made first and Dispose destroys
    // it after the collection.
    collection = std::make_unique<GameDataCollectionService>(modificationsLink.get());
    this->heirlooms = &heirlooms;
    tracking = std::make_unique<InventoryTracking>();
    saveRequests = std::make_unique<ModificationSaveRequests>(signalBus);
    modificationAnalytics = std::make_unique<ModificationAnalyticsEvents>(signalBus);
    ModificationServices::BindAnalytics(modificationAnalytics.get());
    profileEvents = std::make_unique<Network::ServerApiPlayerDataEvents>();
    profilePlatform = std::make_unique<ProfilePlatform>();
    sounds = std::make_unique<InventorySounds>();
    if (!platform.empty()) {
        engine::sdk::IPlatformGameServices* services = platform.front();
        // Asks the platform service on each call, so a later sign-in or sign-out is noticed.
        // Signed out, or with no local user, the id is an empty string.
        collection->SignedInUserId = [services] {
            if (!services->IsAuthenticated()) return std::string();
            const auto user = services->LocalUser();
            return user ? user->Id : std::string();
        };
    }

    // The helpers are gathered first and handed over in a single SetServices call, which Dispose
    // undoes with an empty set.
    PlayerDataHandler::ProfileBindings bindings;
    bindings.Inventory = profileInventory.get();
    bindings.Heirlooms = this->heirlooms;
    bindings.Collection = collection.get();
    bindings.Events = profileEvents.get();
    bindings.Platform = profilePlatform.get();
    PlayerDataHandler::Instance().SetServices(bindings);

    InventoryBridge& bridge = InventoryBridge::Instance();
    // The other half of a two-way link: the profile already has the inventory through its
    // bindings, and now the bridge gets the profile.
    bridge.SetProfile(&PlayerDataHandler::Instance());
    bridge.SetTracking(tracking.get());
    bridge.SetSounds(sounds.get());

    // The quest report's counts come from the inventory and the profile.
    Network::ServerApi::SetInventoryCounts(&bridge);
    // A callback and not a number, so each report counts the techs at that moment: 3 researched
    // techs give 3.
    Network::ServerApi::SetResearchedTechCount([] {
        return static_cast<int>(PlayerDataHandler::Instance().PlayerData().ResearchedTechs.size());
    });

    // A downloaded profile is read by the profile's own parser.
    if (!networkService.empty()) {
        network = networkService.front();
        network->SetProfileReader([](const std::string& json) {
            return PlayerDataHandler::Instance().ReadProfileRecord(json);
        });
    }

    // Both the preload steps and the ads service are needed; with either missing no initializer is
    // set. The internet service is optional, and without it the connection test is skipped.
    if (!preload.empty() && !ads.empty()) {
        preloadSteps = preload.front();
        engine::sdk::IEngineAds* engineAds = ads.front();
        Services::CheckInternetConnectionService* online = internet.empty() ? nullptr : internet.front();
        // Once, and only with a connection: the ads network cannot start offline.
        preloadSteps->SetAdsInitializer([engineAds, online] {
            if (engineAds->IsInitialized()) return;
            // An offline call returns without marking anything, so a later call can still start
            // the ads.
            if (online && !online->GetInternetStatus()) return;
            engineAds->StartAds();
        });
    }
}

// Safe to repeat, and also called by the destructor. The singletons are detached before the first
// helper is destroyed, so none is left with a pointer to a deleted object.
void GameWiring::Dispose() {
    if (!wired) return;
    wired = false;
    // Checked first so that teardown does not reach for a singleton that is already gone.
    if (InventoryBridge::HasInstance()) {
        InventoryBridge::Instance().SetProfile(nullptr);
        InventoryBridge::Instance().SetTracking(nullptr);
        InventoryBridge::Instance().SetSounds(nullptr);
    }
    if (PlayerDataHandler::HasInstance()) PlayerDataHandler::Instance().SetServices({});
    Network::ServerApi::SetInventoryCounts(nullptr);
    Network::ServerApi::SetResearchedTechCount({});
    if (preloadSteps) preloadSteps->SetAdsInitializer({});
    preloadSteps = nullptr;
    if (network) network->SetProfileReader({});
    network = nullptr;
    // Cleared only if the bound analytics are still the ones made here, so a binding set by
    // someone else survives.
    if (ModificationServices::Analytics() == modificationAnalytics.get()) ModificationServices::BindAnalytics(nullptr);
    modificationAnalytics.reset();
    sounds.reset();
    profilePlatform.reset();
    profileEvents.reset();
    saveRequests.reset();
    collection.reset();
    modificationsLink.reset();
    tracking.reset();
    heirlooms = nullptr;
    profileInventory.reset();
}

}  // namespace Game
