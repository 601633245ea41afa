/*
 * Supplies a loading screen with nothing to draw: Load creates an object, keeps it across scene
 * loads and returns a wrapper that passes show and hide calls on to it.
 */
#include "framework/sceneflow/ILoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"

namespace SceneFlow {

namespace {

class StandInLoadingScreen final : public ILoadingScreen {
public:
    explicit StandInLoadingScreen(engine::GameObject& object) : object(object) {}
    bool Exists() const override { return object.IsAlive(); }
    bool IsActive() const override { return object && object->ActiveSelf(); }
    void SetActive(bool active) override {
        // The wrapper can outlive the object; the call then does nothing.
        if (object) object->SetActive(active);
    }

private:
    engine::Handle<engine::GameObject> object;
};

}  // namespace

std::unique_ptr<ILoadingScreen> StandInLoadingScreenLoader::Load(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // The name is what follows the last slash, so "Prefabs/CanvasLoading" gives "CanvasLoading"; a
    // path without a slash is used whole.
    engine::GameObject& object = engine::GameObject::Create(slash == std::string::npos ? path : path.substr(slash + 1));
    engine::SceneManager::DontDestroyOnLoad(object);
    object.SetActive(false);
    return std::make_unique<StandInLoadingScreen>(object);
}

}  // namespace SceneFlow
