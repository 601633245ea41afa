/*
 * Stores layout overrides and asks for a rebuild when one of them really changes. The setters
 * compare first, write second and call SetDirty last, so repeated assignments of the same value
 * cost nothing.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void LayoutElement::SetDirty() {
    // An object without a RectTransform takes no part in layout, so there is nothing to mark.
    if (RectTransform* rect = RectTransform::Of(GetGameObject())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

// Shared by the six size setters; field refers to one of this object's own members, so the write
// lands there directly.
void LayoutElement::Set(float& field, float value) {
    if (field == value) return;
    field = value;
    SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool value) {
    if (ignoreLayout_ == value) return;
    ignoreLayout_ = value;
    SetDirty();
}

void LayoutElement::SetLayoutPriority(int value) {
    if (layoutPriority_ == value) return;
    layoutPriority_ = value;
    SetDirty();
}

void LayoutElement::Describe(reflect::TypeBuilder<LayoutElement>& type) {
    // Bound to the setters rather than the fields, so a value written through reflection also
    // triggers a rebuild.
    type.Property("IgnoreLayout", &LayoutElement::IgnoreLayout, &LayoutElement::SetIgnoreLayout)
        .Property("MinWidth", &LayoutElement::MinWidth, &LayoutElement::SetMinWidth)
        .Property("MinHeight", &LayoutElement::MinHeight, &LayoutElement::SetMinHeight)
        .Property("PreferredWidth", &LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth)
        .Property("PreferredHeight", &LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight)
        .Property("FlexibleWidth", &LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth)
        .Property("FlexibleHeight", &LayoutElement::FlexibleHeight, &LayoutElement::SetFlexibleHeight)
        .Property("LayoutPriority", &LayoutElement::LayoutPriority, &LayoutElement::SetLayoutPriority);
}


}  // namespace engine
