/*
 * Keeps a graphic's colour and material, and signals changes in two strengths: a version bump for
 * looks alone, and a bump plus a layout rebuild request when size may matter or the component is
 * switched on or off.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::SetColor(Color color) {
    if (color_ == color) return;
    color_ = color;
    SetVerticesDirty();
}

void Graphic::SetAlpha(float alpha) { SetColor(color_.WithAlpha(alpha)); }

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    SetVerticesDirty();
}

RectTransform& Graphic::GetRectTransform() const {
    GameObject& go = GetGameObject();
    if (RectTransform* rect = go.GetComponent<RectTransform>()) return *rect;
    return go.AddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    for (GameObject* go = &GetGameObject(); go; go = go->Parent()) {
        // A disabled canvas does not end the search; the walk goes on to the parents.
        if (Canvas* canvas = go->GetComponent<Canvas>(); canvas && canvas->Enabled()) return canvas;
    }
    return nullptr;
}

void Graphic::SetLayoutDirty() {
    SetVerticesDirty();
    // Looks the rect up directly, because GetRectTransform would add a missing one.
    if (RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void Graphic::Awake() { GetRectTransform(); }
void Graphic::OnEnable() { SetLayoutDirty(); }
void Graphic::OnDisable() { SetLayoutDirty(); }

}  // namespace engine
