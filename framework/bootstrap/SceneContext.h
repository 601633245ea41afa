#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"

namespace engine::di {
class Container;
}

namespace Bootstrap {

// A scene's injection context. When it wakes it builds the scene's child
// container under the project container (creating that one first if the run
// has none), starts it and injects every object of its scene. The child
// container ends with the component.
class SceneContext : public engine::Component {
public:
    using Installer = std::function<void(engine::di::Container&)>;

    SceneContext();
    // Bindings of this scene only, made before the child container starts.
    explicit SceneContext(Installer installer);
    ~SceneContext() override;

    // Null before it woke, or when the scene could not be wired.
    engine::di::Container* Container() const { return container.get(); }
    int InjectedCount() const { return injected; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Installer installer;
    std::unique_ptr<engine::di::Container> container;
    int injected = 0;
};

}  // namespace Bootstrap
