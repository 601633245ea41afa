#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "framework/session/INavigationPanel.h"
#include "framework/signals/IEventSubscriber.h"
#include "framework/singletons/SceneSingleton.h"
#include "ui/navigation/NavigationButtonView.h"
#include "ui/navigation/TabButton.h"
#include "ui/windows/ModificationPanelBehaviour.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The bar's scroll content: every drag or scroll of the bar raises Dragging
// (through the scroll view's value change, so the scroll view keeps its drags).
class NavigationPanelContent final : public engine::Component {
public:
    KeeperEvent<> Dragging;
    engine::Handle<engine::ScrollRect> _scrollRect;

    void OnDrag(engine::PointerEventData& data);
    void OnScrollValueChange(engine::Vector2 position);
    // The content moves left by one cell of its grid (or one tab's width).
    void scrollOneCellLeft();

    static void Describe(engine::reflect::TypeBuilder<NavigationPanelContent>& type);

protected:
    void Awake() override;
};

// The bottom tab bar: one tab per main window, unlocked by rule, with "new"
// badges, two arrows for tabs out of view, and the buildings tab's boost mark.
class NavigationPanel final : public Analytics::SceneSingleton<NavigationPanel>,
                              public Session::INavigationPanel,
                              public IEventSubscriber,
                              public IQuestTabNavigator {
public:
    static constexpr const char* modificatorString = "Modificator";

    // Every tab in bar order; the TabButtons under content when not set in code.
    std::vector<engine::Handle<TabButton>> _tabs;
    engine::Handle<engine::GameObject> newUnlockedArrow;
    engine::Handle<engine::GameObject> claimQuestArrow;
    engine::Handle<NavigationPanelContent> content;
    engine::Handle<NavigationButtonView> questButton;
    engine::Handle<NavigationButtonView> militaryButton;
    engine::Handle<NavigationButtonView> heirloomButton;
    engine::Handle<ModificationPanelBehaviour> _windowHost;
    // Modification type -> tab id.
    std::map<std::string, std::string> TabCorrespondingNames;

    NavigationPanel();

    // The live bar of the loaded scenes, or null; never makes one.
    static NavigationPanel* Current();

    void Construct(engine::di::SignalBus& signalBus);

    // Session::INavigationPanel
    void Init() override;
    void UpdateActiveTabs() override;
    void MoveToQuestWindow() override;

    void MoveToBuildingsTab();
    void MoveToMilitaryWindow();
    TabButton* GetTab(const std::string& id) const;
    NavigationButtonView* SelectedButton() const { return _activeBtnView.Get(); }
    void PrestigeResetButtons();
    void OnOpensNewItems(const std::string& modificationId);
    void OnEvent(const std::string& eventName) override;

    // A tab's click: its window through the host, then the switch.
    void OnTabClicked(TabButton& tab);
    void OnClickBuildingsButton(NavigationButtonView& view);
    void OnClickQuestsButton(NavigationButtonView& view);
    void OnClickCraftingButton(NavigationButtonView& view);
    void OnClickShopButton(NavigationButtonView& view);
    void ClickWindowButton(const std::string& windowClass, NavigationButtonView& view);

    static void Describe(engine::reflect::TypeBuilder<NavigationPanel>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SwitchWindow(NavigationButtonView* view);
    void ShowWindow(const std::string& windowClass);
    void SendEvent(const std::string& text);
    void OnUnlockInvisibleTab();
    void OnUnlockClaimedQuest(bool active);
    void OnBecameVisibleTab();
    void OnScrollRectDrag();

    engine::di::SignalBus* _signalBus = nullptr;
    std::vector<engine::Handle<NavigationButtonView>> _tabViews;
    engine::Handle<NavigationButtonView> _activeBtnView;
    KeeperEvent<>::ListenerId dragListener = 0;
    engine::di::ScopedSignalSubscription heirloomSubscription;
    bool firstEnabled = false;
};
