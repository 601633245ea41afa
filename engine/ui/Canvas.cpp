/*
 * Fits root canvases to the screen and lists the canvases to draw. Enabled canvases sit in one
 * static registry, which OnEnable fills and OnDisable and the destructor empty. A change of
 * reference resolution or match, enabling, and ForceUpdateCanvases all lead to UpdateRootRect,
 * which leaves nested canvases alone.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::~Canvas() {
    // Also when a scene is torn down without the usual callbacks.
    auto& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}

void Canvas::SetReferenceResolution(Vector2 value) {
    // Written as a negation so that NaN is refused too. ScaleFactor divides by both components and
    // takes logarithms, so neither may be zero or negative.
    if (!(value.x > 0 && value.y > 0)) {
        Debug::LogWarning("Canvas '" + Name() + "': reference resolution must be positive; using 1080 x 1920");
        value = DefaultReferenceResolution;
    }
    referenceResolution_ = value;
    UpdateRootRect();
}

void Canvas::SetMatchWidthOrHeight(float value) {
    match_ = Clamp01(value);
    UpdateRootRect();
}

float Canvas::ScaleFactor() const {
    float w = float(Screen::Width()), h = float(Screen::Height());
    float logW = std::log2(w / referenceResolution_.x);
    float logH = std::log2(h / referenceResolution_.y);
    return std::exp2(Lerp(logW, logH, match_));
}

bool Canvas::IsRootCanvas() const {
    // Disabled canvases above do not count, so disabling a parent canvas can turn a nested one
    // into a root.
    for (GameObject* go = GetGameObject().Parent(); go; go = go->Parent()) {
        if (Canvas* c = go->GetComponent<Canvas>(); c && c->Enabled()) return false;
    }
    return true;
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    // The walk goes on to the top instead of stopping at the first canvas found, so the outermost
    // enabled one wins.
    for (GameObject* go = GetGameObject().Parent(); go; go = go->Parent()) {
        if (Canvas* c = go->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    }
    return *root;
}

RectTransform& Canvas::GetRectTransform() const {
    GameObject& go = GetGameObject();
    if (RectTransform* rect = go.GetComponent<RectTransform>()) return *rect;
    // Adds the missing component, so this const method can change the game object.
    return go.AddComponent<RectTransform>();
}

void Canvas::UpdateRootRect() {
    if (!IsRootCanvas()) return;
    RectTransform& rect = GetRectTransform();
    float scale = ScaleFactor();
    Vector2 screen{float(Screen::Width()), float(Screen::Height())};
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0.5f, 0.5f});
    // Size times scale gives the screen again: 2160 x 3840 at scale 2 becomes 1080 x 1920 units.
    // With both anchors at the corner and a central pivot, half the screen size centres the rect.
    rect.SetSizeDelta(screen / scale);
    rect.SetAnchoredPosition(screen * 0.5f);
    rect.SetLocalScale({scale, scale, scale});
    rect.SetLocalEulerAngles({0, 0, 0});
}

void Canvas::ForceUpdateCanvases() {
    // Root rects come first because the layouts below them depend on their size.
    for (Canvas* canvas : Registry()) canvas->UpdateRootRect();
    LayoutRebuilder::RebuildPending();
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* canvas : Registry()) {
        if (!canvas->IsActiveAndEnabled()) continue;
        if (canvas->IsRootCanvas() || canvas->OverrideSorting()) out.push_back(canvas);
    }
    // The registry is in enabling order, and a stable sort keeps that order for ties.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return out;
}

void Canvas::Awake() { GetRectTransform(); }

void Canvas::OnEnable() {
    auto& registry = Registry();
    // Keeps a canvas from being listed, and so drawn, twice.
    if (std::find(registry.begin(), registry.end(), this) == registry.end()) registry.push_back(this);
    LayoutRebuilder::InstallFrameHook();
    UpdateRootRect();
}

void Canvas::OnDisable() {
    auto& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}

void Canvas::Describe(reflect::TypeBuilder<Canvas>& type) {
    type.Property("ReferenceResolution", &Canvas::ReferenceResolution, &Canvas::SetReferenceResolution)
        .Property("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight, &Canvas::SetMatchWidthOrHeight)
        .Property("SortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder)
        .Property("OverrideSorting", &Canvas::OverrideSorting, &Canvas::SetOverrideSorting);
}

}  // namespace engine
