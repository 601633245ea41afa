/*
 * Runs the sign-in panel's actions. Both login routes disable the yes and no buttons, and
 * OnResponseOk_Click enables them again as it hides the popup. The guest route records its choice
 * through ServerApi, while the platform's answer changes no state here.
 */
#include "persistence/network/PreGameScene.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/crypto/Hash.h"
#include "engine/reflect/TypeInfo.h"
#include "persistence/network/ServerApi.h"

void PreGameScene::Construct(Controllers::AuthController& authController, engine::sdk::IPlatformGameServices& services) {
    _authController = &authController;
    platform = &services;
}

void PreGameScene::SetButtonsInteractable(bool interactable) {
    // An unset handle is skipped, so a scene may leave out either button.
    if (noButton) noButton->SetInteractable(interactable);
    if (yesButton) yesButton->SetInteractable(interactable);
}

void PreGameScene::AnonymousLogin() {
    SetButtonsInteractable(false);
    Network::ServerApi::SetAnonymousState();
}

void PreGameScene::TrySocialLogin() {
    SetButtonsInteractable(false);
    if (!platform) return;
    // The callback captures the service pointer and not this, so an answer may arrive after the
    // component is gone; the service must still exist then.
    engine::sdk::IPlatformGameServices* services = platform;
    platform->Authenticate([services](bool success, const std::string&) {
        engine::Debug::Log(std::string("Success is:  ") + (success ? "True" : "False"));
        // The platform id signs the player in: only its short hash is logged.
        const auto user = services->LocalUser();
        engine::Debug::Log("UserInfo is:  " + engine::Hash::Short(user ? user->Id : std::string()));
    });
}

void PreGameScene::OnResponseOk_Click() {
    if (serverResponsePopup) serverResponsePopup->SetActive(false);
    SetButtonsInteractable(true);
}

void PreGameScene::Describe(engine::reflect::TypeBuilder<PreGameScene>& type) {
    // Only the handles set in the scene are described; the two service pointers come from
    // Construct.
    type.Field("noButton", &PreGameScene::noButton)
        .Field("yesButton", &PreGameScene::yesButton)
        .Field("signPanel", &PreGameScene::signPanel)
        .Field("serverResponsePopup", &PreGameScene::serverResponsePopup)
        .Field("popupOkButton", &PreGameScene::popupOkButton);
}

REGISTER_TEMPLATE_COMPONENT(PreGameScene);
