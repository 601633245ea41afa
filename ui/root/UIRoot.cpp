/*
 * Holds two helpers of the root canvas: one turns UI positions into viewport points, the other
 * fits a panel to the safe area. The panel is fitted once in Awake, then a coroutine started in
 * OnEnable watches the orientation. Refresh stores the orientation it worked with, and the
 * coroutine compares against that value.
 */
#include "ui/root/UIRoot.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "ui/navigation/NavigationPanel.h"

engine::Vector3 UIRoot::ConvertToScreen(engine::Vector3 uiPosition) const {
    if (engine::Camera* camera = MainCamera.Get()) return camera->WorldToViewportPoint(uiPosition);
    // The root's own camera has priority; the main camera answers only when that handle is empty.
    if (engine::Camera* camera = engine::Camera::Main()) return camera->WorldToViewportPoint(uiPosition);
    // A screen-space canvas: world units are screen pixels.
    const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
    // The lower bound of 1 keeps the division below valid when the screen reports no size.
    const float height = static_cast<float>(std::max(1, engine::Screen::Height()));
    // On a 1920 by 1080 screen, (960, 270) becomes (0.5, 0.25, 0).
    return {uiPosition.x / width, uiPosition.y / height, 0};
}

void UIRoot::Describe(engine::reflect::TypeBuilder<UIRoot>& type) {
    type.Field("CraftedResourceListCreator", &UIRoot::CraftedResourceListCreator)
        .Field("RawResourceListCreator", &UIRoot::RawResourceListCreator)
        .Field("ResourcesPanel", &UIRoot::ResourcesPanel)
        .Field("NavigationPanel", &UIRoot::NavigationPanel)
        .Field("RightArrow", &UIRoot::RightArrow)
        .Field("LeftArrow", &UIRoot::LeftArrow);
}

void SafeAreaView::Awake() {
    // A rect set beforehand is kept, so the view can steer a panel on another object.
    if (!_rectTransform) _rectTransform = engine::RectTransform::Of(GetGameObject());
    Refresh();
}

void SafeAreaView::OnEnable() { StartCoroutine(Watch()); }

engine::Routine SafeAreaView::Watch() {
    while (true) {
        // The wait comes first because Awake has already fitted the panel. A turn of the device is
        // noticed after about one interval at most, half a second by default.
        co_await engine::WaitForSeconds(_timeInterval);
        if (static_cast<int>(engine::Screen::Orientation()) != _deviceOrientation) Refresh();
    }
}

engine::Rect SafeAreaView::GetSafeArea() { return engine::Screen::SafeArea(); }

void SafeAreaView::Refresh() {
    _deviceOrientation = static_cast<int>(engine::Screen::Orientation());
    engine::RectTransform* rect = _rectTransform.Get();
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    if (!rect || width <= 0 || height <= 0) return;
    const engine::Rect area = GetSafeArea();
    // Anchors are fractions of the parent, so the parent has to cover the whole screen. On a 1000
    // by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05) and (1,
    // 0.95).
    rect->SetAnchorMin({area.x / width, area.y / height});
    rect->SetAnchorMax({(area.x + area.width) / width, (area.y + area.height) / height});
}

void SafeAreaView::Describe(engine::reflect::TypeBuilder<SafeAreaView>& type) {
    type.Field("_rectTransform", &SafeAreaView::_rectTransform).Field("_timeInterval", &SafeAreaView::_timeInterval);
}

REGISTER_TEMPLATE_COMPONENT(UIRoot);
REGISTER_TEMPLATE_COMPONENT(SafeAreaView);
