#pragma once

#include <string>

#include "framework/keepers/KeeperEvent.h"
#include "screens/panel/HintPanelWindow.h"

// The buildings that can be built now, in packs with the buy panel.
class BuildingsWindow : public HintPanelWindow {
public:
    static constexpr const char* ClassName = "BuildingsWindow";
    // Raised on every enable; the buildings tab hides its big-boost mark.
    static KeeperEvent<>& HideBigBoostAnim();

    std::string GetTextId() const override { return "buildings_info"; }

    static void Describe(engine::reflect::TypeBuilder<BuildingsWindow>& type);

protected:
    void OnEnable() override;
};
