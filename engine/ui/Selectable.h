#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Base of the controls the player presses. A control reacts only while it is
// interactable and every canvas group above it allows interaction.
class Selectable : public Component {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool IsInteractable() const;

    // The graphic that shows the control (the image on the same object unless set).
    Graphic* GetTargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = Handle<Graphic>(graphic); }

private:
    bool interactable_ = true;
    Handle<Graphic> targetGraphic_;
};

}  // namespace engine
