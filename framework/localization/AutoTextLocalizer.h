#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Text.h"

// Keeps a label showing the localised text whose id is this object's name.
// The label is this object's own Text, else the first direct child's Text
// (children with a localizer of their own drive their own label). It is
// refreshed every frame, so a language change shows on the next frame.
//
// A template caption may name its id in LocId instead, so that the node keeps
// the name other fields and code find it by. Such a caption is driven only
// while it shows the id's English text or what the localizer wrote: a label
// a screen writes itself is left to the screen, and without a row for the id
// the template text stays rather than the bare id.
class AutoTextLocalizer : public engine::Component {
public:
    std::string LocId;

    static void Describe(engine::reflect::TypeBuilder<AutoTextLocalizer>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh();

    engine::Handle<engine::Text> _text;
    std::string _written;
    bool _driving = false;
};
