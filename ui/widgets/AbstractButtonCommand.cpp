/*
 * Routes clicks on the object's button to the subclass's Activate, finding the button through a
 * cached handle.
 */
#include "ui/widgets/AbstractButtonCommand.h"

#include "engine/core/GameObject.h"

engine::Button* AbstractButtonCommand::GetButton() {
    // While the handle is empty each call searches again, so ChangeInteractability can still find
    // a button added after Awake.
    if (!_button) _button = engine::Handle<engine::Button>(GetGameObject().GetComponent<engine::Button>());
    return _button.Get();
}

void AbstractButtonCommand::Awake() {
    engine::Button* button = GetButton();
    if (!button) return;
    button->OnClickAsObservable().Subscribe([this](const engine::Unit&) { Activate(); }).AddTo(*this);
}

void AbstractButtonCommand::ChangeInteractability(bool interactable) {
    if (engine::Button* button = GetButton()) button->SetInteractable(interactable);
}
