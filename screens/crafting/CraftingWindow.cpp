/*
 * Shows the crafting bonus in a window header and turns one tap on the buy button into a batch of
 * crafts. The window writes the header when enabled and again after an item is bought, through one
 * listener held until destruction. The controller takes its batch size from CraftsPerTap, applies
 * the shown recipe until the batch ends or an effect is refused, then sums the gains for one icon
 * effect, refills the panel and posts ItemCrafted.
 */
#include "screens/crafting/CraftingWindow.h"

#include <cmath>
#include <memory>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "framework/effects/EffectHelper.h"
#include "framework/effects/EffectResults.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/signals/EventController.h"
#include "screens/panel/IHintPanelServices.h"

namespace {

constexpr const char* workbench = "!workbench";
constexpr const char* craftingBonus = "!crafting_bonus";

}  // namespace

void CraftingWindow::OnEnable() {
    HintPanelWindow::OnEnable();
    UpdateView();
    // The listener survives a disable, so a second enable must not add another: boughtListener
    // holds one id, and the earlier one could no longer be removed.
    if (listening) return;
    listening = true;
    boughtListener =
        InventoryBridge::Instance().OnBoughtItem().AddListener([this](const std::shared_ptr<KeeperItem>&) { UpdateView(); });
}

void CraftingWindow::OnDestroy() {
    // The listener captures this, so it has to leave the event before the window is gone.
    if (listening) InventoryBridge::Instance().OnBoughtItem().RemoveListener(boughtListener);
    listening = false;
    HintPanelWindow::OnDestroy();
}

void CraftingWindow::UpdateView() {
    if (engine::Text* text = CraftedItemsCount.Get())
        text->SetText(engine::text::Format("{0:F2}", InventoryBridge::Instance().GetCountOf(craftingBonus)));
}

void CraftingWindow::Describe(engine::reflect::TypeBuilder<CraftingWindow>& type) {
    type.Base<HintPanelWindow>().Field("CraftedItemsCount", &CraftingWindow::CraftedItemsCount);
}

bool CraftQueryPairListCreator::NeedProcessThisObject(const Item& item) {
    // An empty item or a row of another type gives null here and is left out.
    auto* row = dynamic_cast<Modification*>(item.get());
    return row && row->CanActivate();
}

void CraftQueryPairListCreator::Describe(engine::reflect::TypeBuilder<CraftQueryPairListCreator>& type) {
    type.Base<UIQueryPairListCreator>();
}

void CraftingEffectSetter::Describe(engine::reflect::TypeBuilder<CraftingEffectSetter>& type) {
    type.Base<ModificationEffectSetter>();
}

int CraftingHintController::CraftsPerTap() {
    InventoryBridge& inventory = InventoryBridge::Instance();
    if (!inventory.IsActive(workbench)) return 1;
    // The fraction is dropped before the base craft is added: a count of 2.7 gives 2 + 1 = 3
    // crafts.
    return static_cast<int>(std::trunc(inventory.GetCountOf(workbench))) + 1;
}

void CraftingHintController::OnBuy() {
    std::shared_ptr<Modification> row = _showedModification;
    // Reset ahead of the null check, so a tap without a recipe reports 0 and not the previous
    // tap's number.
    lastCrafts = 0;
    if (!row) return;
    const int times = CraftsPerTap();
    const EffectResults none;
    std::vector<std::shared_ptr<EffectResults>> made;
    // Every repetition counts towards times, a recipe without effects too:
    // skipping it uncounted would never end the loop.
    for (int i = 0; i < times; ++i) {
        std::shared_ptr<EffectResults> results = row->GetEffectResults();
        if (!results || results->Results.empty()) continue;
        // The first refusal ends the batch. With times at 3 and the second attempt refused,
        // lastCrafts stays 1.
        if (!row->TryDoEffect(results.get(), none, false)) break;
        made.push_back(results);
        ++lastCrafts;
    }
    if (lastCrafts > 0) ShowPurchaseDone(*row, "Crafting.BuySuccess.");
    float sum = 0;
    std::string iconId;
    for (const auto& results : made)
        for (const auto& result : results->Results) {
            if (!result) continue;
            const float amount = result->CalculateAddResult();
            // Costs are skipped, not subtracted: two crafts of +5 and -3 each sum to 10.
            if (amount <= 0) continue;
            sum += amount;
            // The icon comes from the first gain whose target is a known resource with an icon.
            if (iconId.empty())
                if (auto resource = ResourcesKeeper::Instance().GetById(result->TargetId)) iconId = resource->IconId;
        }
    engine::GameObject* from = BuyButton.Get();
    auto* fromRect = from ? from->GetComponent<engine::RectTransform>() : nullptr;
    if (sum > 0 && fromRect) EffectHelper::CreateResourceBoughtEffect(*fromRect, iconId, std::trunc(sum));
    FillData(row);
    EventController::Instance().PostEvent("ItemCrafted");
}

void CraftingHintController::Describe(engine::reflect::TypeBuilder<CraftingHintController>& type) {
    type.Base<HintPanelController>().Field("BuyButton", &CraftingHintController::BuyButton);
}

REGISTER_TEMPLATE_COMPONENT(CraftingWindow);
REGISTER_TEMPLATE_COMPONENT(CraftQueryPairListCreator);
REGISTER_TEMPLATE_COMPONENT(CraftingEffectSetter);
REGISTER_TEMPLATE_COMPONENT(CraftingHintController);
