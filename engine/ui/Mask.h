#pragma once

#include "engine/core/Component.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
}

// Clips the graphics and raycasts of the object's descendants to its rect
// (the axis-aligned bounds of its world corners). Nested masks intersect.
class Mask : public Component {
public:
    // Whether the graphic on the mask's own object is drawn (it never clips itself).
    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }

    static void Describe(reflect::TypeBuilder<Mask>& type);

private:
    bool showMaskGraphic_ = true;
};

// A mask that needs no graphic of its own; clips the same way.
class RectMask2D final : public Mask {
public:
    static void Describe(reflect::TypeBuilder<RectMask2D>& type);
};

}  // namespace engine
