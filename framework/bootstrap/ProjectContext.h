#pragma once

#include <filesystem>
#include <memory>

#include "framework/bootstrap/BindingTable.h"

namespace engine::di {
class Container;
}

namespace Bootstrap {

// The owner of the project container, which lives for the whole run: built
// once from MainInstaller and RegistryInstaller, then started. Scene
// containers are its children. Main thread only.
class ProjectContext {
public:
    struct Settings {
        // Where the registries are read from; empty means config/ under the assets folder.
        std::filesystem::path ConfigFolder;
        BindingTable Table = BindingTable::Game();
    };

    // Builds, installs and starts the container. When one exists already it is
    // returned unchanged. Null, with the wiring error logged and nothing kept,
    // when the container cannot start.
    static engine::di::Container* Create(Settings settings);
    static engine::di::Container* Create();

    static bool HasInstance();
    // Null before Create and after Dispose.
    static engine::di::Container* Container();

    // Disposes every scene container, then the project's services, newest first.
    static void Dispose();
};

}  // namespace Bootstrap
