#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/BaseNewIcon.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The view side of one tab: the selected and unselected looks, the "new"
// badge, the boost mark, and whether the tab sits inside the visible bar.
class NavigationButtonView final : public engine::Component {
public:
    std::function<void()> UnlockInvisibleTab;
    std::function<void(bool)> UnlockInvisibleQuestTab;
    std::function<void()> BecameVisibleTab;

    engine::Handle<engine::RectTransform> mainCanvasTransform;
    engine::Handle<engine::RectTransform> contentTransform;
    engine::Handle<engine::GameObject> _selectedSpriteObj;
    engine::Handle<engine::GameObject> _unselectedSpriteObj;
    engine::Handle<engine::GameObject> _boostAnimObj;
    // The "new" badge; a tab without one plays no unlock effect.
    engine::Handle<NewIconWithParticles> _unlockedAnimation;
    engine::Handle<engine::RectTransform> _unlockedAnimTransform;
    engine::Handle<engine::RectTransform> rectTransformComponent;

    bool IsUnlockedAndHidden = false;
    bool IsUnlockedAndHiddenQuest = false;
    int newItemShift = 10;

    bool IsSelected() const { return _isSelected; }
    bool IsUnlocked() const { return _isUnlocked; }
    // How often the unlock effect played on this tab (its burst and badge).
    int UnlockEffectsPlayed() const { return unlockEffects; }

    void Select();
    void Unselect();
    // The unlock effect: the badge bursts in; a tab out of view raises UnlockInvisibleTab.
    void Unlocked();
    void ShowNewItemIcon();
    void AddedNewItemToTab(bool isQuest);
    void OnContentDrag();
    bool CheckItemVisibility() const;
    bool CheckQuestItemVisibility() const;
    void SetBoostAnimObjState(bool state);

    static void Describe(engine::reflect::TypeBuilder<NavigationButtonView>& type);

protected:
    void Awake() override;

private:
    void ShowLook();
    void PlayBurst();
    engine::Routine AfterUnlock();
    engine::Routine AfterQuestMark();

    bool _isUnlocked = false;
    bool _isSelected = false;
    int unlockEffects = 0;
};
