/*
 * Passes the session's calls on to whatever parts of the main screen the scene holds at that
 * moment. No pointer is kept between calls, so replacing the scene leaves nothing stale behind.
 * Calls that act on the window host, popups, tab bar or top bar go through one helper that warns
 * when the part is missing. The two window queries and the click sound stay quiet instead.
 */
#include "ui/root/SessionUi.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "ui/audio/AppAudioSource.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/navigation/TabButton.h"
#include "ui/popups/PopupsController.h"
#include "ui/topbar/TopBar.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace {

// The null after a warning goes back to the caller, which must check it; the call then has no
// effect.
template <typename T>
T* Live(const char* what) {
    T* found = engine::FindObjectOfType<T>(true);
    if (!found) engine::Debug::LogWarning(std::string("[UI] the main screen has no ") + what);
    return found;
}

}  // namespace

bool SceneWindowHost::HasWindowClass(const std::string& className) const {
    ModificationPanelBehaviour* host = engine::FindObjectOfType<ModificationPanelBehaviour>(true);
    return host && host->HasWindowClass(className);
}

void SceneWindowHost::ShowWindow(const std::string& className) {
    if (auto* host = Live<ModificationPanelBehaviour>("window host")) host->ShowWindow(className);
}

std::string SceneWindowHost::CurrentWindow() const {
    ModificationPanelBehaviour* host = engine::FindObjectOfType<ModificationPanelBehaviour>(true);
    // With no host the name is empty, so callers need no separate check for a missing screen.
    return host ? host->CurrentWindow() : std::string();
}

void ScenePopupsController::Initialize(engine::di::Container& container) {
    if (auto* popups = Live<PopupsController>("popups controller")) popups->Initialize(container);
}

Session::IBasePopup* ScenePopupsController::Show(Session::PopupType type) {
    auto* popups = Live<PopupsController>("popups controller");
    // The result is null when the scene has no controller, so check it before use.
    return popups ? popups->Show(type) : nullptr;
}

void SceneNavigationPanel::UpdateActiveTabs() {
    if (auto* panel = Live<NavigationPanel>("tab bar")) panel->UpdateActiveTabs();
}

void SceneNavigationPanel::Init() {
    if (auto* panel = Live<NavigationPanel>("tab bar")) panel->Init();
}

void SceneNavigationPanel::MoveToQuestWindow() {
    if (auto* panel = Live<NavigationPanel>("tab bar")) panel->MoveToQuestWindow();
}

// Works without any tab button in the scene, since the list is static. The caller gets the list
// itself: changes made through the reference stay.
std::vector<std::string>& SceneTabButtons::AlreadyUnlockedTabs() { return TabButton::AlreadyUnlockedTabs(); }

void SceneTopBar::Init() {
    if (auto* bar = Live<TopBar>("top bar")) bar->Init();
}

void AppAudioUiSound::PlayDefaultSound() {
    // The registered instance is preferred; the search covers an audio source that is in the scene
    // but not registered.
    AppAudioSource* audio = AppAudioSource::isInstanceInited() ? AppAudioSource::Instance()
                                                               : engine::FindObjectOfType<AppAudioSource>(true);
    if (audio) audio->PlayDefaultSound();
}
