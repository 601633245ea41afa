#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Math.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
template <typename E>
class EnumBuilder;
}  // namespace reflect

// A content rect moved inside a viewport by dragging, the wheel or code.
//
// The normalized position is (0, 0) with the content's bottom-left corner at
// the viewport's bottom-left and (1, 1) with its top-right at the viewport's
// top-right; content smaller than the viewport counts as the viewport's size,
// placed by its pivot. Bounds are measured in the viewport's space, so the
// content should sit inside the viewport (usually its direct child).
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) {
        content_ = Handle<RectTransform>(content);
        hasPrev_ = false;
    }
    // The own rect unless set.
    RectTransform* Viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* viewport) { viewport_ = Handle<RectTransform>(viewport); }

    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType value) { movementType_ = value; }
    // Seconds an elastic overshoot takes to come back.
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float value) { elasticity_ = value; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    // Fraction of the velocity left after one second.
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float value) { decelerationRate_ = Clamp01(value); }
    float ScrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }

    // Units a second, in the viewport's space.
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 value) { velocity_ = value; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

    // The normalized position, whenever the content moves or changes size.
    UiEvent<Vector2> OnValueChanged;

    // Where the content's anchored position would end up after the movement type's limits.
    Vector2 LimitContentPosition(Vector2 anchoredPosition) const;
    // Moves the content (only along enabled axes) and reports the change.
    void SetContentAnchoredPosition(Vector2 position);
    // The viewport rect in its own space, and the content's bounds in the viewport's space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    static void Describe(reflect::TypeBuilder<ScrollRect>& type);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform& ViewRect() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    Vector2 ViewLocal(Vector2 screenPoint) const;
    void SetNormalizedPositionOnAxis(float value, int axis);
    void EnsureBaseline();
    void NotifyIfMoved();

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 lastFramePosition_;
    Vector2 prevPosition_;
    Rect prevContentBounds_;
    Rect prevViewBounds_;
    bool hasPrev_ = false;
};

void DescribeEnum(reflect::EnumBuilder<ScrollRect::MovementType>& e);

}  // namespace engine
