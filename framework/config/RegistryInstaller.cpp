/*
 * Loads the configuration registries from their JSON files and binds them into a dependency
 * container. InstallBindings sends each type through BindRegistry, which loads it, hands it to the
 * container and returns a reference. Two of those references are kept to bind the general settings
 * record and the notification rows separately at the end. A missing or malformed file does not
 * stop the installation, because the loader still returns a registry with its defaults.
 */
#include "framework/config/RegistryInstaller.h"

#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "framework/config/AdsRegistry.h"
#include "framework/config/AdsSettings.h"
#include "framework/config/AnalyticsRegistry.h"
#include "framework/config/AppLovinSettingsRegistry.h"
#include "framework/config/ChestSettingsRegistry.h"
#include "framework/config/DebugSettings.h"
#include "framework/config/GeneralSettingsRegistry.h"
#include "framework/config/HeirloomEffectSettingsRegistry.h"
#include "framework/config/IAPSettingsRegistry.h"
#include "framework/config/LeaderboardsSettingsRegistry.h"
#include "framework/config/LevelRegistry.h"
#include "framework/config/LocalPushNotificationSettingsRegistry.h"
#include "framework/config/NetworkSettings.h"
#include "framework/config/NimbrelSettingsRegistry.h"
#include "framework/config/SocialAchievementsRegistry.h"
#include "framework/config/ViewConfig.h"

namespace Bootstrap {

namespace {

// Every registry is bound to its own class and to IRegistry; Interfaces adds further ones, such as
// IGameDataSettings. The returned reference is valid only as long as the container keeps the
// instance.
template <typename T, typename... Interfaces>
T& BindRegistry(engine::di::Container& container, const Config::RegistryLoader& loader) {
    std::unique_ptr<T> registry = loader.Load<T>();
    // Taken before the move below, which leaves the unique_ptr null. Moving the pointer does not
    // move the object, so the reference still holds afterwards.
    T& bound = *registry;
    container.Bind<T>().template WithInterfaces<Config::IRegistry, Interfaces...>().FromInstance(std::move(registry));
    return bound;
}

}  // namespace

// Only stores the folder; no file is read until InstallBindings runs.
RegistryInstaller::RegistryInstaller(std::filesystem::path configFolder) : loader(std::move(configFolder)) {}

const std::array<std::string_view, 16>& RegistryInstaller::RegistryNames() {
    // Kept in step with InstallBindings by hand. The loader takes its file names from the
    // described type names, not from this list. The size is fixed at 16: an extra name does not
    // compile, but a dropped one leaves an empty entry at the end.
    static const std::array<std::string_view, 16> names = {
        "GeneralSettingsRegistry", "ViewConfig", "NetworkSettings", "DebugSettings",
        "SocialAchievementsRegistry", "AnalyticsRegistry", "AdsRegistry", "AdsSettings",
        "IAPSettingsRegistry", "LeaderboardsSettingsRegistry", "ChestSettingsRegistry",
        "HeirloomEffectSettingsRegistry", "LocalPushNotificationSettingsRegistry", "NimbrelSettingsRegistry",
        "LevelRegistry", "AppLovinSettingsRegistry"};
    return names;
}

void RegistryInstaller::InstallBindings(engine::di::Container& target) {
    // The parameter is called target here so that container means the member, which Container()
    // returns.
    container = &target;
    // One of the four registries also bound as IGameDataSettings, with the chest, heirloom effect
    // and notification ones. The reference is kept because its record gets a binding of its own
    // below.
    auto& general = BindRegistry<Config::GeneralSettingsRegistry, Config::IGameDataSettings>(target, loader);
    BindRegistry<Config::ViewConfig>(target, loader);
    BindRegistry<Config::NetworkSettings>(target, loader);
    BindRegistry<Data::DebugSettings>(target, loader);
    // Leaderboards derive from the achievements registry: each is bound to
    // its own class only, or asking for the achievements would be ambiguous.
    BindRegistry<Config::SocialAchievementsRegistry>(target, loader);
    BindRegistry<Config::AnalyticsRegistry>(target, loader);
    BindRegistry<Config::AdsRegistry>(target, loader);
    BindRegistry<Config::AdsSettings>(target, loader);
    BindRegistry<Config::IAPSettingsRegistry>(target, loader);
    BindRegistry<Config::LeaderboardsSettingsRegistry>(target, loader);
    BindRegistry<Config::ChestSettingsRegistry, Config::IGameDataSettings>(target, loader);
    BindRegistry<Config::HeirloomEffectSettingsRegistry, Config::IGameDataSettings>(target, loader);
    // Kept so the rows can be copied into a separate vector binding below. That copy is a
    // snapshot: a later SetItems on the registry does not reach it.
    auto& notifications =
        BindRegistry<Config::LocalPushNotificationSettingsRegistry, Config::IGameDataSettings>(target, loader);
    BindRegistry<Config::NimbrelSettingsRegistry>(target, loader);
    BindRegistry<Config::LevelRegistry>(target, loader);
    BindRegistry<Config::AppLovinSettingsRegistry>(target, loader);

    // The fade canvas waits for the UI layer, which builds it from
    // ViewConfig::WhiteOutCanvas.

    target.Bind<std::vector<Data::LocalPushNotificationSettings>>().FromInstance(
        std::make_unique<std::vector<Data::LocalPushNotificationSettings>>(notifications.GetItems()));
    target.Bind<Data::GeneralSettings>().FromInstance(general.Data());
}

// Container() returns this target afterwards, as the call goes through InstallBindings.
void RegistryInstaller::InstallBindingsWithCustomContainer(engine::di::Container& target) { InstallBindings(target); }

}  // namespace Bootstrap
