/*
 * Chooses one label in Start and rewrites its text from the localization table on each Update.
 * With LocId set, _driving and _written record whether the label is still this component's to
 * write; clearing _text gives it up for good, since only Start assigns it.
 */
#include "framework/localization/AutoTextLocalizer.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/core/GameObject.h"
#include "framework/localization/LocalizationKeeper.h"

REGISTER_TEMPLATE_COMPONENT(AutoTextLocalizer);

void AutoTextLocalizer::Start() {
    engine::GameObject& self = GetGameObject();
    if (engine::Text* own = self.GetComponent<engine::Text>()) {
        _text = own;
    } else {
        for (int i = 0; i < self.ChildCount(); ++i) {
            engine::GameObject* child = self.GetChild(i);
            if (!child || child->GetComponent<AutoTextLocalizer>()) continue;
            if (engine::Text* label = child->GetComponent<engine::Text>()) {
                _text = label;
                break;
            }
        }
    }
    Refresh();
}

void AutoTextLocalizer::Update() { Refresh(); }

void AutoTextLocalizer::Refresh() {
    engine::Text* label = _text.Get();
    if (!label) return;
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    if (LocId.empty()) {
        label->SetText(texts.Localize(GetGameObject().Name()));
        return;
    }
    if (!_driving) {
        // Until the table is read, the template's English cannot be told from a screen's own text.
        const std::string english = texts.LocalizeDesrLogic(LocId);
        // No English text for the id yet: the label is kept, and the next frame tries again.
        if (english == LocId) return;
        if (label->GetText() != english) {
            _text = nullptr;
            return;
        }
        _driving = true;
    } else if (label->GetText() != _written) {
        _text = nullptr;
        return;
    }
    // Without a text for the id, the current caption is remembered as written, so the next frame's
    // check still passes.
    _written = texts.HasText(LocId) ? texts.Localize(LocId) : label->GetText();
    label->SetText(_written);
}

void AutoTextLocalizer::Describe(engine::reflect::TypeBuilder<AutoTextLocalizer>& type) {
    type.Field("LocId", &AutoTextLocalizer::LocId);
}
