/*
 * Joins a control's own flag, active state and canvas groups into one answer, and finds its target
 * graphic, possibly null.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

Graphic* Selectable::GetTargetGraphic() const {
    if (Graphic* g = targetGraphic_.Get()) return g;
    return GetGameObject().GetComponent<Graphic>();
}

}  // namespace engine
