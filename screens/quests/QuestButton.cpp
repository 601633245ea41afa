/*
 * Picks the button's caption from what the inventory holds and writes it again when the language
 * or the inventory changes. ChangeButtonName is reached by two paths: the language subscription
 * made in Construct, and the bridge's callback, which is set in OnEnable and cleared in OnDisable.
 */
#include "screens/quests/QuestButton.h"

#include "economy/inventory/InventoryBridge.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/signals/LocalizationSignals.h"

void QuestButton::Construct(engine::di::SignalBus& signalBus) {
    languageSubscription = engine::di::ScopedSignalSubscription(
        signalBus.Subscribe<LocalizationSignals::LanguageChanged>([this] { ChangeButtonName(); }));
}

void QuestButton::Awake() {
    if (buttonText) return;
    if (auto* own = GetGameObject().GetComponent<engine::Text>()) buttonText = own;
    else if (auto* under = GetGameObject().GetComponentInChildren<engine::Text>(true)) buttonText = under;
}

void QuestButton::OnEnable() {
    ChangeButtonName();
    // Assigning replaces any callback set before. The lambda captures this, so OnDisable has to
    // clear it.
    InventoryBridge::Instance().PossibleQuestButtonChange = [this] { ChangeButtonName(); };
    listening = true;
}

void QuestButton::OnDisable() {
    // HasInstance is asked first, so that disabling during shutdown does not reach for a bridge
    // that is gone.
    if (listening && InventoryBridge::HasInstance()) InventoryBridge::Instance().PossibleQuestButtonChange = nullptr;
    listening = false;
}

void QuestButton::ChangeButtonName() {
    engine::Text* text = buttonText.Get();
    if (!text) return;
    InventoryBridge& inventory = InventoryBridge::Instance();
    // The order decides: one castle and one library give QuestButton_C, a library alone
    // QuestButton_T, neither QuestButton_V.
    const char* id = inventory.GetCountOf("!castle") > 0    ? questButtonCity
                     : inventory.GetCountOf("!library") > 0 ? questButtonTown
                                                            : questButtonVillage;
    text->SetText(LocalizationKeeper::Instance().Localize(id));
}

void QuestButton::Describe(engine::reflect::TypeBuilder<QuestButton>& type) {
    type.Field("buttonText", &QuestButton::buttonText);
}

REGISTER_TEMPLATE_COMPONENT(QuestButton);
