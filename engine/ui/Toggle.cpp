/*
 * Flips toggles and keeps a group down to one that is on. A click ends in Toggle::Set, which
 * checks whether the group allows switching off, stores the value, updates the graphic, has the
 * group switch the others off and last calls the listeners. A toggle joins its group's list
 * through OnEnable, or through SetGroup when already active, and leaves it through OnDisable.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Handle<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& t : toggles_) {
        if (t && t->IsOn()) on.push_back(t.Get());
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // Set refuses to switch off the last toggle while the group needs one, so the rule is lifted
    // for the loop and put back after it.
    bool old = allowSwitchOff_;
    allowSwitchOff_ = true;
    // Loops over a copy, since listeners may enable, disable or regroup toggles and so change
    // toggles_.
    for (const auto& t : std::vector<Handle<Toggle>>(toggles_)) {
        if (t) t->Set(false, sendCallback);
    }
    allowSwitchOff_ = old;
}

void ToggleGroup::Register(Toggle& toggle) {
    for (const auto& t : toggles_) {
        if (t.Get() == &toggle) return;
    }
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Handle<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (const auto& t : std::vector<Handle<Toggle>>(toggles_)) {
        Toggle* other = t.Get();
        if (!other || other == &toggle || !other->IsOn()) continue;
        // Written directly, not through Set, so the group's rule is not consulted again. When B is
        // switched on while A is on, A's listeners hear false before B's hear true.
        other->isOn_ = false;
        other->ShowGraphic();
        if (sendCallback) other->OnValueChanged.Invoke(false);
    }
}

void ToggleGroup::Describe(reflect::TypeBuilder<ToggleGroup>& type) {
    type.Property("AllowSwitchOff", &ToggleGroup::AllowSwitchOff, &ToggleGroup::SetAllowSwitchOff);
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = Handle<Graphic>(graphic);
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_ = Handle<ToggleGroup>(group);
    // An inactive toggle waits for OnEnable to join.
    if (group && IsActiveAndEnabled()) {
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    ToggleGroup* group = group_.Get();
    // The one toggle that is on in a group that needs one stays on.
    if (!value && group && group->IsActiveAndEnabled() && !group->AllowSwitchOff()) {
        bool otherOn = false;
        for (Toggle* t : group->ActiveToggles()) otherOn = otherOn || t != this;
        if (!otherOn) return;
    }
    isOn_ = value;
    ShowGraphic();
    if (value && group && IsActiveAndEnabled()) group->NotifyToggleOn(*this, sendCallback);
    if (sendCallback) OnValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.Button != 0 || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (ToggleGroup* group = group_.Get()) {
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
    ShowGraphic();
}

// isOn_ is kept, so a toggle disabled while on comes back on and switches off whichever took its
// place.
void Toggle::OnDisable() {
    if (ToggleGroup* group = group_.Get()) group->Unregister(*this);
}

void Toggle::Describe(reflect::TypeBuilder<Toggle>& type) {
    // A described IsOn value is applied without calling this toggle's own listeners.
    type.Property("Interactable", &Toggle::Interactable, &Toggle::SetInteractable)
        .Property("IsOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)
        .Property(
            "Graphic", [](const Toggle& t) { return t.graphic_; },
            [](Toggle& t, Handle<Graphic> g) { t.SetGraphic(g.Get()); })
        .Property(
            "Group", [](const Toggle& t) { return t.group_; },
            [](Toggle& t, Handle<ToggleGroup> g) { t.SetGroup(g.Get()); });
}


}  // namespace engine
