#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Math.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
}

// An orthographic view of the world. Screen points are pixels with the origin
// at the bottom left; viewport points run 0..1 across the screen; z passes
// through unchanged. With OrthographicSize 0 (the default) world units are
// screen pixels, as for a screen-space canvas; otherwise Position is the
// world point at the screen's centre and OrthographicSize half the world
// height the screen shows.
class Camera final : public Component {
public:
    // The first enabled camera on an active object tagged "MainCamera", else
    // the first enabled camera; null when there is none.
    static Camera* Main();

    float OrthographicSize = 0;
    Vector3 Position;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    static Vector3 ScreenToViewportPoint(Vector3 screen);
    static Vector3 ViewportToScreenPoint(Vector3 viewport);

    static void Describe(reflect::TypeBuilder<Camera>& type);

private:
    // Screen pixels per world unit.
    float Zoom() const;
};

}  // namespace engine
