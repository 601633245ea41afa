/*
 * Registers the chest repository, two chest rules and the rewarded-ad adapter in the binding
 * table, and passes ad requests on to the ads handler. The table is given lambdas, so the binding
 * happens when one is run with a container, not when ProvideChestBindings is called.
 */
#include "game/ChestBindings.h"

#include "engine/core/Debug.h"
#include "engine/di/Container.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/bootstrap/InjectionExtensions.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/ISessionEvents.h"
#include "services/ads/AppLovinHandler.h"

namespace Game {

void ChestAdsAdapter::ShowRewardedAds(Config::AdvertismentType type, std::function<void(bool)> callback) {
    // The pointer is null until Construct runs. Answering false tells the caller that no ad was
    // shown; the callback is tested first because calling an empty std::function throws.
    if (!ads) {
        engine::Debug::Log("[Chests] no ads handler; the chest stays closed");
        if (callback) callback(false);
        return;
    }
    ads->ShowRewardedAds(type, std::move(callback));
}

void ProvideChestBindings(Bootstrap::BindingTable& table) {
    using engine::di::Container;
    using Utils::InjectionExtensions;
    table.Provide("ChestRepository", [](Container& c) { InjectionExtensions::InstallService<ChestRepository>(c); });
    table.Provide("OpenChestGameRule", [](Container& c) { InjectionExtensions::InstallRule<OpenChestGameRule>(c); });
    table.Provide("ChestUpdateGameRule",
                  [](Container& c) { InjectionExtensions::InstallRule<ChestUpdateGameRule>(c); });
    table.Add({"CoreInstaller", std::string(Bootstrap::Steps::InstallHandlers), "ChestAds",
               [](Container& c) { c.Bind<IChestRewardedAds>().To<ChestAdsAdapter>().AsSingle(); }});
}

}  // namespace Game
