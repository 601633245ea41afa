/*
 * Runs the sliding pair of resource pages and the helpers around them. ResourcesPanelBehaviour
 * listens for "ItemCrafted" and "GameReset", picks the target page in SwitchPanel, moves the
 * content in Update and puts the coordinates back in FinishSlide. Pages can slide only once
 * LayOutPages has seen a real width, so it is retried from several places. CraftedChildCounter
 * reveals the arrows when crafted cells exist, ResourcesListScroller reads the cell position left
 * in CraftedResourceSetter's statics, and RawResourcesView follows the boost setter's event.
 */
#include "screens/resources/ResourcesPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/signals/EventController.h"
#include "screens/boosts/ProductionBoostSetter.h"
#include "screens/resources/ResourceCells.h"
#include "ui/root/IUiSound.h"

// Uses a change of the rect's size as the sign that children were added or removed, which saves
// counting them every frame. lastSize starts at -1, -1, so the first measured size counts as a
// change too. It only ever sends true: an emptied list sends nothing.
void CraftedChildCounter::LateUpdate() {
    auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Vector2 size = rect->GetRect().Size();
    if (size.x == lastSize.x && size.y == lastSize.y) return;
    lastSize = size;
    if (GetGameObject().ChildCount() > 0) WeHaveCraftedItems.Invoke({}, true);
}

// Nothing to expose: lastSize is runtime state and the event is connected in code.
void CraftedChildCounter::Describe(engine::reflect::TypeBuilder<CraftedChildCounter>&) {}

void ResourcesPanelBehaviour::Awake() {
    ShowArrows(false);
    // Listeners are added once per object; a second pass would make one click switch twice.
    if (clicksBound) return;
    clicksBound = true;
    if (engine::Button* left = _leftArrow.Get()) left->OnClick.AddListener([this] { ClickArrow(-1); });
    if (engine::Button* right = _rightArrow.Get()) right->OnClick.AddListener([this] { ClickArrow(1); });
}

void ResourcesPanelBehaviour::OnEnable() {
    if (!laidOut) LayOutPages();
    EventController::Instance().Subscribe("ItemCrafted", *this);
    EventController::Instance().Subscribe("GameReset", *this);
    // The returned id is what OnDisable needs to remove this listener again.
    if (CraftedChildCounter* counter = _craftedItemsParent.Get())
        childrenListener = counter->WeHaveCraftedItems.AddListener([this](bool any) {
            if (any) ShowArrows(true);
        });
}

void ResourcesPanelBehaviour::OnDisable() {
    EventController::Instance().Unsubscribe("ItemCrafted", *this);
    EventController::Instance().Unsubscribe("GameReset", *this);
    if (CraftedChildCounter* counter = _craftedItemsParent.Get()) counter->WeHaveCraftedItems.RemoveListener(childrenListener);
    childrenListener = 0;
}

// Gives each child page the size of the content and sets them side by side: at a width of 400 the
// first sits at x 0, the second at 400.
void ResourcesPanelBehaviour::LayOutPages() {
    engine::RectTransform* content = _contentRect.Get();
    if (!content) return;
    const engine::Vector2 size = content->GetRect().Size();
    // Not laid out yet; tried again next frame.
    if (size.x <= 0) return;
    laidOut = true;
    for (int i = 0; i < content->GetGameObject().ChildCount(); ++i) {
        auto* page = content->GetGameObject().GetChild(i)->GetComponent<engine::RectTransform>();
        if (!page) continue;
        // With both anchors and the pivot on the left edge at mid height, the size delta is the
        // page's full size and x is its distance from the content's left edge.
        page->SetAnchorMin({0, 0.5f});
        page->SetAnchorMax({0, 0.5f});
        page->SetPivot({0, 0.5f});
        page->SetSizeDelta(size);
        page->SetAnchoredPosition({size.x * static_cast<float>(i), 0});
    }
    // _midItem is the page in view and _x its place inside the content; SwitchPanel relies on
    // both.
    _midItem = _rawResPanel.Get();
    _x = 0;
}

// Judged by the right arrow alone, since ShowArrows switches the two together.
bool ResourcesPanelBehaviour::ArrowsShown() const {
    const engine::Button* right = _rightArrow.Get();
    return right && right->GetGameObject().ActiveSelf();
}

void ResourcesPanelBehaviour::ShowArrows(bool shown) {
    if (engine::Button* left = _leftArrow.Get()) left->GetGameObject().SetActive(shown);
    if (engine::Button* right = _rightArrow.Get()) right->GetGameObject().SetActive(shown);
}

void ResourcesPanelBehaviour::ClickArrow(float direction) {
    SwitchPanel(direction);
    if (Sound) Sound->PlayDefaultSound();
}

// Starts a slide to the other page, whichever way it goes; with two pages the direction only
// decides the side it enters from. Zero counts as right. A call during a slide, or before the
// content has a width, is ignored.
void ResourcesPanelBehaviour::SwitchPanel(float direction) {
    engine::RectTransform* content = _contentRect.Get();
    engine::RectTransform* raw = _rawResPanel.Get();
    engine::RectTransform* crafted = _craftResPanel.Get();
    if (_isChangingActive || !content || !raw || !crafted) return;
    if (!laidOut) LayOutPages();
    if (!laidOut) return;
    slideRight = !(direction < 0);
    const float width = content->GetRect().width;
    engine::RectTransform* other = _midItem == crafted ? raw : crafted;
    // The incoming page is placed next to the current one, then the content moves the opposite
    // way. At a width of 400, going right from x 0 puts the page at 400 and slides the content
    // from 0 to -400.
    _x += slideRight ? width : -width;
    other->SetAnchoredPosition({_x, other->AnchoredPosition().y});
    // Changed at the start, so IsCraftSelected already names the target page while the slide runs.
    _midItem = other;
    slideFrom = content->AnchoredPosition();
    slideTo = {slideFrom.x + (slideRight ? -width : width), slideFrom.y};
    slideElapsed = 0;
    _isChangingActive = true;
}

void ResourcesPanelBehaviour::FinishSlide() {
    engine::RectTransform* content = _contentRect.Get();
    _isChangingActive = false;
    if (!content) return;
    const float width = content->GetRect().width;
    // Back to where the content started, with the pages moved instead, so the
    // coordinates never drift however often the player slides.
    const float shift = slideRight ? -width : width;
    // Continuing the example: the content returns from -400 to 0, the pages shift by -400, so the
    // new page goes from 400 to 0 and _x is 0 again. Nothing moves on screen.
    content->SetAnchoredPosition(slideFrom);
    for (engine::RectTransform* page : {_rawResPanel.Get(), _craftResPanel.Get()})
        if (page) page->SetAnchoredPosition({page->AnchoredPosition().x + shift, page->AnchoredPosition().y});
    _x += shift;
}

void ResourcesPanelBehaviour::Update() {
    if (!laidOut) LayOutPages();
    const float dt = engine::Time::DeltaTime();
    if (_isChangingActive) {
        slideElapsed += dt;
        engine::RectTransform* content = _contentRect.Get();
        // panelChangingSpeed is a duration in seconds, so a larger value slides slower; zero or
        // less finishes in one frame.
        const float t = panelChangingSpeed > 0 ? std::min(1.0f, slideElapsed / panelChangingSpeed) : 1.0f;
        // Smoothstep: slow at both ends. A quarter of the way through the time, t = 0.25 gives
        // about 0.16 of the distance.
        const float eased = t * t * (3 - 2 * t);
        if (content) content->SetAnchoredPosition({slideFrom.x + (slideTo.x - slideFrom.x) * eased, slideFrom.y});
        if (t >= 1) FinishSlide();
    }
    if (waitLeft > 0) {
        waitLeft -= dt;
        if (waitLeft <= 0) {
            waitLeft = 0;
            // SwitchPanel returns early while this flag is set, so it is cleared before the switch
            // back.
            _isChangingActive = false;
            // If the player has already gone back to the raw page, there is nothing to undo.
            if (IsCraftSelected()) SwitchPanel(1);
        }
    }
}

void ResourcesPanelBehaviour::OnEvent(const std::string& eventName) {
    if (eventName == "ItemCrafted") {
        ShowArrows(true);
        const bool rawInView = !IsCraftSelected();
        // The wait starts only when the craft itself brings the page up, and restarts with further
        // crafts while it runs. A player who opened the crafted page by hand is not sent away from
        // it.
        if (rawInView || WaitRunning()) waitLeft = SwitchBackSeconds;
        if (rawInView) SwitchPanel(1);
    } else if (eventName == "GameReset") {
        if (IsCraftSelected()) SwitchPanel(0);
        ShowArrows(false);
    }
}

// Sound is left out because it arrives through Construct.
void ResourcesPanelBehaviour::Describe(engine::reflect::TypeBuilder<ResourcesPanelBehaviour>& type) {
    type.Field("panelChangingSpeed", &ResourcesPanelBehaviour::panelChangingSpeed)
        .Field("_contentRect", &ResourcesPanelBehaviour::_contentRect)
        .Field("_rawResPanel", &ResourcesPanelBehaviour::_rawResPanel)
        .Field("_craftResPanel", &ResourcesPanelBehaviour::_craftResPanel)
        .Field("_leftArrow", &ResourcesPanelBehaviour::_leftArrow)
        .Field("_rightArrow", &ResourcesPanelBehaviour::_rightArrow)
        .Field("_craftedItemsParent", &ResourcesPanelBehaviour::_craftedItemsParent);
}

// Reduces to 1 - |y| / (height * cells), clamped to 0..1. A cell at y -100 with height 50 in a
// list of 10 gives 1 - 100 / 500 = 0.8; a cell at y 0 gives 1. An empty list or a height that
// isn't positive also gives 1, which avoids dividing by zero.
float ResourcesListScroller::ScrollPositionFor(float cellPosY, float cellHeight, int cells) {
    if (cells <= 0 || !(cellHeight > 0)) return 1;
    const float n = static_cast<float>(cells);
    return std::clamp(1 - (std::fabs(cellPosY) * n) / (cellHeight * n) / n, 0.0f, 1.0f);
}

void ResourcesListScroller::OnEnable() { EventController::Instance().Subscribe("CraftedItemSelected", *this); }

void ResourcesListScroller::OnDisable() { EventController::Instance().Unsubscribe("CraftedItemSelected", *this); }

void ResourcesListScroller::OnEvent(const std::string& eventName) {
    engine::ScrollRect* scroll = listScrollRect.Get();
    if (eventName != "CraftedItemSelected" || !scroll || !scroll->Content()) return;
    const int cells = scroll->Content()->GetGameObject().ChildCount();
    // The event carries only its name, so the flashed cell must have written both statics before
    // posting it.
    scroll->SetVerticalNormalizedPosition(
        ScrollPositionFor(CraftedResourceSetter::SelectedCraftItemPosY, CraftedResourceSetter::ItemHeigth, cells));
}

void ResourcesListScroller::Describe(engine::reflect::TypeBuilder<ResourcesListScroller>& type) {
    type.Field("listScrollRect", &ResourcesListScroller::listScrollRect);
}

void RawResourcesView::OnEnable() {
    ProductionBoostSetter* setter = boostSetter.Get();
    if (!setter || listening) return;
    listening = true;
    boostListener = setter->ActivateBoostEvent.AddListener([this](bool boosted) { Indent(boosted); });
    // The event reports changes only, so the present state is applied by hand on enabling.
    Indent(setter->Shown());
}

void RawResourcesView::OnDisable() {
    if (!listening) return;
    listening = false;
    if (ProductionBoostSetter* setter = boostSetter.Get()) setter->ActivateBoostEvent.RemoveListener(boostListener);
}

void RawResourcesView::Indent(bool boosted) {
    engine::RectTransform* rect = scrollView.Get();
    if (!rect) return;
    // A negative top offset pulls the upper edge down: topIndent 20 gives -20 during a boost, and
    // 0 restores the full height.
    rect->SetOffsetMax({rect->OffsetMax().x, boosted ? -static_cast<float>(topIndent) : 0.0f});
}

void RawResourcesView::Describe(engine::reflect::TypeBuilder<RawResourcesView>& type) {
    type.Field("scrollView", &RawResourcesView::scrollView)
        .Field("boostSetter", &RawResourcesView::boostSetter)
        .Field("topIndent", &RawResourcesView::topIndent);
}

REGISTER_TEMPLATE_COMPONENT(CraftedChildCounter);
REGISTER_TEMPLATE_COMPONENT(ResourcesPanelBehaviour);
REGISTER_TEMPLATE_COMPONENT(ResourcesListScroller);
REGISTER_TEMPLATE_COMPONENT(RawResourcesView);
