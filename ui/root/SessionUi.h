#pragma once

#include <string>
#include <vector>

#include "framework/session/INavigationPanel.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/IWindowHost.h"
#include "ui/root/IUiSound.h"

// The session controller's view of the main screen. The screen's parts are
// scene objects of the game scene; these forward to the live ones, found when
// called, and log a call that finds none.

class SceneWindowHost final : public Session::IWindowHost {
public:
    bool HasWindowClass(const std::string& className) const override;
    void ShowWindow(const std::string& className) override;
    std::string CurrentWindow() const override;
};

class ScenePopupsController final : public Session::IPopupsController {
public:
    void Initialize(engine::di::Container& container) override;
    Session::IBasePopup* Show(Session::PopupType type) override;
};

class SceneNavigationPanel final : public Session::INavigationPanel {
public:
    void UpdateActiveTabs() override;
    void Init() override;
    void MoveToQuestWindow() override;
};

class SceneTabButtons final : public Session::ITabButtons {
public:
    std::vector<std::string>& AlreadyUnlockedTabs() override;
};

class SceneTopBar final : public Session::ITopBar {
public:
    void Init() override;
};

// The screens' click sound is the game audio's default sound.
class AppAudioUiSound final : public IUiSound {
public:
    void PlayDefaultSound() override;
};
