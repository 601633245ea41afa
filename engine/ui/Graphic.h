#pragma once

// Contract between UI graphics and the renderer.
//
// - Each frame the renderer calls UiDrawList::Collect (UiDrawList.h), which
//   brings every canvas's layout up to date and returns the visible graphics in
//   draw order: canvases by ascending sort order (ties: enable order), and within
//   a canvas the hierarchy depth first, parents before children, siblings in
//   sibling order. Later items draw over earlier ones.
// - An item carries the world-space quad of the graphic's rect (corners
//   bottom-left, top-left, top-right, bottom-right; for a screen-space canvas
//   world space is screen pixels, origin bottom-left, y up), its colour with the
//   canvas groups' alpha already multiplied in, and the clip rect (screen space,
//   same axes) from the masks above it when Clipped is set.
// - The renderer switches on Graphic::Kind() and reads the concrete class for
//   the rest: Image (sprite, type, fill), RawImage (texture and UV rect), Text.
//   A null or pixel-less sprite or texture draws as the renderer's placeholder
//   (an Image without a sprite is a plain rectangle of its colour).
// - GetMaterial() may be null (plain drawing). Its named parameters are read as
//   the renderer supports them; unknown ones are ignored.
// - Graphics are never drawn with alpha 0, from inactive objects or disabled components.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Material.h"
#include "engine/ui/Math.h"

namespace engine {

class RectTransform;
class Canvas;

enum class GraphicKind { Image, RawImage, Text, Custom };

class Graphic : public Component, public ILayoutElement {
public:
    virtual GraphicKind Kind() const = 0;

    Color GetColor() const { return color_; }
    void SetColor(Color color);
    float GetAlpha() const { return color_.a; }
    void SetAlpha(float alpha);

    // Whether the graphic catches pointer events (and so hides what is under it).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material);

    // The rect on the same object (added with the graphic when missing).
    RectTransform& GetRectTransform() const;
    // The nearest enabled canvas above (or on) the object; null when there is none.
    Canvas* GetCanvas() const;

    // True when a screen point (pixels, y up) falls on the graphic; the event
    // system has already checked the rect, masks and canvas groups.
    virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/) const { return true; }

    // Bumped whenever something the renderer may cache changes (colour, sprite, text, material).
    uint64_t Version() const { return version_; }

    // The layout depends on this graphic (a text's wording, a sprite's size).
    void SetLayoutDirty();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetVerticesDirty() { ++version_; }

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
    uint64_t version_ = 1;
};

}  // namespace engine
