/*
 * Keeps one main window visible at a time and switches between windows by class name. ShowWindow
 * asks GetWindow for the target, which searches the cached handles and otherwise instantiates a
 * template under this object, then hides the old window and activates the new one. Update turns a
 * released Escape into a return to the quest window, or into quitting when that window is already
 * up. Names tie it together: a window's game object name is its lookup key and also what
 * CurrentWindow reports.
 */
#include "ui/windows/ModificationPanelBehaviour.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Input.h"
#include "ui/windows/IWindowPopups.h"
#include "ui/windows/ModificationWindowBehaviour.h"

void ModificationPanelBehaviour::Awake() {
    // GetWindow may have filled the list before Awake ran, so the flag avoids a second scan.
    if (!filled) FillWindows();
}

void ModificationPanelBehaviour::FillWindows() {
    filled = true;
    _windows.clear();
    _windows.reserve(20);
    engine::GameObject& host = GetGameObject();
    for (int i = 0; i < host.ChildCount(); ++i) {
        // A child without the window component leaves an empty handle here, which is why the
        // lookups test each entry before using it.
        _windows.emplace_back(host.GetChild(i)->GetComponent<ModificationWindowBehaviour>());
    }
    // The quest window may sit outside this object's children; if it is also a child, the second
    // entry does no harm because lookups stop at the first match.
    if (questWindow) _windows.push_back(questWindow);
}

std::string ModificationPanelBehaviour::GetWindowReesourceName(const std::string& className) {
    return std::string(ModificatorWindowsPath) + "/" + className;
}

ModificationWindowBehaviour* ModificationPanelBehaviour::GetWindow(const std::string& className) {
    if (!filled || _windows.empty()) FillWindows();
    for (const auto& entry : _windows) {
        ModificationWindowBehaviour* window = entry.Get();
        if (window && window->GetGameObject().Name() == className) return window;
    }
    const std::string path = GetWindowReesourceName(className);
    std::shared_ptr<engine::Template> original = engine::Resources::Load<engine::Template>(path);
    if (!original) {
        engine::Debug::LogError("Can't find window of " + path + " modification window");
        return nullptr;
    }
    // The root is switched off before instantiation so that merely fetching a window does not show
    // it; ShowWindow activates it later.
    original->SetRootActive(false);
    engine::Debug::Log("SHOOOOOW");
    engine::GameObject* made = _container ? engine::Instantiate(*original, &GetGameObject(), *_container)
                                          : engine::Instantiate(*original, &GetGameObject());
    ModificationWindowBehaviour* window = made ? made->GetComponent<ModificationWindowBehaviour>() : nullptr;
    if (!window) {
        engine::Debug::LogError("Can't find window of " + path + " modification window");
        if (made) engine::Destroy(made);
        return nullptr;
    }
    // The new object takes the class name, because the search above compares names; without this
    // the next request would build another copy.
    made->SetName(className);
    _windows.emplace_back(window);
    return window;
}

void ModificationPanelBehaviour::ShowWindow(const std::string& className) {
    ModificationWindowBehaviour* current = _currentWindow.Get();
    ModificationWindowBehaviour* window = GetWindow(className);
    // Asking for the window already shown changes nothing and raises no event.
    if (window && window == current) return;
    if (current) current->GetGameObject().SetActive(false);
    // An unknown name still hides the old window, so CurrentWindow then returns an empty string.
    _currentWindow = nullptr;
    if (window) {
        _currentWindow = window;
        window->GetGameObject().SetActive(true);
        engine::Debug::Log("[Windows] showing " + className);
    }
    OnNewWindowShow.Invoke({});
}

bool ModificationPanelBehaviour::HasWindowClass(const std::string& className) const {
    for (const auto& entry : _windows) {
        if (entry && entry->GetGameObject().Name() == className) return true;
    }
    // A window not built yet counts as present when its template file exists, so nothing is
    // instantiated to answer.
    return engine::Resources::Find(GetWindowReesourceName(className), {".json"}).has_value();
}

std::string ModificationPanelBehaviour::CurrentWindow() const {
    ModificationWindowBehaviour* current = _currentWindow.Get();
    return current ? current->GetGameObject().Name() : std::string();
}

void ModificationPanelBehaviour::Update() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
    engine::Debug::Log("ModificationPanelBehaviour");
    // A popup open at any time this frame took the key.
    if (popups && popups->BackKeyTakenByPopups()) return;
    if (CurrentWindow() == QuestsWindowName) {
        engine::Application::Quit();
        return;
    }
    // Reached from any other window and also when none is shown. From "HelpWindow", the first
    // Escape lands here and a second one quits.
    ShowWindow(QuestsWindowName);
    if (navigator) navigator->MoveToQuestWindow();
}

void ModificationPanelBehaviour::Describe(engine::reflect::TypeBuilder<ModificationPanelBehaviour>& type) {
    type.Field("questWindow", &ModificationPanelBehaviour::questWindow);
}

REGISTER_TEMPLATE_COMPONENT(ModificationPanelBehaviour);
