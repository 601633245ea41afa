/*
 * Converts points between world, screen and viewport space for a camera, and picks the camera to
 * use. Both world conversions scale by the same zoom around the screen's centre, so one undoes the
 * other, and the viewport versions go through screen points. The screen size is read on each call,
 * so results follow a resize.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Screen.h"

namespace engine {

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
        // Kept only as the fallback; the loop goes on because a tagged camera may still come.
        if (!first) first = camera;
    }
    return first;
}

float Camera::Zoom() const {
    if (OrthographicSize <= 0) return 1;
    // A screen 960 pixels high with OrthographicSize 5 gives 960 / 10 = 96 pixels per world unit.
    return static_cast<float>(Screen::Height()) / (2 * OrthographicSize);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    if (OrthographicSize <= 0) return world;
    const float zoom = Zoom();
    return {(world.x - Position.x) * zoom + Screen::Width() * 0.5f, (world.y - Position.y) * zoom + Screen::Height() * 0.5f,
            world.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    if (OrthographicSize <= 0) return screen;
    const float zoom = Zoom();
    return {(screen.x - Screen::Width() * 0.5f) / zoom + Position.x, (screen.y - Screen::Height() * 0.5f) / zoom + Position.y,
            screen.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) {
    // The floor of 1 keeps the division defined when the screen has no size.
    const float w = static_cast<float>(std::max(Screen::Width(), 1));
    const float h = static_cast<float>(std::max(Screen::Height(), 1));
    return {screen.x / w, screen.y / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) {
    return {viewport.x * Screen::Width(), viewport.y * Screen::Height(), viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const { return ScreenToViewportPoint(WorldToScreenPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const { return ScreenToWorldPoint(ViewportToScreenPoint(viewport)); }

void Camera::Describe(reflect::TypeBuilder<Camera>& type) {
    type.Field("OrthographicSize", &Camera::OrthographicSize).Field("Position", &Camera::Position);
}

}  // namespace engine
