#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/keepers/KeeperEvent.h"
#include "framework/signals/IEventSubscriber.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class IUiSound;
#include "screens/boosts/ProductionBoostSetter.h"

// The parent of the crafted cells: tells when it holds any.
class CraftedChildCounter : public engine::Component {
public:
    KeeperEvent<bool> WeHaveCraftedItems;

    static void Describe(engine::reflect::TypeBuilder<CraftedChildCounter>& type);

protected:
    void LateUpdate() override;

private:
    engine::Vector2 lastSize{-1, -1};
};

// The resources strip at the top of the main screen: raw resources and
// crafted goods on two pages that slide sideways. A craft shows the crafted
// page for two seconds.
class ResourcesPanelBehaviour : public engine::Component, public IEventSubscriber {
public:
    static constexpr float SwitchBackSeconds = 2;

    float panelChangingSpeed = 0.5f;
    engine::Handle<engine::RectTransform> _contentRect;
    engine::Handle<engine::RectTransform> _rawResPanel;
    engine::Handle<engine::RectTransform> _craftResPanel;
    engine::Handle<engine::Button> _leftArrow;
    engine::Handle<engine::Button> _rightArrow;
    engine::Handle<CraftedChildCounter> _craftedItemsParent;

    IUiSound* Sound = nullptr;
    void Construct(std::vector<IUiSound*> sounds) { Sound = sounds.empty() ? nullptr : sounds.front(); }

    bool IsCraftSelected() const { return _midItem && _midItem == _craftResPanel.Get(); }
    bool IsChanging() const { return _isChangingActive; }
    bool WaitRunning() const { return waitLeft > 0; }
    bool ArrowsShown() const;

    void SwitchPanel(float direction);
    void ClickArrow(float direction);
    void OnEvent(const std::string& eventName) override;

    static void Describe(engine::reflect::TypeBuilder<ResourcesPanelBehaviour>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void LayOutPages();
    void ShowArrows(bool shown);
    void FinishSlide();

    bool _isChangingActive = false;
    engine::RectTransform* _midItem = nullptr;
    float _x = 0;
    bool laidOut = false;
    // The slide in progress.
    bool slideRight = false;
    float slideElapsed = 0;
    engine::Vector2 slideFrom{};
    engine::Vector2 slideTo{};
    // Seconds left of the wait that switches back; 0 when none runs.
    float waitLeft = 0;
    uint64_t childrenListener = 0;
    bool clicksBound = false;
};

// Scrolls the crafted list to the cell a craft flashed.
class ResourcesListScroller : public engine::Component, public IEventSubscriber {
public:
    engine::Handle<engine::ScrollRect> listScrollRect;

    void OnEvent(const std::string& eventName) override;
    // The vertical position that brings the flashed cell into view.
    static float ScrollPositionFor(float cellPosY, float cellHeight, int cells);

    static void Describe(engine::reflect::TypeBuilder<ResourcesListScroller>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Makes room above the raw list for the global boost's countdown while it runs.
class RawResourcesView : public engine::Component {
public:
    engine::Handle<engine::RectTransform> scrollView;
    engine::Handle<ProductionBoostSetter> boostSetter;
    int topIndent = 20;

    void Indent(bool boosted);

    static void Describe(engine::reflect::TypeBuilder<RawResourcesView>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t boostListener = 0;
    bool listening = false;
};
