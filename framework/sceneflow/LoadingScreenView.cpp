/*
 * Builds the loading screen from its template and wraps it for the scene flow. Load fetches the
 * template by path, instantiates it and returns a wrapper that shows or hides the whole object.
 * The component on the template sets the look itself in Awake, with full opacity and a pulsing
 * text.
 */
#include "framework/sceneflow/LoadingScreenView.h"

#include "engine/anim/Tween.h"
#include "engine/anim/TweenExtensions.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeInfo.h"

void LoadingScreenView::Awake() {
    // The component may sit below the root, so the climb finds the topmost object and the whole
    // tree is kept.
    engine::GameObject* root = &GetGameObject();
    while (root->Parent()) root = root->Parent();
    engine::SceneManager::DontDestroyOnLoad(*root);
    // Overrides whatever the template stored for the canvas: switched on and opaque.
    if (_canvas) {
        _canvas->GetGameObject().SetActive(true);
        _canvas->SetAlpha(1.0f);
    }
    // A loop count of -1 repeats without end, and Yoyo runs every second pass backwards. At 0.5 s
    // a pass, text that starts at alpha 1 falls to 0.2 and is back at 1 after one second.
    if (_text) engine::DOFade(*_text, TextFadeAlpha, TextFadeSeconds).SetLoops(-1, engine::LoopType::Yoyo);
}

void LoadingScreenView::Describe(engine::reflect::TypeBuilder<LoadingScreenView>& type) {
    type.Field("_canvas", &LoadingScreenView::_canvas).Field("_text", &LoadingScreenView::_text);
}

REGISTER_TEMPLATE_COMPONENT(LoadingScreenView);

namespace SceneFlow {

namespace {

class TemplateLoadingScreen final : public ILoadingScreen {
public:
    explicit TemplateLoadingScreen(engine::GameObject& object) : object(&object) {}
    bool Exists() const override { return static_cast<bool>(object); }
    bool IsActive() const override { return object && object->ActiveSelf(); }
    void SetActive(bool active) override {
        if (object) object->SetActive(active);
    }

private:
    engine::Handle<engine::GameObject> object;
};

}  // namespace

std::unique_ptr<ILoadingScreen> TemplateLoadingScreenLoader::Load(const std::string& path) {
    const auto original = engine::Resources::Load<engine::Template>(path);
    if (!original) {
        engine::Debug::LogError("[PreloaderRule] no loading screen template at " + path);
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(*original);
    if (!object) return nullptr;
    // Only a warning, because the object can still be shown and hidden without the view.
    if (!object->GetComponentInChildren<LoadingScreenView>(true))
        engine::Debug::LogWarning("[PreloaderRule] " + path + " has no LoadingScreenView");
    // Awake does this for a tree that has the view; this call also covers one without it.
    engine::SceneManager::DontDestroyOnLoad(*object);
    return std::make_unique<TemplateLoadingScreen>(*object);
}

}  // namespace SceneFlow
