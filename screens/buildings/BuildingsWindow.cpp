/*
 * Raises a shared event each time the window is enabled, after the base class has done its own
 * enabling.
 */
#include "screens/buildings/BuildingsWindow.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/reflect/TypeInfo.h"

KeeperEvent<>& BuildingsWindow::HideBigBoostAnim() {
    // Created on the first call, so it exists whoever asks first.
    static KeeperEvent<> event;
    return event;
}

void BuildingsWindow::OnEnable() {
    HintPanelWindow::OnEnable();
    HideBigBoostAnim().Invoke({});
}

void BuildingsWindow::Describe(engine::reflect::TypeBuilder<BuildingsWindow>& type) {
    type.Base<HintPanelWindow>();
}

REGISTER_TEMPLATE_COMPONENT(BuildingsWindow);
