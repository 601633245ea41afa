/*
 * Looks up the live interface objects the tutorial points into, without creating any singleton or
 * storing what it finds. Window and popup queries start from the popup controller, and
 * ActivePopups searches the roots that PopupLayer returns. Each call looks again, so results
 * reflect the moment of the call and should not be held.
 */
#include "tutorial/TutorialScene.h"

#include "engine/core/GameObject.h"
#include "tutorial/TutorialOverlay.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/PopupsController.h"
#include "ui/root/UIRoot.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace TutorialScene {

namespace {

// The scene's one T, without making one when there is none.
template <typename T>
T* Live() {
    // The check comes first because Instance() could create the object; the scene search covers
    // one that exists but is not yet registered.
    if (T::isInstanceInited()) return T::Instance();
    const std::vector<T*> found = engine::FindObjectsOfType<T>();
    return found.empty() ? nullptr : found.front();
}

}  // namespace

PopupsController* Popups() { return Live<PopupsController>(); }

engine::GameObject* CurrentWindow() {
    PopupsController* popups = Popups();
    ModificationPanelBehaviour* host = popups ? popups->GetModificationPanelBehaviour() : nullptr;
    ModificationWindowBehaviour* window = host ? host->GetCurrentWindow() : nullptr;
    // A window that is current but hidden, itself or through a parent, counts as no window.
    if (!window || !window->GetGameObject().ActiveInHierarchy()) return nullptr;
    return &window->GetGameObject();
}

std::vector<engine::GameObject*> PopupLayer() {
    std::vector<engine::GameObject*> roots;
    PopupsController* popups = Popups();
    if (!popups) return roots;
    auto add = [&roots](engine::GameObject* object) {
        if (object && object->ActiveInHierarchy()) roots.push_back(object);
    };
    add(&popups->GetGameObject());
    if (auto* layer = popups->_popupsContainer.Get()) add(&layer->GetGameObject());
    if (auto* layer = popups->_fullScrPopupsContainer.Get()) add(&layer->GetGameObject());
    return roots;
}

std::vector<BasePopup*> ActivePopups() {
    std::vector<BasePopup*> found;
    for (engine::GameObject* root : PopupLayer()) {
        for (BasePopup* popup : root->GetComponentsInChildren<BasePopup>()) {
            // An object awaiting destruction can still be found in the tree, so it is filtered out
            // along with closed popups.
            if (popup->IsClosed() || popup->GetGameObject().IsDestroyPending()) continue;
            found.push_back(popup);
        }
    }
    return found;
}

// The root's own panel wins; the panel's Current() is only the fallback.
NavigationPanel* Navigation() {
    if (UIRoot* root = Root())
        if (::NavigationPanel* panel = root->NavigationPanel.Get()) return panel;
    return NavigationPanel::Current();
}

UIRoot* Root() { return Live<UIRoot>(); }
OverlayControl* Overlays() { return Live<OverlayControl>(); }

}  // namespace TutorialScene
