#pragma once

#include <vector>

#include "engine/di/SignalBus.h"
#include "screens/panel/IHintPanelServices.h"
#include "ui/windows/ModificationWindowBehaviour.h"

// A main window whose lists open detail panels: it hands the panels their
// services (none in a bare test scene).
class HintPanelWindow : public ModificationWindowBehaviour, public IHintPanelServicesHolder {
public:
    void Construct(engine::di::SignalBus& signalBus, std::vector<IHintPanelServices*> services) {
        SignalBus = &signalBus;
        if (!services.empty()) panelServices = services.front();
    }
    void SetHintPanelServices(IHintPanelServices* services) { panelServices = services; }
    IHintPanelServices* HintPanelServices() override { return panelServices; }

    static void Describe(engine::reflect::TypeBuilder<HintPanelWindow>& type);

private:
    IHintPanelServices* panelServices = nullptr;
};
