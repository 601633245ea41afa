/*
 * Describes the panel window to reflection, adding nothing to its base.
 */
#include "screens/panel/HintPanelWindow.h"

#include "engine/reflect/TypeInfo.h"

void HintPanelWindow::Describe(engine::reflect::TypeBuilder<HintPanelWindow>& type) {
    type.Base<ModificationWindowBehaviour>();
}
