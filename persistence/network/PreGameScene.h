/*
 * Declares the sign-in panel component, whose handles come from the scene and whose services come
 * from Construct. Start takes the guest route by itself, so both buttons are disabled from then
 * until OnResponseOk_Click runs.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/sdk/IPlatformGameServices.h"
#include "engine/ui/Button.h"
#include "persistence/network/AuthController.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The pre-game scene's sign-in panel: it starts as a guest, and offers the
// platform's sign-in, whose answer is only logged.
class PreGameScene final : public engine::Component {
public:
    // Set in the scene.
    engine::Handle<engine::Button> noButton;
    engine::Handle<engine::Button> yesButton;
    engine::Handle<engine::GameObject> signPanel;
    engine::Handle<engine::GameObject> serverResponsePopup;
    engine::Handle<engine::Button> popupOkButton;

    void Construct(Controllers::AuthController& authController, engine::sdk::IPlatformGameServices& platform);

    void AnonymousLogin();
    // Takes the same route as Start without checking any scene: the guest state is set again and
    // the buttons are disabled.
    void CheckGameSceneLoad() { AnonymousLogin(); }
    void Activate() {}
    void TrySocialLogin();
    void OnResponseOk_Click();

    static void Describe(engine::reflect::TypeBuilder<PreGameScene>& type);

protected:
    void Start() override { AnonymousLogin(); }

private:
    void SetButtonsInteractable(bool interactable);

    Controllers::AuthController* _authController = nullptr;
    // Not owned. While it is null, TrySocialLogin makes no platform call.
    engine::sdk::IPlatformGameServices* platform = nullptr;
};
