/*
 * Holds what an image or raw image shows and turns it into layout sizes and a drawing rectangle. A
 * new sprite or texture marks the layout dirty, because the preferred size is read from it, while
 * the fill and aspect settings mark just the vertices. DrawRect computes its result from the
 * current rect, sprite and pivot on each call, so it has no cached state to refresh.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    // Compares pointers, not contents, so setting the same shared sprite again costs no layout
    // pass.
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    SetLayoutDirty();
}

std::string Image::SpriteName() const { return sprite_ ? sprite_->Name : std::string(); }

void Image::SetType(Type type) {
    type_ = type;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetVerticesDirty();
}
void Image::SetFillOrigin(FillOrigin origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool value) {
    fillClockwise_ = value;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // Clamping comes before the comparison, so 1.5 on an image already at 1 counts as no change.
    float clamped = Clamp01(amount);
    if (clamped == fillAmount_) return;
    fillAmount_ = clamped;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool value) {
    preserveAspect_ = value;
    SetVerticesDirty();
}

Rect Image::DrawRect() const {
    Rect r = GetRectTransform().GetRect();
    if (!preserveAspect_ || !sprite_) return r;
    Vector2 size = sprite_->Size();
    // Guards both divisions below: without a positive width and height on both sides there is no
    // usable aspect, so the plain rect is returned.
    if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteRatio = size.x / size.y;
    float rectRatio = r.width / r.height;
    Vector2 pivot = GetRectTransform().Pivot();
    if (spriteRatio > rectRatio) {
        // The sprite is wider in shape than the rect, so the width is kept and the height shrinks.
        // A 200x100 sprite in a 100x100 rect gives h = 100 / 2 = 50; with pivot.y 0.5 half of the
        // spare 50 goes below the quad, with pivot.y 0 none does.
        float h = r.width / spriteRatio;
        return {r.x, r.y + (r.height - h) * pivot.y, r.width, h};
    }
    // The height is kept here: a 50x100 sprite in a 100x100 rect gives w = 50. Equal ratios also
    // end here and fill the rect.
    float w = r.height * spriteRatio;
    return {r.x + (r.width - w) * pivot.x, r.y, w, r.height};
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform& rect = GetRectTransform();
    // The anchors are brought together first, since the size delta equals the whole size only when
    // they span no part of the parent.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(sprite_->Size());
}

float Image::PreferredWidth() const { return sprite_ ? sprite_->Size().x : 0; }
float Image::PreferredHeight() const { return sprite_ ? sprite_->Size().y : 0; }

void Image::Describe(reflect::TypeBuilder<Image>& type) {
    type.Property("Sprite", &Image::GetSprite, &Image::SetSprite)
        .Property("Color", &Image::GetColor, &Image::SetColor)
        .Property("RaycastTarget", &Image::RaycastTarget, &Image::SetRaycastTarget)
        .Property("Type", &Image::GetType, &Image::SetType)
        .Property("FillMethod", &Image::GetFillMethod, &Image::SetFillMethod)
        .Property("FillOrigin", &Image::GetFillOrigin, &Image::SetFillOrigin)
        .Property("FillClockwise", &Image::FillClockwise, &Image::SetFillClockwise)
        .Property("FillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Property("PreserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect);
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    if (texture_ == texture) return;
    texture_ = std::move(texture);
    SetLayoutDirty();
}

void RawImage::SetUvRect(Rect rect) {
    uvRect_ = rect;
    SetVerticesDirty();
}

// Scaled by the part of the texture shown: 256 pixels with a UV width of 0.5 prefer 128.
float RawImage::PreferredWidth() const { return texture_ ? float(texture_->Width) * uvRect_.width : 0; }
float RawImage::PreferredHeight() const { return texture_ ? float(texture_->Height) * uvRect_.height : 0; }

void RawImage::Describe(reflect::TypeBuilder<RawImage>& type) {
    type.Property("Texture", &RawImage::GetTexture, &RawImage::SetTexture)
        .Property("Color", &RawImage::GetColor, &RawImage::SetColor)
        .Property("RaycastTarget", &RawImage::RaycastTarget, &RawImage::SetRaycastTarget)
        .Property("UvRect", &RawImage::UvRect, &RawImage::SetUvRect);
}

void DescribeEnum(reflect::EnumBuilder<Image::Type>& e) { e.Value("Simple", Image::Type::Simple).Value("Sliced", Image::Type::Sliced).Value("Tiled", Image::Type::Tiled).Value("Filled", Image::Type::Filled); }
void DescribeEnum(reflect::EnumBuilder<Image::FillMethod>& e) { e.Value("Horizontal", Image::FillMethod::Horizontal).Value("Vertical", Image::FillMethod::Vertical).Value("Radial90", Image::FillMethod::Radial90).Value("Radial180", Image::FillMethod::Radial180).Value("Radial360", Image::FillMethod::Radial360); }

}  // namespace engine
