#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Mask::Describe(reflect::TypeBuilder<Mask>& type) {
    type.Property("ShowMaskGraphic", &Mask::ShowMaskGraphic, &Mask::SetShowMaskGraphic);
}

// Mask is not named as a base: a mask on its own is a different thing in templates.
void RectMask2D::Describe(reflect::TypeBuilder<RectMask2D>& /*type*/) {}

}  // namespace engine
