#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "framework/config/RegistryLoader.h"

namespace engine::di {
class Container;
}

namespace Bootstrap {

// Loads the sixteen configuration registries and binds each, owned by the
// container, to itself and its interfaces; then binds the notification rows
// (a std::vector<Data::LocalPushNotificationSettings>) and the general
// settings record.
class RegistryInstaller {
public:
    explicit RegistryInstaller(std::filesystem::path configFolder = Config::RegistryLoader::DefaultFolder());

    void InstallBindings(engine::di::Container& container);
    // The same bindings into another container.
    void InstallBindingsWithCustomContainer(engine::di::Container& container);

    // The container installed into last, or null.
    engine::di::Container* Container() const { return container; }

    // Registry names (and file names without ".json") in binding order.
    static const std::array<std::string_view, 16>& RegistryNames();

private:
    Config::RegistryLoader loader;
    engine::di::Container* container = nullptr;
};

}  // namespace Bootstrap
