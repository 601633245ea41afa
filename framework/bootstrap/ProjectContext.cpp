/*
 * Keeps the single project container in a function-local static and controls its life from Create
 * to Dispose. Create assembles and starts the container in a local variable and publishes it only
 * on success, so HasInstance and Container report nothing while it is still being installed.
 */
#include "framework/bootstrap/ProjectContext.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/di/Container.h"
#include "framework/bootstrap/MainInstaller.h"
#include "framework/config/RegistryInstaller.h"
#include "framework/config/RegistryLoader.h"

namespace Bootstrap {

namespace {

std::unique_ptr<engine::di::Container>& Instance() {
    static std::unique_ptr<engine::di::Container> container;
    return container;
}

}  // namespace

// Default settings use a fresh BindingTable::Game(), without binders provided to any other table.
engine::di::Container* ProjectContext::Create() { return Create(Settings{}); }

engine::di::Container* ProjectContext::Create(Settings settings) {
    // With a container already in place, the folder and table passed in are ignored.
    if (Instance()) return Instance().get();
    std::filesystem::path folder =
        settings.ConfigFolder.empty() ? Config::RegistryLoader::DefaultFolder() : settings.ConfigFolder;
    auto container = std::make_unique<engine::di::Container>();
    try {
        MainInstaller(settings.Table).InstallBindings(*container);
        RegistryInstaller registries(folder);
        registries.InstallBindings(*container);
        settings.Table.Install(Steps::RegistryView, *container);
        container->Start();
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("[Bootstrap] the project container cannot start: ") + error.what());
        // The container was never published, so disposing it here leaves Instance() null and a
        // later Create starts from scratch.
        container->Dispose();
        return nullptr;
    }
    // Slots without a binder do not stop the start; they are only counted and named in the log.
    // With 10 slots and 3 unbound, the line reads "7 of 10".
    const std::vector<std::string> waiting = settings.Table.Unbound();
    std::string line = "[Bootstrap] project container started from " + folder.string() + "; " +
                       std::to_string(settings.Table.Slots().size() - waiting.size()) + " of " +
                       std::to_string(settings.Table.Slots().size()) + " installer bindings in place";
    engine::Debug::Log(line);
    if (!waiting.empty()) {
        std::string names;
        for (const std::string& name : waiting) names += (names.empty() ? "" : ", ") + name;
        engine::Debug::Log("[Bootstrap] not bound yet: " + names);
    }
    Instance() = std::move(container);
    return Instance().get();
}

bool ProjectContext::HasInstance() { return Instance() != nullptr; }

engine::di::Container* ProjectContext::Container() { return Instance().get(); }

void ProjectContext::Dispose() {
    // Taken out first, so nothing disposing can reach a half-torn container through here.
    std::unique_ptr<engine::di::Container> container = std::move(Instance());
    if (container) container->Dispose();
}

}  // namespace Bootstrap
