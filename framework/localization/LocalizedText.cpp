/*
 * Keeps a label's text in step with the current language through a component on the label's own
 * object. Set finds or adds that component, stores the label and producer and calls Write; Update
 * writes again when the language differs from the recorded one.
 */
#include "framework/localization/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "framework/localization/LocalizationKeeper.h"

void LocalizedText::Set(engine::Text* label, Producer produce) {
    if (!label) return;
    engine::GameObject& owner = label->GetGameObject();
    LocalizedText* follower = owner.GetComponent<LocalizedText>();
    // One follower serves the object: a second Set replaces the label and producer of the first.
    if (!follower) follower = &owner.AddComponent<LocalizedText>();
    follower->_label = label;
    follower->_produce = std::move(produce);
    follower->Write();
}

void LocalizedText::SetId(engine::Text* label, std::string id) {
    Set(label, [id = std::move(id)] { return id.empty() ? std::string() : LocalizationKeeper::Instance().Localize(id); });
}

void LocalizedText::Write() {
    engine::Text* label = _label.Get();
    if (!label || !_produce) return;
    _written = _produce();
    // Read after producing, because Localize may itself turn an empty language into the default.
    _language = LocalizationKeeper::Instance().GetCurrentLanguage();
    label->SetText(_written);
}

void LocalizedText::Update() {
    engine::Text* label = _label.Get();
    if (!label || !_produce) return;
    if (LocalizationKeeper::Instance().GetCurrentLanguage() == _language) return;
    if (label->GetText() != _written) {
        // Written by someone else since: theirs to keep up to date.
        _produce = nullptr;
        return;
    }
    Write();
}
