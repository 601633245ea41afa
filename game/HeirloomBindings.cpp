/*
 * Fills the heirloom slots of the binding table. Each slot gets a small function that captures
 * nothing and works only on the container passed to it, so nothing is built while the table is
 * being filled. The repository, the slot service and the profile adapter are installed as
 * services, the builder and factories as plain singles, and the game actions as rules.
 */
#include "game/HeirloomBindings.h"

#include "economy/heirlooms/HeirloomBuilder.h"
#include "economy/heirlooms/HeirloomGameRules.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/heirlooms/HeirloomSlotService.h"
#include "economy/heirlooms/HeirloomViewFactory.h"
#include "engine/di/Container.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/bootstrap/InjectionExtensions.h"
#include "framework/session/ISessionEvents.h"
#include "persistence/profile/HeirloomDataAdapter.h"

namespace Game {

void ProvideHeirloomBindings(Bootstrap::BindingTable& table) {
    using engine::di::Container;
    using Utils::InjectionExtensions;
    table.Provide("HeirloomRepository",
                  [](Container& c) { InjectionExtensions::InstallService<HeirloomRepository>(c); });
    table.Provide("HeirloomSlotService", [](Container& c) {
        // The second type is the interface through which the session reaches the slot service.
        InjectionExtensions::InstallService<HeirloomSlotService, Session::IHeirloomSlotService>(c);
    });
    table.Provide("HeirloomDataAdapter", [](Container& c) {
        // GameWiring::Construct takes Data::IProfileHeirlooms by reference, so this slot is
        // required: the profile gets its heirlooms through it.
        InjectionExtensions::InstallService<HeirloomDataAdapter, Data::IProfileHeirlooms>(c);
    });
    // The builder and both factories are bound under their own types, with no interface, and
    // AsSingle gives each one shared object.
    table.Provide("HeirloomBuilder", [](Container& c) { c.Bind<HeirloomBuilder>().AsSingle(); });
    table.Provide("HeirloomViewFactory", [](Container& c) { c.Bind<HeirloomViewFactory>().AsSingle(); });
    table.Provide("HeirloomRewardFactory", [](Container& c) { c.Bind<HeirloomRewardFactory>().AsSingle(); });
    // The four rules each have their own slot, so one can be changed without the others.
    table.Provide("GenerateHeirloomGameRule",
                  [](Container& c) { InjectionExtensions::InstallRule<GenerateHeirloomGameRule>(c); });
    table.Provide("AssignHeirloomGameRule",
                  [](Container& c) { InjectionExtensions::InstallRule<AssignHeirloomGameRule>(c); });
    table.Provide("UpgradeHeirloomGameRule",
                  [](Container& c) { InjectionExtensions::InstallRule<UpgradeHeirloomGameRule>(c); });
    table.Provide("SellHeirloomGameRule",
                  [](Container& c) { InjectionExtensions::InstallRule<SellHeirloomGameRule>(c); });
}

}  // namespace Game
