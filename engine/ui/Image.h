#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
template <typename E>
class EnumBuilder;
}  // namespace reflect

// A sprite (or a plain rectangle of its colour when there is none).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    GraphicKind Kind() const override { return GraphicKind::Image; }

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // The sprite's name when set, else empty (for placeholders and logs).
    std::string SpriteName() const;

    Type GetType() const { return type_; }
    void SetType(Type type);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    FillOrigin GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value);
    // 0..1; only Filled images use it.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);

    // The quad the sprite actually covers inside the rect (local space): the
    // whole rect, or the largest centred rect of the sprite's aspect with PreserveAspect.
    Rect DrawRect() const;

    // Sets the rect's size to the sprite's pixel size.
    void SetNativeSize();

    // Preferred size is the sprite's size (0 without a sprite).
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;

    static void Describe(reflect::TypeBuilder<Image>& type);

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    FillOrigin fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
};

// A whole texture, or the part of it in UvRect (0..1 coordinates, origin bottom-left).
class RawImage final : public Graphic {
public:
    GraphicKind Kind() const override { return GraphicKind::RawImage; }

    const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> texture);
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(Rect rect);

    float PreferredWidth() const override;
    float PreferredHeight() const override;

    static void Describe(reflect::TypeBuilder<RawImage>& type);

private:
    std::shared_ptr<Texture2D> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

void DescribeEnum(reflect::EnumBuilder<Image::Type>& e);
void DescribeEnum(reflect::EnumBuilder<Image::FillMethod>& e);

}  // namespace engine
