#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "framework/keepers/KeeperEvent.h"
#include "framework/session/IWindowHost.h"
#include "ui/windows/ModificationWindowBehaviour.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
namespace engine::di {
class Container;
}
class IWindowPopups;

// How the host's back key selects the quest tab, without knowing the tab bar.
class IQuestTabNavigator {
public:
    virtual ~IQuestTabNavigator() = default;
    virtual void MoveToQuestWindow() = 0;
};

// The main area: one window at a time, found by class name among the host's
// children or made once from "GUI/ModificatorsPanel/Windows/" + the name.
class ModificationPanelBehaviour final : public engine::Component, public Session::IWindowHost {
public:
    static constexpr const char* ModificatorWindowsPath = "GUI/ModificatorsPanel/Windows";
    static constexpr const char* QuestsWindowName = "QuestsWindow";

    engine::Handle<ModificationWindowBehaviour> questWindow;
    // Raised after every change of the shown window, also when none was found.
    KeeperEvent<> OnNewWindowShow;

    void Initialize(engine::di::Container& container) { _container = &container; }
    void SetPopups(IWindowPopups* popups) { this->popups = popups; }
    IWindowPopups* Popups() const { return popups; }
    void SetQuestTabNavigator(IQuestTabNavigator* navigator) { this->navigator = navigator; }

    template <typename T>
    void ShowWindow() {
        ShowWindow(std::string(T::ClassName));
    }
    void ShowWindow(const std::string& className) override;
    ModificationWindowBehaviour* GetWindow(const std::string& className);
    ModificationWindowBehaviour* GetCurrentWindow() const { return _currentWindow.Get(); }
    ModificationWindowBehaviour* CurrentWindowBehaviour() const { return _currentWindow.Get(); }

    // Session::IWindowHost
    bool HasWindowClass(const std::string& className) const override;
    std::string CurrentWindow() const override;

    void FillWindows();
    static std::string GetWindowReesourceName(const std::string& className);

    static void Describe(engine::reflect::TypeBuilder<ModificationPanelBehaviour>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<ModificationWindowBehaviour> _currentWindow;
    std::vector<engine::Handle<ModificationWindowBehaviour>> _windows;
    bool filled = false;
    engine::di::Container* _container = nullptr;
    IWindowPopups* popups = nullptr;
    IQuestTabNavigator* navigator = nullptr;
};
