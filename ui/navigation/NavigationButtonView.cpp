/*
 * Switches a tab between its two looks, runs its "new" badge and works out whether the tab lies
 * inside the visible bar. Unlocking or adding an item shows the badge at once, then a coroutine
 * checks the position at the end of the frame and reports a tab out of view through the callbacks.
 * The two hidden flags remember that report until OnContentDrag finds the tab in view. The owner
 * has to set the callbacks before the first unlock, or the arrows miss it.
 */
#include "ui/navigation/NavigationButtonView.h"

#include "engine/anim/TweenExtensions.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"

void NavigationButtonView::Awake() {
    if (!rectTransformComponent) rectTransformComponent = engine::RectTransform::Of(GetGameObject());
    ShowLook();
}

void NavigationButtonView::ShowLook() {
    if (engine::GameObject* look = _selectedSpriteObj.Get()) look->SetActive(_isSelected);
    if (engine::GameObject* look = _unselectedSpriteObj.Get()) look->SetActive(!_isSelected);
}

void NavigationButtonView::Select() {
    // Opening the tab counts as having seen the news, so a later AddedNewItemToTab may show the
    // badge again.
    _isUnlocked = false;
    _isSelected = true;
    ShowLook();
    if (NewIconWithParticles* badge = _unlockedAnimation.Get()) badge->GetGameObject().SetActive(false);
}

void NavigationButtonView::Unselect() {
    _isSelected = false;
    ShowLook();
}

void NavigationButtonView::PlayBurst() {
    NewIconWithParticles* badge = _unlockedAnimation.Get();
    if (!badge) return;
    badge->GetGameObject().SetActive(true);
    badge->ActivateWithParticles();
    // The badge pops in with its burst.
    if (engine::RectTransform* rect = engine::RectTransform::Of(badge->GetGameObject())) {
        // A running scale tween would fight the new one, so it is stopped before the scale is
        // reset. The badge then grows from 0.2 to 1 in 0.45 seconds, and OutBack carries it
        // slightly past 1 before it settles.
        engine::DOKill(*rect);
        rect->SetLocalScale({0.2f, 0.2f, 1});
        engine::DOScale(*rect, 1.0f, 0.45f).SetEase(engine::Ease::OutBack);
    }
}

void NavigationButtonView::Unlocked() {
    if (!_unlockedAnimation) return;
    ++unlockEffects;
    _isUnlocked = true;
    // The tab may still be hidden here, and it has to be active before its coroutine starts.
    GetGameObject().SetActive(true);
    PlayBurst();
    ShowNewItemIcon();
    StartCoroutine(AfterUnlock());
}

engine::Routine NavigationButtonView::AfterUnlock() {
    // The position is read only after this frame's work, when a tab that was just switched on has
    // had time to be laid out.
    co_await engine::EndOfFrame();
    if (!CheckItemVisibility()) {
        IsUnlockedAndHidden = true;
        if (UnlockInvisibleTab) UnlockInvisibleTab();
    }
    ShowNewItemIcon();
}

void NavigationButtonView::ShowNewItemIcon() {
    if (NewIconWithParticles* badge = _unlockedAnimation.Get()) badge->GetGameObject().SetActive(true);
    if (engine::RectTransform* rect = _unlockedAnimTransform.Get()) {
        rect->SetLocalPosition({0, 0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
}

void NavigationButtonView::AddedNewItemToTab(bool isQuest) {
    // A tab unlocked but not yet opened already shows its badge, so it is left alone.
    if (_unlockedAnimation && !_isUnlocked) {
        // The badge alone, without the burst.
        _unlockedAnimation->GetGameObject().SetActive(true);
        _unlockedAnimation->ActivateOnlyNewIcon();
        ShowNewItemIcon();
    }
    if (isQuest && GetGameObject().ActiveInHierarchy()) StartCoroutine(AfterQuestMark());
}

engine::Routine NavigationButtonView::AfterQuestMark() {
    co_await engine::EndOfFrame();
    if (!CheckQuestItemVisibility()) {
        IsUnlockedAndHiddenQuest = true;
        if (UnlockInvisibleQuestTab) UnlockInvisibleQuestTab(true);
    }
}

void NavigationButtonView::OnContentDrag() {
    if (CheckItemVisibility()) {
        // The flag is cleared before the callback because the panel scans these flags to decide
        // whether its shared arrow can go.
        IsUnlockedAndHidden = false;
        if (BecameVisibleTab) BecameVisibleTab();
    }
    if (CheckQuestItemVisibility()) {
        IsUnlockedAndHiddenQuest = false;
        if (UnlockInvisibleQuestTab) UnlockInvisibleQuestTab(false);
    }
}

bool NavigationButtonView::CheckItemVisibility() const {
    const engine::RectTransform* canvas = mainCanvasTransform.Get();
    const engine::RectTransform* button = rectTransformComponent ? rectTransformComponent.Get()
                                                                 : engine::RectTransform::Of(GetGameObject());
    if (!canvas || !button) return true;
    const float contentX = contentTransform ? contentTransform->AnchoredPosition().x : 0.0f;
    // Tests the right edge only. With a canvas 1000 wide, a shift of 10 and content at 0, a button
    // at 1100 gives 1110 and is out of view; with the content at -200 it gives 910 and is in view.
    return canvas->Size().x >= button->AnchoredPosition().x + contentX + static_cast<float>(newItemShift);
}

bool NavigationButtonView::CheckQuestItemVisibility() const {
    const engine::RectTransform* button = rectTransformComponent ? rectTransformComponent.Get()
                                                                 : engine::RectTransform::Of(GetGameObject());
    if (!button) return true;
    const float contentX = contentTransform ? contentTransform->AnchoredPosition().x : 0.0f;
    return contentX + static_cast<float>(newItemShift) <= button->AnchoredPosition().x;
}

void NavigationButtonView::SetBoostAnimObjState(bool state) {
    engine::GameObject* mark = _boostAnimObj.Get();
    if (mark && mark->ActiveSelf() != state) mark->SetActive(state);
}

void NavigationButtonView::Describe(engine::reflect::TypeBuilder<NavigationButtonView>& type) {
    type.Field("mainCanvasTransform", &NavigationButtonView::mainCanvasTransform)
        .Field("contentTransform", &NavigationButtonView::contentTransform)
        .Field("_selectedSpriteObj", &NavigationButtonView::_selectedSpriteObj)
        .Field("_unselectedSpriteObj", &NavigationButtonView::_unselectedSpriteObj)
        .Field("_boostAnimObj", &NavigationButtonView::_boostAnimObj)
        .Field("_unlockedAnimation", &NavigationButtonView::_unlockedAnimation)
        .Field("_unlockedAnimTransform", &NavigationButtonView::_unlockedAnimTransform)
        .Field("newItemShift", &NavigationButtonView::newItemShift);
}

REGISTER_TEMPLATE_COMPONENT(NavigationButtonView);
