/*
 * Handles a cell's purchase click by asking the IQueryObjectSetter on the same object for its
 * result object and, if that is a Modification, calling TryDoEffect on it.
 */
#include "ui/widgets/BuyCellButton.h"

#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "ui/lists/IQueryObjectSetter.h"

void BuyCellButton::Awake() {
    if (engine::Button* button = buyButton.Get())
        button->OnClickAsObservable().Subscribe([this](const engine::Unit&) { OnButtonClick(); }).AddTo(*this);
}

void BuyCellButton::OnButtonClick() {
    // Looked up on each click, so the purchase follows what the cell holds at that moment.
    auto* cell = GetGameObject().GetComponent<IQueryObjectSetter>();
    if (!cell) return;
    if (auto modification = std::dynamic_pointer_cast<Modification>(cell->GetResultObject()))
        modification->TryDoEffect(false);
}

void BuyCellButton::Describe(engine::reflect::TypeBuilder<BuyCellButton>& type) {
    type.Field("buyButton", &BuyCellButton::buyButton);
}

REGISTER_TEMPLATE_COMPONENT(BuyCellButton);
