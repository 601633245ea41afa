#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

// Keeps a label showing the localised text whose id is this object's name.
// The label is this object's own Text, else the first direct child's Text
// (children with a localizer of their own drive their own label). It is
// refreshed every frame, so a language change shows on the next frame.
class AutoTextLocalizer : public engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    void Refresh();

    engine::Handle<engine::Text> _text;
};
