/*
 * Replaces the window host's placeholder child with an instance of the quest window template and
 * hands that window to the host. Host and template are both looked up before the scene is touched,
 * so failing there leaves the screen as it was. A template without a QuestsWindow shows only after
 * instantiation, when the placeholder is already going.
 */
#include "screens/quests/HomeScreen.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "screens/quests/QuestsWindow.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace {

constexpr const char* windowTemplate = "GUI/ModificatorsPanel/Windows/QuestsWindow";

// Looks at direct children only and returns the first match, or null.
engine::GameObject* ChildNamed(engine::GameObject& parent, const std::string& name) {
    for (int i = 0; i < parent.ChildCount(); ++i)
        if (parent.GetChild(i)->Name() == name) return parent.GetChild(i);
    return nullptr;
}

}  // namespace

bool InstallQuestsWindow(engine::GameObject& mainScreen) {
    auto* host = mainScreen.GetComponentInChildren<ModificationPanelBehaviour>(true);
    auto original = engine::Resources::Load<engine::Template>(windowTemplate);
    if (!host || !original) {
        engine::Debug::LogError(std::string("[UI] cannot install the home window from ") + windowTemplate);
        return false;
    }
    engine::GameObject& hostObject = host->GetGameObject();
    if (engine::GameObject* standIn = ChildNamed(hostObject, ModificationPanelBehaviour::QuestsWindowName)) {
        // Renamed at once: the host finds windows by name, and Destroy waits for the frame's end.
        standIn->SetName("QuestsWindowStandIn");
        standIn->SetActive(false);
        engine::Destroy(standIn);
    }
    // The copy starts inactive, so it does not appear before it has its name, place and bars;
    // nothing here turns it on.
    original->SetRootActive(false);
    engine::GameObject* made = engine::Instantiate(*original, &hostObject);
    auto* window = made ? made->GetComponent<QuestsWindow>() : nullptr;
    if (!window) {
        engine::Debug::LogError(std::string("[UI] the home window template has no home window: ") + windowTemplate);
        if (made) engine::Destroy(made);
        return false;
    }
    made->SetName(ModificationPanelBehaviour::QuestsWindowName);
    // The window sits first, under the other windows the host makes later.
    made->SetSiblingIndex(0);
    // The bars are siblings of the host. One that is not found leaves a null root, and the
    // installation still succeeds.
    if (engine::GameObject* safeArea = hostObject.Parent()) {
        window->navigationRoot = ChildNamed(*safeArea, "TabBar");
        window->topBarRoot = ChildNamed(*safeArea, "TopBar");
    }
    // Set before FillWindows, so that the call already finds the new window in place.
    host->questWindow = window;
    host->FillWindows();
    return true;
}
