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
    label->SetText(LocalizationKeeper::Instance().Localize(GetGameObject().Name()));
}
