/*
 * Carries out the legacy reset's requests on the navigation panel, the tutorial, App, the audio
 * source and the profile. The panel and the tutorial come from Construct; the others are looked up
 * on each call, as they may come and go with the scene. A missing panel, tutorial, audio source or
 * App makes the request a quiet no-op.
 */
#include "game/LegacyBindings.h"

#include "engine/core/Debug.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "framework/services/ITutorial.h"
#include "framework/session/App.h"
#include "framework/session/INavigationPanel.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "ui/audio/AppAudioSource.h"
#include "ui/navigation/NavigationPanel.h"

namespace Game {

void LegacySessionAdapter::Construct(Session::INavigationPanel& panel, Services::ITutorial& tutorialService) {
    navigationPanel = &panel;
    tutorial = &tutorialService;
}

void LegacySessionAdapter::UpdateActiveTabs() {
    if (navigationPanel) navigationPanel->UpdateActiveTabs();
}

void LegacySessionAdapter::PrestigeResetButtons() {
    if (NavigationPanel* bar = NavigationPanel::Current()) {
        bar->PrestigeResetButtons();
        return;
    }
    // Without the bar in the scene, its tabs are re-tested when it comes.
    UpdateActiveTabs();
}

void LegacySessionAdapter::MoveToQuestWindow() {
    if (navigationPanel) navigationPanel->MoveToQuestWindow();
}

void LegacySessionAdapter::PlayPrestigeSound() {
    if (AppAudioSource* audio = AppAudioSource::SceneInstance()) audio->PlayPrestigeSound();
}

void LegacySessionAdapter::DisableTutorial() {
    if (tutorial) tutorial->disableTutorial = true;
}

void LegacySessionAdapter::VeryLateInit() {
    if (App* app = App::Instance()) app->VeryLateInit();
}

// Invoked only when there are listeners. The function passed to Invoke logs the error text it
// receives with an "[App]" prefix.
void LegacySessionAdapter::CheckQuestWindow() {
    App* app = App::Instance();
    if (app && app->CheckQuestWindow.ListenerCount() > 0)
        app->CheckQuestWindow.Invoke([](const std::string& what) { engine::Debug::LogError("[App] " + what); });
}

void LegacySessionAdapter::SetPrestigeGained() { PlayerDataHandler::Instance().PlayerData().PrestigeGained = true; }

// The type is passed twice, as the event's type and as its last argument: "Reset" and 5 give
// ("Reset", 5, "Reset").
void LegacySessionAdapter::AddHCPurchaseEvent(const std::string& type, float amount) {
    PlayerDataHandler::Instance().AddHCPurchaseEvent(type, amount, type);
}

}  // namespace Game
