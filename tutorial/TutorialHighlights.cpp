/*
 * Turns a step's highlight type and data into rects of the live interface. Make creates the finder
 * and stores the data; Get then searches the current window, the popup layer, the root or the
 * navigation bar. The small helpers share one convention: a missing object becomes nullopt, so the
 * caller asks again on the next frame. A few finders answer differently on purpose, with an empty
 * list or an empty handle that settles the matter. Some also scroll or lay out the interface
 * first, so Get can change what is on screen.
 */
#include "tutorial/TutorialHighlights.h"

#include <algorithm>
#include <cctype>

#include "economy/modifications/Modification.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "screens/jobs/JobsWindow.h"
#include "screens/military/BattlePresentation.h"
#include "screens/military/ExpeditionHintPanelController.h"
#include "screens/panel/HintPanelController.h"
#include "screens/quests/QuestRows.h"
#include "screens/shop/ShopWindow.h"
#include "tutorial/TutorialScene.h"
#include "ui/lists/ModificationRuleLists.h"
#include "ui/lists/ModificatorsPackCtrl.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/navigation/TabButton.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/InfoPopup.h"
#include "ui/root/UIRoot.h"
#include "ui/widgets/Holders.h"
#include "ui/widgets/LayoutComponents.h"

using Registry = engine::reflect::ClassRegistry<HighlightBase>;
using Rects = HighlightBase::Rects;

REFLECT_REGISTER_CLASS(HighlightBase, ArrowHighlight);
REFLECT_REGISTER_CLASS(HighlightBase, CraftHighlight);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightClaimButton);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightExpeditionStart);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightFireButton);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightHelpButton);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightModification);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightModificationRow);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightPopup);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightPopupText);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightProduction);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightQuest);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightRawResource);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightRewardResource);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightSelectedBuyButton);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightSelectedBuyRule);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightSelectedProduction);
REFLECT_REGISTER_CLASS(HighlightBase, HighlightTab);
REFLECT_REGISTER_CLASS(HighlightBase, PopupOkButtonHighlight);
REFLECT_REGISTER_CLASS(HighlightBase, ProductionBoostHighlight);
REFLECT_REGISTER_CLASS(HighlightBase, ProductionBuyButtonHighlight);

// The claim marker registers itself in the holders' file; naming that file keeps it linked.
[[maybe_unused]] static const auto keepHoldersLinked = &FoundResourceLabel::Describe;

std::unique_ptr<HighlightBase> HighlightBase::Make(const std::string& className, const std::string& data) {
    if (className.empty()) return nullptr;
    std::unique_ptr<HighlightBase> finder = Registry::Create(className);
    // Only the data is stored; nothing is searched until Get is called.
    if (finder) finder->Data = data;
    return finder;
}

bool HighlightBase::IsKnown(const std::string& className) { return Registry::Contains(className); }
std::vector<std::string> HighlightBase::Names() { return Registry::Names(); }

namespace {

// A missing object gives an empty handle, and One turns an empty handle into "ask again".
engine::Handle<engine::RectTransform> RectOf(const engine::GameObject* object) {
    if (!object) return {};
    return engine::Handle<engine::RectTransform>(engine::RectTransform::Of(*object));
}

std::optional<Rects> One(const engine::GameObject* object) {
    engine::Handle<engine::RectTransform> rect = RectOf(object);
    if (!rect) return std::nullopt;
    return Rects{rect};
}

// For component handles: one that is unset or whose component is gone counts as not found yet,
// like a missing object.
template <typename T>
std::optional<Rects> One(const engine::Handle<T>& component) {
    if (!component) return std::nullopt;
    return One(&component->GetGameObject());
}

// An object queued for destruction can still turn up in a search, and pointing at it would lose
// the target moments later.
bool Live(const engine::Component* component) {
    return component && !component->GetGameObject().IsDestroyPending();
}

// The first of T under root (root itself first), active objects only.
template <typename T>
T* FirstIn(const engine::GameObject* root) {
    if (!root) return nullptr;
    for (T* found : root->GetComponentsInChildren<T>())
        if (Live(found)) return found;
    return nullptr;
}

template <typename T>
T* FirstInPopupLayer() {
    // Roots are tried in the order the popup layer lists them, and the first match ends the
    // search.
    for (engine::GameObject* root : TutorialScene::PopupLayer())
        if (T* found = FirstIn<T>(root)) return found;
    return nullptr;
}

HintPanelController* CurrentPanel() { return FirstIn<HintPanelController>(TutorialScene::CurrentWindow()); }

// Lays the canvases out and takes the current window's first scroll view to its bottom-left end.
void ScrollFirst() {
    // The layout is brought up to date first because a normalized position depends on the sizes of
    // content and view.
    engine::Canvas::ForceUpdateCanvases();
    if (auto* scroll = FirstIn<engine::ScrollRect>(TutorialScene::CurrentWindow())) scroll->SetNormalizedPosition({0, 0});
}

engine::GameObject* ChildAt(engine::GameObject* root, const std::string& path) {
    engine::GameObject* found = root ? root->FindChild(path) : nullptr;
    // A child that exists but is hidden counts as missing, so the step waits until it is shown.
    return found && found->ActiveInHierarchy() ? found : nullptr;
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::optional<Rects> ArrowHighlight::Get() {
    UIRoot* root = TutorialScene::Root();
    if (!root || !root->RightArrow || !root->LeftArrow) return std::nullopt;
    // The order counts: the right arrow comes first and so gets the hole and the pointer, the left
    // one the second cut-out. Both must exist before either is shown.
    return Rects{RectOf(&root->RightArrow->GetGameObject()), RectOf(&root->LeftArrow->GetGameObject())};
}

std::optional<Rects> CraftHighlight::Get() {
    UIRoot* root = TutorialScene::Root();
    if (!root || !root->ResourcesPanel) return std::nullopt;
    return One(root->ResourcesPanel.Get());
}

std::optional<Rects> HighlightClaimButton::Get() {
    ClaimButton* button = FirstIn<ClaimButton>(TutorialScene::CurrentWindow());
    return button ? One(&button->GetGameObject()) : std::nullopt;
}

std::optional<Rects> HighlightExpeditionStart::Get() {
    // Scrolling comes before the search and happens on each call, even when the panel is not there
    // yet.
    ScrollFirst();
    auto* panel = FirstIn<ExpeditionHintPanelController>(TutorialScene::CurrentWindow());
    return panel ? One(panel->StartButton()) : std::nullopt;
}

std::optional<Rects> HighlightFireButton::Get() {
    JobsHintController* jobs = FirstIn<JobsHintController>(TutorialScene::CurrentWindow());
    return jobs ? One(jobs->FireButton) : std::nullopt;
}

std::optional<Rects> HighlightHelpButton::Get() {
    ScrollFirst();
    return One(ChildAt(TutorialScene::CurrentWindow(), "Modificators/Viewport/Content/InfoWindow/InfoBtn"));
}

std::optional<Rects> HighlightModification::Get() {
    engine::GameObject* window = TutorialScene::CurrentWindow();
    if (!window) return std::nullopt;
    for (UIQuerryBaseObjectSetter* setter : window->GetComponentsInChildren<UIQuerryBaseObjectSetter>()) {
        if (!Live(setter)) continue;
        // A result that is null or of another kind becomes null here and is passed over.
        auto modification = std::dynamic_pointer_cast<Modification>(setter->GetResultObject());
        if (!modification || modification->Id != Data) continue;
        engine::Image* image = setter->GetGameObject().GetComponentInChildren<engine::Image>();
        // The first setter with the right id decides. If it has no image, the answer is "ask
        // again" and later setters are not tried.
        return image ? One(&image->GetGameObject()) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<Rects> HighlightModificationRow::Get() {
    engine::GameObject* window = TutorialScene::CurrentWindow();
    // Without this kind of scroll view the scrolling is skipped, but the pack is still looked for.
    if (auto* scroll = FirstIn<ScrollRectRestrictor>(window)) {
        engine::Canvas::ForceUpdateCanvases();
        scroll->SetNormalizedPosition({0, 0});
        // After the normalized move the content's y is set to 0 directly, while x keeps the value
        // the move gave it.
        if (engine::RectTransform* content = scroll->Content())
            content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
    }
    ModificatorsPackCtrl* pack = FirstIn<ModificatorsPackCtrl>(window);
    return pack ? One(pack->_layout) : std::nullopt;
}

std::optional<Rects> HighlightPopup::Get() {
    BasePopup* popup = FirstInPopupLayer<BasePopup>();
    return popup ? One(&popup->GetGameObject()) : std::nullopt;
}

std::optional<Rects> HighlightPopupText::Get() {
    InfoPopup* popup = FirstInPopupLayer<InfoPopup>();
    // One empty handle is neither "ask again" nor an empty list: the search is over, but the rect
    // must be tested before use. A missing text below gives the same answer.
    if (!popup) return Rects{engine::Handle<engine::RectTransform>()};
    engine::Text* text = popup->MainText();
    if (!text) return Rects{engine::Handle<engine::RectTransform>()};
    engine::RectTransform* rect = engine::RectTransform::Of(text->GetGameObject());
    // This changes the popup's own text rect: the pivot sits in the middle horizontally and 87% of
    // the way up. It is not put back here.
    if (rect) rect->SetPivot({0.5f, 0.87f});
    return Rects{engine::Handle<engine::RectTransform>(rect)};
}

std::optional<Rects> HighlightProduction::Get() {
    HintPanelController* panel = CurrentPanel();
    // The search is limited to the hint panel, so effect rows elsewhere in the window are not
    // picked up.
    ModificationEffectSetter* row = panel ? FirstIn<ModificationEffectSetter>(&panel->GetGameObject()) : nullptr;
    return row ? One(&row->GetGameObject()) : std::nullopt;
}

std::optional<Rects> HighlightQuest::Get() {
    QuestLeftSide* quest = FirstIn<QuestLeftSide>(TutorialScene::CurrentWindow());
    return quest ? One(quest->iconImage) : std::nullopt;
}

std::optional<Rects> HighlightRawResource::Get() {
    UIRoot* root = TutorialScene::Root();
    if (!root || !root->RawResourceListCreator) return std::nullopt;
    // This list hangs under the UI root, not the current window, so the search does not depend on
    // which window is open.
    for (auto* setter : root->RawResourceListCreator->GetComponentsInChildren<UIQuerryBaseObjectSetter>()) {
        if (!Live(setter)) continue;
        const auto item = setter->GetResultObject();
        if (item && item->Id == Data) return One(&setter->GetGameObject());
    }
    return std::nullopt;
}

std::optional<Rects> HighlightRewardResource::Get() {
    Rects found;
    InfoPopup* popup = FirstInPopupLayer<InfoPopup>();
    // No popup means an empty list, so the step goes without a target instead of waiting for one.
    if (!popup) return found;
    for (FoundResourceLabel* label : popup->GetGameObject().GetComponentsInChildren<FoundResourceLabel>()) {
        if (!Live(label) || !label->resources) continue;
        // Only the label is lowered, so Data must already be in lower case: a label "Wood" matches
        // "wood" but never "Wood". Every match is added, though only the first two rects are used.
        if (Lower(label->resources->GetText()) == Data) found.push_back(RectOf(&label->GetGameObject()));
    }
    return found;
}

std::optional<Rects> HighlightSelectedBuyButton::Get() {
    HintPanelController* panel = CurrentPanel();
    engine::Button* button = panel ? FirstIn<engine::Button>(&panel->GetGameObject()) : nullptr;
    return button ? One(&button->GetGameObject()) : std::nullopt;
}

std::optional<Rects> HighlightSelectedBuyRule::Get() {
    HintPanelController* panel = CurrentPanel();
    ModificationBuyRuleSetter* rule = panel ? FirstIn<ModificationBuyRuleSetter>(&panel->GetGameObject()) : nullptr;
    // The target is the rule's parent, so the whole list of rules is framed and not just its first
    // entry.
    engine::GameObject* list = rule ? rule->GetGameObject().Parent() : nullptr;
    return One(list);
}

std::optional<Rects> HighlightSelectedProduction::Get() {
    // Data is not passed on because HighlightProduction does not read it.
    HighlightProduction same;
    return same.Get();
}

namespace {

// A tab scrolled out of the bar cannot be tapped: the bar is moved to show it, centred where it can be.
void ScrollIntoView(engine::GameObject& tab) {
    auto* scroll = tab.GetComponentInParent<engine::ScrollRect>();
    if (!scroll) return;
    // A scroll view without a viewport of its own shows its content through its own rect.
    engine::RectTransform* view = scroll->Viewport() ? scroll->Viewport() : engine::RectTransform::Of(scroll->GetGameObject());
    engine::RectTransform* content = scroll->Content();
    engine::RectTransform* rect = engine::RectTransform::Of(tab);
    if (!view || !content || !rect) return;
    // World rects are only right after a layout pass, and all the measuring below relies on them.
    engine::Canvas::ForceUpdateCanvases();
    const engine::Rect shown = view->WorldRect(), at = rect->WorldRect(), all = content->WorldRect();
    constexpr float slack = 0.5f;
    // Half a unit of slack lets a tab that lies on the edge count as visible, so rounding does not
    // move the bar.
    if (at.XMin() >= shown.XMin() - slack && at.XMax() <= shown.XMax() + slack) return;
    const float room = all.width - shown.width;
    // Content no wider than the view has nowhere to scroll, and this also keeps the division below
    // away from zero.
    if (room <= 0) return;
    // How far the content must scroll for the tab to be centred. With content 1000 wide starting
    // at 0, a view of 400 and a tab centred at 700, it is 700 - 0 - 200 = 500; divided by a room
    // of 600 that gives about 0.83. A tab centred at 50 gives -150, which is clamped to 0.
    const float offset = at.Center().x - all.XMin() - shown.width / 2;
    // Leftover scrolling speed would otherwise carry the tab away again.
    scroll->StopMovement();
    scroll->SetHorizontalNormalizedPosition(std::clamp(offset / room, 0.0f, 1.0f));
    // Laid out once more so the rect handed back is already at its new place.
    engine::Canvas::ForceUpdateCanvases();
}

}  // namespace

std::optional<Rects> HighlightTab::Get() {
    NavigationPanel* panel = TutorialScene::Navigation();
    TabButton* tab = panel ? panel->GetTab(Data) : nullptr;
    // A hidden tab is treated like a missing one, and the bar is not scrolled for it.
    if (!tab || !tab->GetGameObject().ActiveInHierarchy()) return std::nullopt;
    ScrollIntoView(tab->GetGameObject());
    return One(&tab->GetGameObject());
}

std::optional<Rects> PopupOkButtonHighlight::Get() {
    BattleInfoPopup* popup = FirstInPopupLayer<BattleInfoPopup>();
    return popup ? One(popup->yesButton) : std::nullopt;
}

namespace {

// The current window's first shop item selling the row id.
ShopBoostsTabItem* ShopItemOf(const std::string& id) {
    engine::GameObject* window = TutorialScene::CurrentWindow();
    if (!window) return nullptr;
    for (ShopBoostsTabItem* item : window->GetComponentsInChildren<ShopBoostsTabItem>()) {
        if (!Live(item)) continue;
        // An item without a modification is skipped, so items not yet filled do no harm.
        const Modification* row = item->GetModification();
        if (row && row->Id == id) return item;
    }
    return nullptr;
}

}  // namespace

std::optional<Rects> ProductionBoostHighlight::Get() {
    ShopBoostsTabItem* item = ShopItemOf(Data);
    // An item that is not there yet may still appear, so this finder asks again where the buy
    // button's finder gives up.
    return item ? One(&item->GetGameObject()) : std::nullopt;
}

// Unlike the item itself, an unsold buy button is final: nothing to point at for the whole step.
std::optional<Rects> ProductionBuyButtonHighlight::Get() {
    ShopBoostsTabItem* item = ShopItemOf(Data);
    if (!item) return Rects{};
    // An item that exists but has no button yet still gives nullopt, so only a missing item ends
    // the search.
    return One(item->BuyButton);
}
