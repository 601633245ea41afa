/*
 * Decides whether a tab is shown and, for the buildings tab, whether its boost mark may appear.
 * CheckActivationRule looks up the tab's modification and its rule, plays the unlock effect
 * through the view the first time the rule passes, and sets the object's visibility. Boost events
 * reach the buildings tab through two shared events, with isShowBoost as the gate that mutes them.
 */
#include "ui/navigation/TabButton.h"

#include <algorithm>

#include "economy/modifications/ModificationsKeeper.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/rules/RulesKeeper.h"
#include "ui/navigation/NavigationButtonView.h"
#include "ui/navigation/NavigationPanel.h"

KeeperEvent<bool>& BoostMarkEvents::SetBigBoostAnim() {
    static KeeperEvent<bool> event;
    return event;
}

KeeperEvent<>& BoostMarkEvents::HideBigBoostAnim() {
    static KeeperEvent<> event;
    return event;
}

std::vector<std::string>& TabButton::AlreadyUnlockedTabs() {
    static std::vector<std::string> ids;
    return ids;
}

void TabButton::Awake() { View(); }

NavigationButtonView* TabButton::View() const {
    // Looked up on first use and cached; a failed lookup is tried again on the next call.
    if (!_view) _view = GetComponent<NavigationButtonView>();
    return _view.Get();
}

void TabButton::OnEnable() {
    Attach();
    // The gate must be open first, or the call below would return early and leave an old mark
    // showing.
    isShowBoost = true;
    OnSetBigBoostAnim(false);
}

void TabButton::OnDisable() {
    Detach();
    isShowBoost = true;
    OnSetBigBoostAnim(false);
}

void TabButton::Attach() {
    // TabId has to be set before the tab is enabled, or the buildings tab never starts listening.
    // A nonzero id means it is already attached.
    if (!IsBuildingsTab() || boostListener != 0) return;
    boostListener = BoostMarkEvents::SetBigBoostAnim().AddListener([this](bool show) { OnSetBigBoostAnim(show); });
    hideListener = BoostMarkEvents::HideBigBoostAnim().AddListener([this] { OnCloseCreatedBoost(); });
}

void TabButton::Detach() {
    if (boostListener != 0) BoostMarkEvents::SetBigBoostAnim().RemoveListener(boostListener);
    if (hideListener != 0) BoostMarkEvents::HideBigBoostAnim().RemoveListener(hideListener);
    boostListener = hideListener = 0;
}

void TabButton::CheckActivationRule() {
    if (TabId.empty()) return;
    auto modification = ModificationsKeeper::Instance().GetById(TabId);
    // With no modification or rule to go by, the tab keeps its current visibility.
    if (!modification || modification->ActivationRuleId.empty()) return;
    auto rule = RulesKeeper::Instance().GetById(modification->ActivationRuleId);
    if (!rule) return;
    const bool visible = rule->Try();
    auto& unlocked = AlreadyUnlockedTabs();
    if (visible && std::find(unlocked.begin(), unlocked.end(), TabId) == unlocked.end()) {
        // Recorded before the effect plays, so it runs once: a rule going true, false, true shows
        // the tab twice but bursts only the first time.
        unlocked.push_back(TabId);
        if (NavigationButtonView* view = View()) view->Unlocked();
    }
    GetGameObject().SetActive(visible);
}

void TabButton::HideNavigationButton() { GetGameObject().SetActive(false); }

void TabButton::OnSetBigBoostAnim(bool isShow) {
    if (!IsBuildingsTab() || !isShowBoost) return;
    if (NavigationButtonView* view = View()) view->SetBoostAnimObjState(isShow);
}

namespace {

bool OtherThanBuildingsSelected() {
    NavigationPanel* panel = NavigationPanel::Current();
    // With no panel or no selected tab the answer is false, the same as when buildings is
    // selected.
    NavigationButtonView* selected = panel ? panel->SelectedButton() : nullptr;
    return selected && selected->GetGameObject().Name() != "Building";
}

}  // namespace

void TabButton::OnCloseCreatedBoost() {
    if (!IsBuildingsTab()) return;
    isShowBoost = false;
    if (OtherThanBuildingsSelected()) {
        // Goes straight to the view, because the gate closed above would make OnSetBigBoostAnim
        // ignore the request.
        if (NavigationButtonView* view = View()) view->SetBoostAnimObjState(false);
    }
}

void TabButton::OnCreateNewBoost() {
    if (!IsBuildingsTab()) return;
    // This only reopens the gate; the mark appears with the next SetBigBoostAnim(true).
    if (OtherThanBuildingsSelected()) isShowBoost = true;
}

void TabButton::Describe(engine::reflect::TypeBuilder<TabButton>& type) { type.Field("TabId", &TabButton::TabId); }

REGISTER_TEMPLATE_COMPONENT(TabButton);
