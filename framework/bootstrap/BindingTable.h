#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::di {
class Container;
}

namespace Bootstrap {

// Every binding the installers make, in installation order: one slot per
// class, under the installer step that binds it. Slots of classes that exist
// carry their binder; the others stay empty until their subsystem provides
// one (Provide, from the application's start-up), and an empty slot is
// skipped. Installing a step runs its slots in table order.
class BindingTable {
public:
    using Binder = std::function<void(engine::di::Container&)>;

    struct Slot {
        std::string Installer;  // "CoreInstaller"
        std::string Step;       // "InstallServices"
        std::string ClassName;  // "NimbrelService"
        Binder Bind;
    };

    // The game's table, with every class that exists bound.
    static BindingTable Game();

    // Gives the slot of className its binder (replacing one it had). False,
    // with an error line and nothing changed, for a class the table does not
    // name or an empty binder.
    bool Provide(std::string_view className, Binder binder);

    // Runs the binders of one step, in table order.
    void Install(std::string_view step, engine::di::Container& container) const;

    const std::vector<Slot>& Slots() const { return slots; }
    const Slot* Find(std::string_view className) const;
    // The class names whose slot has no binder yet, in table order.
    std::vector<std::string> Unbound() const;

    void Add(Slot slot) { slots.push_back(std::move(slot)); }

private:
    std::vector<Slot> slots;
};

// Installer and step names, as the table spells them.
namespace Steps {
inline constexpr std::string_view InstallSignals = "InstallSignals";
inline constexpr std::string_view InstallServices = "InstallServices";
inline constexpr std::string_view InstallTimeService = "InstallTimeService";
inline constexpr std::string_view InstallHandlers = "InstallHandlers";
inline constexpr std::string_view InstallDataAdapters = "InstallDataAdapters";
inline constexpr std::string_view InstallAnalytics = "InstallAnalytics";
inline constexpr std::string_view InstallFactories = "InstallFactories";
inline constexpr std::string_view InstallRules = "InstallRules";
inline constexpr std::string_view BindServicesToInterfaces = "BindServicesToInterfaces";
inline constexpr std::string_view PlatformServices = "PlatformServices";
inline constexpr std::string_view CommonServices = "CommonServices";
inline constexpr std::string_view LocalNotifications = "LocalPushNotificationInstaller";
inline constexpr std::string_view RegistryView = "RegistryInstaller view";
inline constexpr std::string_view NeighbourServices = "Neighbour services";
}  // namespace Steps

}  // namespace Bootstrap
