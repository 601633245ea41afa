#pragma once

namespace engine::di {
class Container;
}

namespace Bootstrap {

class BindingTable;

// The project container's installer: the core, social and game installers,
// then the local-notification installer and the stand-ins of the tutorial.
class MainInstaller {
public:
    explicit MainInstaller(const BindingTable& table) : table(table) {}
    void InstallBindings(engine::di::Container& container);

private:
    const BindingTable& table;
};

}  // namespace Bootstrap
