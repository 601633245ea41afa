#pragma once

namespace engine::di {
class Container;
}

namespace Bootstrap {

// Binds nothing: the game's own services live in the other installers.
class GameInstaller {
public:
    void InstallBindings(engine::di::Container& container) { InstallServices(container); }
    void InstallServices(engine::di::Container&) {}
};

}  // namespace Bootstrap
