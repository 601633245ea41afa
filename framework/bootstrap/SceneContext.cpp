/*
 * Gives a scene its own child of the project container and injects the scene's objects from it
 * when the component awakes. OnDestroy disposes that child again.
 */
#include "framework/bootstrap/SceneContext.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "framework/bootstrap/ProjectContext.h"

namespace Bootstrap {

SceneContext::SceneContext() = default;

SceneContext::SceneContext(Installer installer) : installer(std::move(installer)) {}

SceneContext::~SceneContext() = default;

void SceneContext::Awake() {
    engine::di::Container* project = ProjectContext::Container();
    // Reached when no project container exists yet; this one is built from default settings.
    if (!project) project = ProjectContext::Create();
    if (!project) {
        engine::Debug::LogError("[Bootstrap] scene " + GetGameObject().GetScene().Name() +
                                " is not injected: there is no project container");
        return;
    }
    container = project->CreateChild();
    const std::string sceneName = GetGameObject().GetScene().Name();
    try {
        // The optional installer must add its bindings before Start, and injection needs the
        // started container.
        if (installer) installer(*container);
        container->Start();
        for (engine::GameObject* root : GetGameObject().GetScene().GetRootGameObjects()) {
            injected += container->InjectGameObject(*root);
        }
    } catch (const std::exception& error) {
        engine::Debug::LogError("[Bootstrap] scene " + sceneName + " cannot be injected: " + error.what());
        // Dropping the container after a failure leaves it null, so OnDestroy has nothing to
        // dispose a second time.
        container->Dispose();
        container.reset();
    }
}

void SceneContext::OnDestroy() {
    if (container) container->Dispose();
    container.reset();
}

}  // namespace Bootstrap
