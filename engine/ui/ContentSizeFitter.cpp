/*
 * Resizes an object's rect, axis by axis, to the minimum or preferred size that LayoutUtility
 * reports. Changing a mode only marks the rect for a rebuild; the resizing happens in Fit. Without
 * a RectTransform both do nothing.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void ContentSizeFitter::SetDirty() {
    if (RectTransform* rect = RectTransform::Of(GetGameObject())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    fit_[0] = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    fit_[1] = mode;
    SetDirty();
}

void ContentSizeFitter::Fit(int axis) {
    // An unconstrained axis is left untouched, so its size can be set by hand or by other code.
    if (fit_[axis] == FitMode::Unconstrained) return;
    RectTransform* rect = RectTransform::Of(GetGameObject());
    if (!rect) return;
    float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    // The axis index is cast straight to RectTransform::Axis, so that enum's values must agree
    // with the indexes of fit_.
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::Describe(reflect::TypeBuilder<ContentSizeFitter>& type) {
    type.Property("HorizontalFit", &ContentSizeFitter::HorizontalFit, &ContentSizeFitter::SetHorizontalFit)
        .Property("VerticalFit", &ContentSizeFitter::VerticalFit, &ContentSizeFitter::SetVerticalFit);
}


void DescribeEnum(reflect::EnumBuilder<ContentSizeFitter::FitMode>& e) { e.Value("Unconstrained", ContentSizeFitter::FitMode::Unconstrained).Value("MinSize", ContentSizeFitter::FitMode::MinSize).Value("PreferredSize", ContentSizeFitter::FitMode::PreferredSize); }

}  // namespace engine
