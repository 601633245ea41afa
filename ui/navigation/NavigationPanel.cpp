/*
 * Drives the tab bar: it wires the tabs, turns clicks into windows, and passes news about unlocked
 * items to the right badges. Awake hides the tabs and hooks up their views, and the first OnEnable
 * then lets the activation rules show those that pass. A click asks the window host for a window
 * and then moves the selection, which _activeBtnView holds. Views report tabs out of view through
 * callbacks that raise two shared arrows, and dragging the content makes the flagged views check
 * again until the arrows can go.
 */
#include "ui/navigation/NavigationPanel.h"

#include <array>
#include <utility>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsSeekerService.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/EventController.h"
#include "framework/signals/HeirloomSignals.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "ui/navigation/NavigationButtonView.h"
#include "ui/navigation/TabButton.h"
#include "ui/popups/BasePopup.h"

namespace {

// One row of the lookup behind WindowOf; TabId is compared whole, with its leading "!".
struct TabWindow {
    const char* TabId;
    const char* Window;
};

// Which window each tab shows.
constexpr std::array<TabWindow, 14> TabWindows = {{
    {"!Buildings_tab", "BuildingsWindow"},
    {"!Facilities_tab", "FacilitiesWindow"},
    {"!Jobs_tab", "JobsWindow"},
    {"!Technologies_tab", "TechnologiesWindow"},
    {"!Crafting_tab", "CraftingWindow"},
    {"!Military_tab", "MilitaryWindow"},
    {"!Casino_tab", "CasinoWindow"},
    {"!Market_tab", "MarketWindow"},
    {"!Leaders_tab", "LeadersWindow"},
    {"!Dock_tab", "TransportationWindow"},
    {"!Legacy_tab", "LegacyWindow"},
    {"!Store_tab", "ShopWindow"},
    {"!Quests_tab", "QuestsWindow"},
    {"!Heirloom_tab", "HeirloomWindow"},
}};

// Init requests these in order, ending with HeirloomWindow. It selects no tab on the way, so the
// order matters only to the host.
constexpr std::array<const char*, 15> InitWindows = {
    "FacilitiesWindow", "JobsWindow",   "TechnologiesWindow",   "CraftingWindow", "MilitaryWindow",
    "CasinoWindow",     "MarketWindow", "MarketWindow",         "LeadersWindow",  "TransportationWindow",
    "LegacyWindow",     "ShopWindow",   "BuildingsWindow",      "QuestsWindow",   "HeirloomWindow",
};

// PrestigeResetButtons leaves these tabs as they are and hides the others.
constexpr std::array<const char*, 5> KeptAfterReset = {"!Buildings_tab", "!Legacy_tab", "!Quests_tab", "!Store_tab",
                                                       "!Heirloom_tab"};

// Returns null for an unknown id, and the click then changes neither window nor selection.
const char* WindowOf(const std::string& tabId) {
    for (const TabWindow& entry : TabWindows) {
        if (tabId == entry.TabId) return entry.Window;
    }
    return nullptr;
}

float Count(const std::string& id) { return InventoryBridge::Instance().GetCountOf(id); }

}  // namespace

void NavigationPanelContent::Awake() {
    if (engine::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->OnValueChanged.AddListener([this](engine::Vector2 position) { OnScrollValueChange(position); });
    }
}

void NavigationPanelContent::OnDrag(engine::PointerEventData&) { Dragging.Invoke({}); }

// Both handlers ignore their argument and raise the same event, so one gesture may raise it more
// than once and listeners must cope with repeats.
void NavigationPanelContent::OnScrollValueChange(engine::Vector2) { Dragging.Invoke({}); }

void NavigationPanelContent::scrollOneCellLeft() {
    engine::RectTransform* rect = engine::RectTransform::Of(GetGameObject());
    if (!rect) return;
    // The grid's cell width wins, then the first child's width. With neither, the step stays 0 and
    // the content does not move. A cell of 160 takes x from 0 to -160; spacing is not counted and
    // nothing clamps the result.
    float cell = 0;
    if (auto* grid = GetComponent<engine::GridLayoutGroup>()) {
        cell = grid->CellSize().x;
    } else if (GetGameObject().ChildCount() > 0) {
        if (auto* first = engine::RectTransform::Of(*GetGameObject().GetChild(0))) cell = first->Size().x;
    }
    engine::Vector3 position = rect->LocalPosition();
    position.x -= cell;
    rect->SetLocalPosition(position);
}

void NavigationPanelContent::Describe(engine::reflect::TypeBuilder<NavigationPanelContent>& type) {
    type.Field("_scrollRect", &NavigationPanelContent::_scrollRect);
}

NavigationPanel::NavigationPanel() {
    // OnOpensNewItems tests a type against these keys before it cuts the "Modificator" ending,
    // which is why "CraftingModificator" needs its own entry. It uses the keys alone and finds the
    // tab by object name.
    TabCorrespondingNames = {
        {"Building", "!Buildings_tab"}, {"Tech", "!Technologies_tab"}, {"Facilities", "!Facilities_tab"},
        {"Jobs", "!Jobs_tab"},          {"Crafting", "!Crafting_tab"}, {"CraftingModificator", "!Crafting_tab"},
        {"Casino", "!Casino_tab"},      {"Dock", "!Dock_tab"},         {"Military", "!Military_tab"},
        {"Leader", "Leader"},           {"Legacy", "!Legacy_tab"},     {"Market", "!Market_tab"},
        {"Quests", "!Quests_tab"},      {"Heirloom", "!Heirloom_tab"},
    };
}

NavigationPanel* NavigationPanel::Current() { return engine::FindObjectOfType<NavigationPanel>(true); }

void NavigationPanel::Construct(engine::di::SignalBus& signalBus) {
    // The bus is kept as a plain pointer and must outlive the panel's use of it. Until this has
    // run, SendEvent drops its events silently.
    _signalBus = &signalBus;
    heirloomSubscription = engine::di::ScopedSignalSubscription(
        signalBus.Subscribe<Signals::HeirloomSignals::GenerateHeirloom>([this] {
            if (NavigationButtonView* view = heirloomButton.Get()) view->ShowNewItemIcon();
        }));
}

void NavigationPanel::Awake() {
    // Tabs set in code take precedence. The search includes inactive children, since a tab may
    // start out hidden.
    if (_tabs.empty() && content) {
        for (TabButton* tab : content->GetGameObject().GetComponentsInChildren<TabButton>(true)) _tabs.emplace_back(tab);
    }
    for (const auto& handle : _tabs) {
        TabButton* tab = handle.Get();
        if (!tab) continue;
        // Each tab starts hidden, and CheckActivationRule turns on those whose rule passes. This
        // has to come before the first UpdateActiveTabs, or it would undo that result.
        tab->GetGameObject().SetActive(false);
        NavigationButtonView* view = tab->GetGameObject().GetComponent<NavigationButtonView>();
        // A tab without a view gets no click listener either, because a click needs a view to
        // select.
        if (!view) continue;
        view->UnlockInvisibleTab = [this] { OnUnlockInvisibleTab(); };
        view->BecameVisibleTab = [this] { OnBecameVisibleTab(); };
        view->UnlockInvisibleQuestTab = [this](bool active) { OnUnlockClaimedQuest(active); };
        _tabViews.emplace_back(view);
        if (auto* button = tab->GetGameObject().GetComponent<engine::Button>()) {
            // The listener holds a handle instead of the raw pointer, so a click after the tab is
            // gone does nothing.
            engine::Handle<TabButton> target(tab);
            button->OnClick.AddListener([this, target] {
                if (TabButton* clicked = target.Get()) OnTabClicked(*clicked);
            });
        }
    }
    // The host is given this panel's raw pointer, so OnDestroy has to take it back.
    if (ModificationPanelBehaviour* host = _windowHost.Get()) host->SetQuestTabNavigator(this);
}

void NavigationPanel::OnEnable() {
    EventController::Instance().Subscribe("TabsUpdated", *this);
    EventController::Instance().Subscribe("GameReset", *this);
    // A dragListener of 0 means not attached, which prevents a second listener; OnDisable sets it
    // back to 0 so the next enable can attach again.
    if (content && dragListener == 0) dragListener = content->Dragging.AddListener([this] { OnScrollRectDrag(); });
    // The rules are tried here on the first enable only. Later changes arrive through
    // "TabsUpdated" or a direct call to UpdateActiveTabs.
    if (!firstEnabled) {
        firstEnabled = true;
        UpdateActiveTabs();
    }
}

void NavigationPanel::OnDisable() {
    // During teardown the controller may already be gone, and then there is nothing to unsubscribe
    // from.
    if (EventController::HasInstance()) {
        EventController::Instance().Unsubscribe("TabsUpdated", *this);
        EventController::Instance().Unsubscribe("GameReset", *this);
    }
    if (content && dragListener != 0) content->Dragging.RemoveListener(dragListener);
    dragListener = 0;
}

void NavigationPanel::OnDestroy() {
    if (ModificationPanelBehaviour* host = _windowHost.Get()) host->SetQuestTabNavigator(nullptr);
}

void NavigationPanel::Init() {
    for (const char* window : InitWindows) ShowWindow(window);
}

void NavigationPanel::UpdateActiveTabs() {
    for (const auto& tab : _tabs) {
        if (tab) tab->CheckActivationRule();
    }
}

void NavigationPanel::ShowWindow(const std::string& windowClass) {
    if (ModificationPanelBehaviour* host = _windowHost.Get()) host->ShowWindow(windowClass);
}

void NavigationPanel::SwitchWindow(NavigationButtonView* view) {
    // The old tab is unselected before the new one is selected, so clicking the current tab again
    // still leaves it selected. A null view leaves no tab selected.
    if (NavigationButtonView* selected = _activeBtnView.Get()) selected->Unselect();
    for (BasePopup* popup : engine::FindObjectsOfType<BasePopup>()) {
        if (!popup->IsClosed()) popup->Close();
    }
    _activeBtnView = view;
    if (view) view->Select();
}

void NavigationPanel::SendEvent(const std::string& text) {
    if (!_signalBus) return;
    _signalBus->TryFire(Signals::AnalyticsSignals::SendEventRequest(
        std::make_shared<Network::Events::GameProgressEvent>(text), false));
}

void NavigationPanel::OnTabClicked(TabButton& tab) {
    NavigationButtonView* view = tab.View();
    if (!view) return;
    engine::Debug::Log("[Tabs] " + tab.TabId + " clicked");
    // These four tabs do extra work and name their windows themselves, so changing their rows in
    // TabWindows does not affect a click. The other ten go through the table.
    if (tab.TabId == "!Buildings_tab") return OnClickBuildingsButton(*view);
    if (tab.TabId == "!Quests_tab") return OnClickQuestsButton(*view);
    if (tab.TabId == "!Crafting_tab") return OnClickCraftingButton(*view);
    if (tab.TabId == "!Store_tab") return OnClickShopButton(*view);
    if (const char* window = WindowOf(tab.TabId)) ClickWindowButton(window, *view);
}

void NavigationPanel::ClickWindowButton(const std::string& windowClass, NavigationButtonView& view) {
    ShowWindow(windowClass);
    SwitchWindow(&view);
}

void NavigationPanel::OnClickBuildingsButton(NavigationButtonView& view) {
    ShowWindow("BuildingsWindow");
    // Granted only while the count is 0, so repeated clicks do not add more.
    if (Count("tutorial_start") == 0) InventoryBridge::Instance().AddToInventory("tutorial_start", 1);
    SwitchWindow(&view);
}

void NavigationPanel::OnClickQuestsButton(NavigationButtonView& view) {
    ClickWindowButton("QuestsWindow", view);
    SendEvent("Opened_town_tab");
}

void NavigationPanel::OnClickCraftingButton(NavigationButtonView& view) {
    ClickWindowButton("CraftingWindow", view);
    // Both counts must be below 1: a player who holds "!restart" gets no "crafting_start", even
    // with none in the inventory.
    if (Count("!restart") < 1 && Count("crafting_start") < 1) {
        InventoryBridge::Instance().AddToInventory("crafting_start", 1);
    }
}

void NavigationPanel::OnClickShopButton(NavigationButtonView& view) {
    ClickWindowButton("ShopWindow", view);
    SendEvent("Opened_shop_tab");
}

void NavigationPanel::MoveToQuestWindow() {
    // Unlike a click on the tab, this path sends no analytics event.
    ShowWindow("QuestsWindow");
    SwitchWindow(questButton.Get());
}

void NavigationPanel::MoveToBuildingsTab() {
    // Shown before the search, so the window is requested even if no tab object is named
    // "Building"; the selection then stays as it was. With a match, the click handler runs too,
    // including its "tutorial_start" grant.
    ShowWindow("BuildingsWindow");
    NavigationButtonView* last = nullptr;
    for (const auto& tab : _tabs) {
        if (tab && tab->GetGameObject().Name() == "Building") last = tab->View();
    }
    if (last) OnClickBuildingsButton(*last);
}

void NavigationPanel::MoveToMilitaryWindow() {
    ShowWindow("MilitaryWindow");
    SwitchWindow(militaryButton.Get());
    if (Count("!Facilities_tab") > 0 && content) content->scrollOneCellLeft();
}

TabButton* NavigationPanel::GetTab(const std::string& id) const {
    for (const auto& tab : _tabs) {
        if (tab && tab->TabId == id) return tab.Get();
    }
    // A missing id is logged as an error, so callers should ask only for tabs they expect and
    // still check for null.
    engine::Debug::LogError("Not found tab " + id);
    return nullptr;
}

void NavigationPanel::PrestigeResetButtons() {
    for (const auto& tab : _tabs) {
        if (!tab) continue;
        bool kept = false;
        for (const char* id : KeptAfterReset) kept = kept || tab->TabId == id;
        // This only hides the object. The id stays in AlreadyUnlockedTabs, so when the rule shows
        // the tab again the unlock effect does not replay, and the next UpdateActiveTabs may bring
        // it back.
        if (!kept) tab->HideNavigationButton();
    }
}

void NavigationPanel::OnOpensNewItems(const std::string& modificationId) {
    const std::string owned = "!" + modificationId;
    // Unlocks may be listed under either form of the id, so for "library" the rows of "!library"
    // and "library" are joined.
    ModificationsSeekerService::Rows unlocked = ModificationsSeekerService::GetTechUnlockedModifications(owned);
    for (auto& row : ModificationsSeekerService::GetTechUnlockedModifications(modificationId)) unlocked.push_back(row);
    // The quest badge is handled before the count test below, so it can light up on later copies
    // too.
    if (ModificationsSeekerService::GetClaimedQuests(owned)) {
        if (NavigationButtonView* quest = questButton.Get()) quest->AddedNewItemToTab(true);
    }
    const float count = Count(owned);
    // News is announced for the first copy only: a count of 1 goes on, 2 stops. "!library" is the
    // exception and goes on up to 8, stopping at 9.
    if (!(count == 1 || (owned == "!library" && count < 9))) return;
    NavigationButtonView* selected = _activeBtnView.Get();
    for (const auto& modification : unlocked) {
        if (!modification) continue;
        std::string type = modification->ModificationType;
        if (!TabCorrespondingNames.count(type)) continue;
        if (selected && type == selected->GetGameObject().Name()) continue;
        if (const auto at = type.find(modificatorString); at != std::string::npos) {
            // Modificators share the tab of their base type: "CraftingModificator" becomes
            // "Crafting", which is then matched against the tab objects' names.
            type.erase(at, std::string(modificatorString).size());
        }
        for (const auto& tab : _tabs) {
            if (tab && tab->GetGameObject().Name() == type) {
                if (NavigationButtonView* view = tab->View()) view->AddedNewItemToTab(false);
                break;
            }
        }
    }
}

void NavigationPanel::OnEvent(const std::string& eventName) {
    // These names must match the ones subscribed in OnEnable, or the event never gets here.
    if (eventName == "TabsUpdated") {
        UpdateActiveTabs();
    } else if (eventName == "GameReset") {
        MoveToBuildingsTab();
    }
}

void NavigationPanel::OnUnlockInvisibleTab() {
    if (engine::GameObject* arrow = newUnlockedArrow.Get()) arrow->SetActive(true);
}

void NavigationPanel::OnUnlockClaimedQuest(bool active) {
    if (engine::GameObject* arrow = claimQuestArrow.Get()) arrow->SetActive(active);
}

void NavigationPanel::OnBecameVisibleTab() {
    for (const auto& view : _tabViews) {
        // The arrow is shared by the tabs. If two are out of view and one scrolls in, the other is
        // still flagged and the arrow stays.
        if (view && view->IsUnlockedAndHidden) return;
    }
    if (engine::GameObject* arrow = newUnlockedArrow.Get()) arrow->SetActive(false);
}

void NavigationPanel::OnScrollRectDrag() {
    const bool arrowShown = (newUnlockedArrow && newUnlockedArrow->ActiveSelf()) ||
                            (claimQuestArrow && claimQuestArrow->ActiveSelf());
    // Drag events come often, so the views are skipped while no arrow is up.
    if (!arrowShown) return;
    for (const auto& view : _tabViews) {
        if (view && (view->IsUnlockedAndHidden || view->IsUnlockedAndHiddenQuest)) view->OnContentDrag();
    }
}

void NavigationPanel::Describe(engine::reflect::TypeBuilder<NavigationPanel>& type) {
    // _tabs is not among the fields, so a panel built from a template collects its tabs in Awake.
    type.Field("newUnlockedArrow", &NavigationPanel::newUnlockedArrow)
        .Field("claimQuestArrow", &NavigationPanel::claimQuestArrow)
        .Field("content", &NavigationPanel::content)
        .Field("questButton", &NavigationPanel::questButton)
        .Field("militaryButton", &NavigationPanel::militaryButton)
        .Field("heirloomButton", &NavigationPanel::heirloomButton)
        .Field("_windowHost", &NavigationPanel::_windowHost);
}

REGISTER_TEMPLATE_COMPONENT(NavigationPanel);
REGISTER_TEMPLATE_COMPONENT(NavigationPanelContent);
