/*
 * Lists the energy facilities and keeps the kingdom's energy figures up to date. Start picks the
 * facility rows and stores the energy effect of each, then Refresh, run again in every Update,
 * rereads counts and activity from the inventory and rewrites the labels and the fill bar. Effects
 * are thus read once, while counts are live.
 */
#include "screens/facilities/FacilitiesWindow.h"

#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "engine/text/Rounding.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/localization/LocalizationKeeper.h"

// Rounds a positive value to a whole number but leaves small and negative ones alone: 2.6 gives 3,
// 2.4 gives 2, 0.3 rounds to 0 and so stays 0.3, and -2.4 comes back unchanged because 2 - (-2.4)
// is not below 0.5.
float FacilitiesWindow::CheckRound(float value) {
    const float r = static_cast<float>(std::nearbyint(std::fabs(value)));  // halves to even
    if (r == 0) return value;
    return r - value < 0.5f ? r : value;
}

void FacilitiesWindow::Start() {
    // Both lists are rebuilt from nothing, so running Start again cannot double the facilities.
    _facilities.clear();
    _facilitiInfoList.clear();
    InventoryBridge& inventory = InventoryBridge::Instance();
    for (const auto& row : ModificationsKeeper::Instance().GetAllItems()) {
        if (!row || row->ModificationType != "FacilitiesGetted") continue;
        _facilities.push_back(row);
        FacilitiInfo info;
        info.Id = row->Id;
        info.Count = inventory.GetCountOf(row->Id);
        // With several energy effects on one row the last one counts; they are not added up.
        for (const auto& effect : EffectsKeeper::Instance().GetAllById(row->ActivationEffectId))
            if (effect && effect->TargetId == "energy") info.EnergyEffect = effect->TargetAmount;
        // The sign picks the side of the balance: above zero produces, zero or below consumes.
        info.Product = info.EnergyEffect > 0;
        _facilitiInfoList.push_back(info);
    }
    Refresh();
}

void FacilitiesWindow::Update() { Refresh(); }

void FacilitiesWindow::Refresh() {
    InventoryBridge& inventory = InventoryBridge::Instance();
    // The inventory counts in thousandths of the unit shown, so a count of 2500 reads as 2.50 MWh.
    const float stock = inventory.GetCountOf("energy") / 1000;
    const float capacity = inventory.GetMaxCountOf("energy") / 1000;
    if (engine::Text* label = EnergyCountLabel.Get())
        label->SetText(LocalizationKeeper::Instance().Localize("EnergyHeader", {stock}));
    float production = 0;
    float consumption = 0;
    for (FacilitiInfo& info : _facilitiInfoList) {
        // Updated before the activity check, so Infos() has the current count of inactive
        // facilities too.
        info.Count = inventory.GetCountOf(info.Id);
        if (!inventory.IsActive(info.Id)) continue;
        (info.Product ? production : consumption) += info.EnergyEffect * info.Count;
    }
    auto write = [](engine::Handle<engine::Text>& label, const std::string& text) {
        if (engine::Text* t = label.Get()) t->SetText(text);
    };
    write(productionTitle, "PRODUCTION:");
    write(consuptionTitle, "CONSUMPTION:");
    write(capacityTitle, "STORAGE:");
    write(productionValue, engine::text::Format("+{0:0.00} MWh", CheckRound(production)));
    // Effects on this side are zero or negative, so the number brings its own minus sign and the
    // format adds none.
    write(consuptionValue, engine::text::Format("{0:0.00} MWh", CheckRound(consumption)));
    write(capacityValue, engine::text::Format("{0:0.00} MWh", capacity));
    write(storageValue, engine::text::Format("{0} MWh", engine::text::Format("{0:F2}", stock)));
    // Without storage the bar is empty; the test also avoids a division by zero.
    if (engine::Image* bar = ProductionImage.Get()) bar->SetFillAmount(capacity == 0 ? 0 : stock / capacity);
}

void FacilitiesWindow::Describe(engine::reflect::TypeBuilder<FacilitiesWindow>& type) {
    type.Base<HintPanelWindow>()
        .Field("EnergyCountLabel", &FacilitiesWindow::EnergyCountLabel)
        .Field("EnergyInfoLabel", &FacilitiesWindow::EnergyInfoLabel)
        .Field("productionTitle", &FacilitiesWindow::productionTitle)
        .Field("consuptionTitle", &FacilitiesWindow::consuptionTitle)
        .Field("capacityTitle", &FacilitiesWindow::capacityTitle)
        .Field("productionValue", &FacilitiesWindow::productionValue)
        .Field("consuptionValue", &FacilitiesWindow::consuptionValue)
        .Field("capacityValue", &FacilitiesWindow::capacityValue)
        .Field("storageValue", &FacilitiesWindow::storageValue)
        .Field("ProductionImage", &FacilitiesWindow::ProductionImage);
}

bool FacilitiesListCreator::NeedProcessThisObject(const Item& item) {
    auto* row = dynamic_cast<Modification*>(item.get());
    return row && row->CanActivate();
}

void FacilitiesListCreator::Describe(engine::reflect::TypeBuilder<FacilitiesListCreator>& type) {
    type.Base<UIQueryPairListCreator>();
}

REGISTER_TEMPLATE_COMPONENT(FacilitiesWindow);
REGISTER_TEMPLATE_COMPONENT(FacilitiesListCreator);
