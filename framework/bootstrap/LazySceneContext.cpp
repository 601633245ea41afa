#include "framework/bootstrap/LazySceneContext.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "framework/bootstrap/ProjectContext.h"
#include "framework/bootstrap/SceneContext.h"

namespace Bootstrap {

void LazySceneContext::Awake() {
    if (ProjectContext::HasInstance()) {
        StartCoroutine(AddContextLater(InjectDelaySeconds));
    } else {
        StartCoroutine(LoadFallbackLater(NoProjectDelaySeconds));
    }
}

engine::Routine LazySceneContext::AddContextLater(float delay) {
    co_await engine::WaitForSeconds(delay);
    // A context would bring up a fresh project container of its own; after the
    // run's container is gone (shut down meanwhile) that is not wanted.
    if (!ProjectContext::HasInstance()) {
        engine::Debug::LogWarning("[Bootstrap] the project container went away; the game scene is not injected");
        co_return;
    }
    if (!GetGameObject().GetComponent<SceneContext>()) GetGameObject().AddComponent<SceneContext>();
}

engine::Routine LazySceneContext::LoadFallbackLater(float delay) {
    co_await engine::WaitForSeconds(delay);
    engine::SceneManager::LoadScene(std::string(FallbackScene));
}

}  // namespace Bootstrap
