/*
 * Declares the facilities window and the filter for its list. The window holds handles to its
 * labels and bar, plus one FacilitiInfo for each facility, which Start fills and Refresh reads to
 * total production and consumption.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/panel/HintPanelWindow.h"
#include "ui/lists/UIQueryPairListCreator.h"

namespace engine::reflect {
// Declared here without its definition, which is enough for the reference parameters of Describe.
template <typename T>
class TypeBuilder;
}
class Modification;

// The energy facilities and the kingdom's energy balance.
class FacilitiesWindow : public HintPanelWindow {
public:
    static constexpr const char* ClassName = "FacilitiesWindow";

    // One facility's share in the energy balance.
    struct FacilitiInfo {
        std::string Id;
        // Rewritten by each Refresh.
        float Count = 0;
        // Energy for one unit, signed; stays 0 if the row has no energy effect.
        float EnergyEffect = 0;
        // Set once in Start from the sign of EnergyEffect.
        bool Product = false;
    };

    engine::Handle<engine::Text> EnergyCountLabel;
    engine::Handle<engine::Text> EnergyInfoLabel;
    engine::Handle<engine::Text> productionTitle;
    engine::Handle<engine::Text> consuptionTitle;
    engine::Handle<engine::Text> capacityTitle;
    engine::Handle<engine::Text> productionValue;
    engine::Handle<engine::Text> consuptionValue;
    engine::Handle<engine::Text> capacityValue;
    engine::Handle<engine::Text> storageValue;
    engine::Handle<engine::Image> ProductionImage;

    std::string GetTextId() const override { return "facilities_info"; }
    static float CheckRound(float value);
    // Refers to the live list, whose entries Start replaces.
    const std::vector<FacilitiInfo>& Infos() const { return _facilitiInfoList; }
    // One refresh of the totals, as every frame does.
    void Refresh();

    static void Describe(engine::reflect::TypeBuilder<FacilitiesWindow>& type);

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<std::shared_ptr<Modification>> _facilities;
    std::vector<FacilitiInfo> _facilitiInfoList;
};

// Every row that can be activated (the window's query picks the facilities).
class FacilitiesListCreator : public UIQueryPairListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    static void Describe(engine::reflect::TypeBuilder<FacilitiesListCreator>& type);
};
