#include "game/ChestBindings.h"

#include "engine/core/Debug.h"
#include "engine/di/Container.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/bootstrap/InjectionExtensions.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/ISessionEvents.h"

namespace Game {

void StandInChestAds::ShowRewardedAds(Config::AdvertismentType, std::function<void(bool)> callback) {
    engine::Debug::Log("[Chests] no rewarded ads in this build; the chest stays closed");
    if (callback) callback(false);
}

void ProvideChestBindings(Bootstrap::BindingTable& table) {
    using engine::di::Container;
    using Utils::InjectionExtensions;
    table.Provide("ChestRepository", [](Container& c) { InjectionExtensions::InstallService<ChestRepository>(c); });
    table.Provide("OpenChestGameRule", [](Container& c) { InjectionExtensions::InstallRule<OpenChestGameRule>(c); });
    table.Provide("ChestUpdateGameRule",
                  [](Container& c) { InjectionExtensions::InstallRule<ChestUpdateGameRule>(c); });
    table.Add({"CoreInstaller", std::string(Bootstrap::Steps::InstallHandlers), "ChestAds",
               [](Container& c) { c.Bind<IChestRewardedAds>().To<StandInChestAds>().AsSingle(); }});
}

}  // namespace Game
