/*
 * Decides when a tutorial step is done. Make builds an action by class name, hands it its data and
 * starts it; after that the tutorial polls CheckTutorialAction. Some actions read the current
 * state of the interface at each poll, while the buying and tapping ones subscribe to events and
 * remember what happened in between.
 */
#include "tutorial/TutorialActions.h"

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Input.h"
#include "screens/quests/QuestRows.h"
#include "tutorial/TutorialScene.h"
#include "ui/lists/SelectedModificationHolder.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/navigation/TabButton.h"

using Registry = engine::reflect::ClassRegistry<TutorialAction>;

// A class missing from this list is unknown to Make, so a step naming it would run without an
// action.
REFLECT_REGISTER_CLASS(TutorialAction, BuyModificationAction);
REFLECT_REGISTER_CLASS(TutorialAction, ClickModificationAction);
REFLECT_REGISTER_CLASS(TutorialAction, ClosePopupAction);
REFLECT_REGISTER_CLASS(TutorialAction, ExpeditionStartAction);
REFLECT_REGISTER_CLASS(TutorialAction, SkipAction);
REFLECT_REGISTER_CLASS(TutorialAction, TabSelectionAction);
REFLECT_REGISTER_CLASS(TutorialAction, TappedAction);

std::unique_ptr<TutorialAction> TutorialAction::Make(const std::string& className, const std::string& data) {
    if (className.empty()) return nullptr;
    std::unique_ptr<TutorialAction> action = Registry::Create(className);
    if (!action) return nullptr;
    action->Data = data;
    // Started comes after Data is set, so an action may rely on Data from its first event on.
    action->Started();
    return action;
}

bool TutorialAction::IsKnown(const std::string& className) { return Registry::Contains(className); }

BuyModificationAction::~BuyModificationAction() { StopListening(); }

void BuyModificationAction::Started() {
    listener = InventoryBridge::Instance().OnAddItem().AddListener([this](const std::shared_ptr<KeeperItem>& item) {
        // Only items added after the step began count, and the flag stays set once the right id
        // arrives.
        if (_bought || !item || item->Id != Data) return;
        _bought = true;
        StopListening();
    });
}

void BuyModificationAction::StopListening() {
    // Zero means not subscribed, which is also the state after the purchase, so the destructor can
    // call this again without effect.
    if (listener == 0 || !InventoryBridge::HasInstance()) return;
    InventoryBridge::Instance().OnAddItem().RemoveListener(listener);
    listener = 0;
}

bool ClickModificationAction::CheckTutorialAction() {
    const auto& selected = SelectedModificationHolder::Modification();
    // The selection is polled, so a modification already selected when the step begins completes
    // it at once.
    return selected && selected->Id == Data;
}

bool ClosePopupAction::CheckTutorialAction() { return TutorialScene::ActivePopups().empty(); }

bool ExpeditionStartAction::CheckTutorialAction() { return !TutorialScene::ActivePopups().empty(); }

bool SkipAction::CheckTutorialAction() { return engine::Input::GetMouseButtonDown(0); }

bool TabSelectionAction::CheckTutorialAction() {
    NavigationPanel* panel = TutorialScene::Navigation();
    if (!panel) return false;
    NavigationButtonView* active = panel->SelectedButton();
    TabButton* tab = panel->GetTab(Data);
    // The null checks come first so that two missing views do not compare as equal.
    return active && tab && tab->View() == active;
}

// Both listeners capture this object, so they must be removed before it goes away.
TappedAction::~TappedAction() {
    if (questListener) QuestSetter::OnQuestSetterTapped().RemoveListener(questListener);
    if (claimListener) QuestRightSide::OnClaimButtonPressed().RemoveListener(claimListener);
}

void TappedAction::Started() {
    questListener = QuestSetter::OnQuestSetterTapped().AddListener([this] {
        isTappedQuest = true;
        currentTap = "quest";
    });
    claimListener = QuestRightSide::OnClaimButtonPressed().AddListener([this] {
        isTappedClaim = true;
        currentTap = "claim";
    });
}

// Data plays no part: either tap completes the step, and since the flags stay set, a tap between
// two polls is not lost.
bool TappedAction::CheckTutorialAction() {
    if (currentTap == "quest") return isTappedQuest;
    if (currentTap == "claim") return isTappedClaim;
    return false;
}
