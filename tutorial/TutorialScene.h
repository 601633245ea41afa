#pragma once

#include <vector>

namespace engine {
class GameObject;
}
class BasePopup;
class NavigationPanel;
class PopupsController;
class UIRoot;
class OverlayControl;

// The places of the live interface the tutorial looks into. Each is null
// (or empty) while the main screen does not hold it.
namespace TutorialScene {

PopupsController* Popups();
// The window host's current window.
engine::GameObject* CurrentWindow();
// The popup controller's object and its two popup layers, active ones only.
std::vector<engine::GameObject*> PopupLayer();
// Live popups under the popup layer that are not closing, first found first.
std::vector<BasePopup*> ActivePopups();
NavigationPanel* Navigation();
UIRoot* Root();
OverlayControl* Overlays();

}  // namespace TutorialScene
