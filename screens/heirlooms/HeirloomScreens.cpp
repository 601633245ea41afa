/*
 * Runs the heirloom screens: packs of loose heirlooms, slots for worn ones, their detail panels,
 * the list of worn bonuses and the reward popup. A tap travels from a view through its pack, or
 * from a slot over the signal bus, to HeirloomWindow, which opens or closes panels and fires
 * ShowHeirloomSelection to light the selectors. Panel buttons fire requests on the bus; changes
 * come back as repository streams and slot signals to HeirloomViewController, which spawns, moves
 * or removes views and then closes gaps in the packs. Construct has to run before Start, where the
 * services are first used.
 */
#include "screens/heirlooms/HeirloomScreens.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "economy/heirlooms/HeirloomRepository.h"
#include "economy/heirlooms/HeirloomSlotService.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/TweenExtensions.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "engine/text/NumberFormatter.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/signals/HeirloomSignals.h"
#include "framework/signals/ViewSignals.h"
#include "ui/widgets/LayoutComponents.h"

namespace {

// Objects with a RectTransform are moved through it, which lets keepWorld take effect; for others
// the flag is ignored.
void Reparent(engine::GameObject& child, engine::GameObject* parent, bool keepWorld) {
    if (auto* rect = engine::RectTransform::Of(child)) rect->SetParent(parent, keepWorld);
    else child.SetParent(parent);
}

using Signals::HeirloomSignals;
using Signals::ViewSignals;

constexpr const char* shardId = "shard";
constexpr const char* diamondId = "diamond";

// Works byte by byte, so a character of several bytes is not converted as a whole. The cast to
// unsigned char matters because toupper is undefined for negative values other than EOF.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Falls back to the raw BonusID when no modification row exists, so the text shows something to
// trace.
std::string BonusDescription(const Models::HeirloomModel& model) {
    auto row = ModificationsKeeper::Instance().GetById(model.BonusID);
    return row ? LocalizationKeeper::Instance().Localize(row->DescriptionLocId) : model.BonusID;
}

// Shows at most two decimals and drops trailing zeros: 12.50 becomes 12.5 and 3 stays 3.
std::string Plain(float value) { return engine::text::ToString(value, "0.##"); }

void Write(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

// Colours the Image on the button's own object; a button without one is left as it is.
void Tint(const engine::Handle<engine::Button>& button, engine::Color colour) {
    engine::Button* b = button.Get();
    if (!b) return;
    if (auto* image = b->GetGameObject().GetComponent<engine::Image>()) image->SetColor(colour);
}

// Adds a listener and replaces none, so wiring the same button twice would run its action twice.
// The callers do it once, in Awake or Start.
void OnClick(const engine::Handle<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* b = button.Get()) b->OnClick.AddListener(std::move(action));
}

engine::RectTransform* RectOf(engine::GameObject& object) { return engine::RectTransform::Of(object); }

// Children on their way out are still listed until the frame ends.
template <typename T>
std::vector<T*> LiveChildrenWith(engine::GameObject& parent) {
    // The result keeps sibling order, which the refill of the packs relies on to keep the
    // heirlooms in sequence.
    std::vector<T*> found;
    for (int i = 0; i < parent.ChildCount(); ++i) {
        engine::GameObject* child = parent.GetChild(i);
        if (child->IsDestroyPending()) continue;
        if (auto* component = child->GetComponent<T>()) found.push_back(component);
    }
    return found;
}

}  // namespace

// ---------------------------------------------------------------- texts and the slot purchase

std::string Heirlooms::NameText(const Models::HeirloomModel& model) {
    // A model named "ring" at level 3 gives "RING(lvl 3)".
    return Upper(model.Name) + engine::text::Format("(lvl {0})", model.Level);
}

// Shows the present bonus and a preview of the next level. TotalPower is a fraction: 0.2 at level
// 3 reads +20.00%, and the preview is 0.2 * 1.05 * 100 = 21.00% at lvl 4. The 5 percent step is
// worked out here and not read from the model, so a change to the real growth has to be repeated
// here.
std::string Heirlooms::DescriptionText(const Models::HeirloomModel& model) {
    return engine::text::Format("+{0:0.00}% {1} <color=green>(+{2:0.00}% at lvl {3})</color>", model.TotalPower * 100,
                                BonusDescription(model), model.TotalPower * 1.05f * 100, model.Level + 1);
}

std::string Heirlooms::BonusText(const Models::HeirloomModel& model) {
    return engine::text::Format("+{0:0.00}% {1}", model.TotalPower * 100, BonusDescription(model));
}

// Having exactly the price in shards is enough.
bool Heirlooms::CanUpgrade(const Models::HeirloomModel& model) {
    return InventoryBridge::Instance().GetCountOf(shardId) >= model.UpgradePrice;
}

// Pays for a slot and adds it to the inventory. The order matters: checks that cost nothing come
// first, then the payment, and the slot is added after the payment has gone through. A false
// result means the slot was not added by this call.
bool Heirlooms::BuySlot(const std::string& slotId, float price) {
    // A slot is owned under its id with a leading "!", the same form that is passed to
    // IsSlotAvailable elsewhere in these screens.
    const std::string owned = "!" + slotId;
    // Without its row the slot could never be added: the diamonds would be lost.
    if (slotId.empty() || !ResourcesKeeper::Instance().GetById(owned)) {
        engine::Debug::LogWarning("[Heirlooms] the slot " + slotId + " cannot be owned; nothing paid");
        return false;
    }
    // An owned slot is refused before the payment, so a repeated tap cannot spend diamonds on it
    // again.
    if (InventoryBridge::Instance().GetCountOf(owned) > 0) return false;
    if (InventoryBridge::Instance().GetCountOf(diamondId) < price) return false;
    // A price of zero or less skips the payment, and the slot is granted free.
    if (price > 0 && !EffectsKeeper::Instance().TryUseEffect(Effect::CreateSpentResource(diamondId, price), true))
        return false;
    InventoryBridge::Instance().AddToInventory(owned, 1, nullptr);
    return true;
}

// ---------------------------------------------------------------- one heirloom

void HeirloomView::Awake() {
    OnClick(_selectHeirloomButton, [this] { Select(); });
}

void HeirloomView::Init(const std::shared_ptr<Models::HeirloomModel>& model, const HeirloomViewParts& parts) {
    InitializeHeirloomView(model, parts.PrefixIcon, parts.NameIcon, parts.Tint, parts.HonorificAnimation);
}

// Binds the view to a model and its pictures. It may be called again for another model: the old
// subscription is dropped before the new one is added.
void HeirloomView::InitializeHeirloomView(const std::shared_ptr<Models::HeirloomModel>& model,
                                          const std::shared_ptr<engine::Sprite>& prefixIcon,
                                          const std::shared_ptr<engine::Sprite>& nameIcon, engine::Color color,
                                          const std::shared_ptr<const engine::AnimatorController>& honorificAnimation) {
    Model = model;
    // Copied from the model, empty without one. The view controller finds views by this Id, and
    // the selection signal is compared with it.
    Id = model ? model->Id : std::string();
    if (engine::Image* prefix = _prefixIcon.Get()) {
        prefix->SetSprite(prefixIcon);
        // A suffix without a colour leaves the prefix as drawn.
        prefix->SetColor(color.a > 0 ? color : engine::Color::White());
    }
    if (engine::Image* name = _nameIcon.Get()) name->SetSprite(nameIcon);
    if (engine::Animator* honorific = _honorifixAnimator.Get()) {
        honorific->SetController(honorificAnimation);
        // Without an animation the honorific is hidden, so no leftover from an earlier model stays
        // visible.
        honorific->GetGameObject().SetActive(honorificAnimation != nullptr);
    }
    EnableSelector(false);
    // Without this, upgrades of the previous model would still play the effect on this view.
    subscriptions.Clear();
    if (model)
        subscriptions.Add(model->ModelUpgraded.AsObservable().Subscribe([this](const engine::Unit&) {
            UpgradeViewEffect();
        }));
}

// The upgrade subscription captures this, so it must end with the view.
void HeirloomView::OnDestroy() {
    subscriptions.Dispose();
    if (engine::Sequence* running = _sequence.Get()) running->Kill(false);
}

void HeirloomView::UpgradeViewEffect() {
    if (engine::Animator* vfx = _vfxAnimator.Get()) vfx->SetTrigger("Upgrade");
}

// Hides the heirloom's pictures and leaves the view's own object active, so the "Sell" effect can
// still play. The object itself goes later, in DestroyHeirloomView.
void HeirloomView::RemoveViewEffect() {
    if (engine::GameObject* selector = _selector.Get()) selector->SetActive(false);
    if (engine::Image* prefix = _prefixIcon.Get()) prefix->GetGameObject().SetActive(false);
    if (engine::Image* name = _nameIcon.Get()) name->GetGameObject().SetActive(false);
    if (engine::Animator* honorific = _honorifixAnimator.Get()) honorific->GetGameObject().SetActive(false);
    if (engine::Animator* vfx = _vfxAnimator.Get()) vfx->SetTrigger("Sell");
}

// Plays the removal as one sequence: hide and start the effect, wait for _countdownToRemove,
// destroy the object, then run the callback on completion. The caller gets control back at once,
// with the view still present.
void HeirloomView::DestroyHeirloomView(std::function<void()> callback) {
    if (engine::Sequence* running = _sequence.Get()) running->Kill(false);
    engine::Sequence& removal = engine::Sequence::Create();
    // The steps run later, when the view may already be gone, so they go through a handle and not
    // through this.
    engine::Handle<HeirloomView> self(this);
    removal.AppendCallback([self] {
        if (HeirloomView* view = self.Get()) view->RemoveViewEffect();
    });
    removal.AppendInterval(_countdownToRemove);
    removal.AppendCallback([self] {
        if (HeirloomView* view = self.Get()) engine::Destroy(&view->GetGameObject());
    });
    removal.OnComplete([callback = std::move(callback)] {
        if (callback) callback();
    });
    _sequence = engine::Handle<engine::Sequence>(&removal);
}

void HeirloomView::EnableSelector(bool enabled) {
    if (engine::GameObject* selector = _selector.Get()) selector->SetActive(enabled);
}

bool HeirloomView::SelectorShown() const {
    engine::GameObject* selector = _selector.Get();
    return selector && selector->ActiveSelf();
}

void HeirloomView::Select() {
    if (IsInSlot) {
        // Worn, it lies over its slot: a tap on it is a tap on the slot.
        if (auto* slot = GetGameObject().GetComponentInParent<HeirloomSlotView>(true)) slot->Tap();
        return;
    }
    // The pack is looked up at the tap and not stored, because a refill can move the view into
    // another pack.
    if (HeirloomPackCtrl* pack = GetGameObject().GetComponentInParent<HeirloomPackCtrl>(true)) pack->SelectHeirloomView(*this);
}

// Ties each field name to its member. The name is a separate string, so renaming a member does not
// change it.
void HeirloomView::Describe(engine::reflect::TypeBuilder<HeirloomView>& type) {
    type.Field("_selector", &HeirloomView::_selector)
        .Field("_prefixIcon", &HeirloomView::_prefixIcon)
        .Field("_nameIcon", &HeirloomView::_nameIcon)
        .Field("_honorifixAnimator", &HeirloomView::_honorifixAnimator)
        .Field("_vfxAnimator", &HeirloomView::_vfxAnimator)
        .Field("_selectHeirloomButton", &HeirloomView::_selectHeirloomButton)
        .Field("_countdownToRemove", &HeirloomView::_countdownToRemove);
}

// ---------------------------------------------------------------- a pack's detail area

void HeirloomHintPanelController::Awake() {
    OnClick(_upgradeButton, [this] { UpgradeClicked(); });
    OnClick(_sellButton, [this] { SellClicked(); });
    OnClick(_equipButton, [this] { EquipClicked(); });
}

HeirloomPackCtrl* HeirloomHintPanelController::Pack() {
    return GetGameObject().GetComponentInParent<HeirloomPackCtrl>(true);
}

HeirloomViewController* HeirloomHintPanelController::Views() {
    return GetGameObject().GetComponentInParent<HeirloomViewController>(true);
}

// Borrowed from the view controller above this panel. It is null when there is no such parent, and
// the click handlers then send nothing.
engine::di::SignalBus* HeirloomHintPanelController::Bus() {
    HeirloomViewController* views = Views();
    return views ? views->Bus() : nullptr;
}

// Shows the model and remembers it for the buttons. A null model is remembered too, which turns
// the buttons into no-ops, but the old texts stay in place.
void HeirloomHintPanelController::FillData(const std::shared_ptr<Models::HeirloomModel>& model) {
    _currentHeirloomModel = model;
    if (!model) return;
    Write(_namePanel, Heirlooms::NameText(*model));
    Write(_sellPriceText, Plain(model->TotalValue));
    Write(_upgradePriceText, Plain(model->UpgradePrice));
    Write(_descriptionText, Heirlooms::DescriptionText(*model));
    Tint(_upgradeButton, CanUpgradeCurrentModel() ? _availableSprite : _notAvailableSprite);
}

bool HeirloomHintPanelController::CanUpgradeCurrentModel() const {
    return _currentHeirloomModel && Heirlooms::CanUpgrade(*_currentHeirloomModel);
}

// Polls slots and shards every frame, since both can change while the panel is open. Equip is
// really disabled without a free slot; upgrade is just tinted, and UpgradeClicked refuses the
// click itself.
void HeirloomHintPanelController::Update() {
    HeirloomViewController* views = Views();
    HeirloomSlotService* slots = views ? views->SlotService() : nullptr;
    _isSlotAvailable = slots && slots->IsThereAnyAvailableSlots();
    if (engine::Button* equip = _equipButton.Get()) equip->SetInteractable(_isSlotAvailable);
    Tint(_equipButton, _isSlotAvailable ? _availableSprite : _notAvailableSprite);
    if (_currentHeirloomModel) Tint(_upgradeButton, CanUpgradeCurrentModel() ? _availableSprite : _notAvailableSprite);
}

void HeirloomHintPanelController::UpgradeClicked() {
    if (!CanUpgradeCurrentModel()) return;
    // The local copy keeps the model alive, and the same, while signal handlers run that may
    // change what the panel shows.
    auto model = _currentHeirloomModel;
    if (engine::di::SignalBus* bus = Bus()) bus->TryFire(HeirloomSignals::UpgradeHeirloomRequest(model));
    // Filled again after the request, so level, price and power show what the handlers have
    // changed by then.
    FillData(model);
}

void HeirloomHintPanelController::SellClicked() {
    auto model = _currentHeirloomModel;
    if (!model) return;
    engine::di::SignalBus* bus = Bus();
    // Closing without animation finishes inside this call, so the hint is already shut when the
    // sell request lets the view be removed.
    if (HeirloomPackCtrl* pack = Pack()) pack->Play(false, false, false, nullptr);
    if (bus) bus->TryFire(HeirloomSignals::SellHeirloomRequest(model));
}

void HeirloomHintPanelController::EquipClicked() {
    auto model = _currentHeirloomModel;
    if (!model) return;
    // Checked again at the click: the frame's check may be a frame old.
    HeirloomViewController* views = Views();
    if (!views || !views->SlotService() || !views->SlotService()->IsThereAnyAvailableSlots()) return;
    // Taken from the controller that has just been checked, which saves a second walk up the
    // parents.
    engine::di::SignalBus* bus = views->Bus();
    if (HeirloomPackCtrl* pack = Pack()) pack->Play(false, false, false, nullptr);
    if (bus) bus->TryFire(HeirloomSignals::EquipHeirloomRequest(model));
}

void HeirloomHintPanelController::Describe(engine::reflect::TypeBuilder<HeirloomHintPanelController>& type) {
    type.Field("_availablePanel", &HeirloomHintPanelController::_availablePanel)
        .Field("_upgradeButton", &HeirloomHintPanelController::_upgradeButton)
        .Field("_sellButton", &HeirloomHintPanelController::_sellButton)
        .Field("_equipButton", &HeirloomHintPanelController::_equipButton)
        .Field("_namePanel", &HeirloomHintPanelController::_namePanel)
        .Field("_upgradePriceText", &HeirloomHintPanelController::_upgradePriceText)
        .Field("_sellPriceText", &HeirloomHintPanelController::_sellPriceText)
        .Field("_descriptionText", &HeirloomHintPanelController::_descriptionText)
        .Field("_availableSprite", &HeirloomHintPanelController::_availableSprite)
        .Field("_notAvailableSprite", &HeirloomHintPanelController::_notAvailableSprite);
}

// ---------------------------------------------------------------- a pack

int HeirloomPackCtrl::childCount() const {
    engine::GridLayoutGroup* grid = _layout.Get();
    if (!grid) return 0;
    int count = 0;
    engine::GameObject& go = grid->GetGameObject();
    for (int i = 0; i < go.ChildCount(); ++i)
        if (!go.GetChild(i)->IsDestroyPending()) ++count;
    return count;
}

// Goes by the height reserved for the hint, not by whether the hint is active. The two can differ:
// after the hint is switched off, Update may still be shrinking the height.
bool HeirloomPackCtrl::isClosed() const { return !_hintLayout || _hintLayout->MinHeight() <= 0; }

std::vector<HeirloomView*> HeirloomPackCtrl::Views() const {
    engine::GridLayoutGroup* grid = _layout.Get();
    return grid ? LiveChildrenWith<HeirloomView>(grid->GetGameObject()) : std::vector<HeirloomView*>{};
}

void HeirloomPackCtrl::Add(engine::RectTransform& tr) {
    if (engine::GridLayoutGroup* grid = _layout.Get()) Reparent(tr.GetGameObject(), &grid->GetGameObject(), false);
    // In this mode the first pack puts its hint container last among its siblings, and the other
    // packs put theirs first. The pack's own sibling index decides, so it is settled again with
    // each added heirloom.
    if (!useAllDirectionsExpanding) return;
    if (engine::RectTransform* container = _hintContainer.Get()) {
        if (GetGameObject().GetSiblingIndex() == 0) container->GetGameObject().SetAsLastSibling();
        else container->GetGameObject().SetAsFirstSibling();
    }
}

// Detaches the rect and leaves it without a parent; it is not destroyed. The cast gives the null
// its type for the call to SetParent.
void HeirloomPackCtrl::Remove(engine::RectTransform& tr) { tr.SetParent(static_cast<engine::GameObject*>(nullptr), false); }

engine::RectTransform* HeirloomPackCtrl::HintRect() const {
    HeirloomHintPanelController* hint = _hint.Get();
    return hint ? RectOf(hint->GetGameObject()) : nullptr;
}

// Stays true through a closing animation, since Finish switches the hint off at its end.
bool HeirloomPackCtrl::HintOpen() const {
    HeirloomHintPanelController* hint = _hint.Get();
    return hint && hint->GetGameObject().ActiveSelf();
}

void HeirloomPackCtrl::SelectHeirloomView(HeirloomView& view) {
    // Stored before the window is called, because OpenPack asks this pack for the tapped
    // heirloom's id.
    _currentHeirloom = engine::Handle<HeirloomView>(&view);
    if (HeirloomWindow* window = GetGameObject().GetComponentInParent<HeirloomWindow>(true)) window->OpenPack(*this);
}

std::string HeirloomPackCtrl::GetCurrentHeirloomViewId() const {
    HeirloomView* view = _currentHeirloom.Get();
    return view ? view->Id : std::string();
}

// Opens or closes the hint. With change set, an open hint moves on to another heirloom without
// collapsing first. Unanimated calls reach the end state and run the handler before returning;
// animated ones leave both to PlayRoutine.
void HeirloomPackCtrl::Play(bool forward, bool change, bool animate, std::function<void()> onDoneHandler) {
    // Replaces a handler that is still waiting, so an animation cut short by a new Play does not
    // report its end.
    _onDoneHandler = std::move(onDoneHandler);
    if (_playCor.IsRunning()) StopCoroutine(_playCor);
    _playCor = {};
    // Coroutines need an active object, so a pack that is not active in the hierarchy takes the
    // immediate path even when animation was asked for.
    if (animate && GetGameObject().ActiveInHierarchy()) {
        if (!_onDoneHandler) engine::Debug::Log("EMPTY HANDLER!!!");
        _playCor = StartCoroutine(PlayRoutine(forward, change));
        return;
    }
    if (engine::RectTransform* rect = HintRect()) rect->SetLocalScale({1, forward ? 1.0f : 0.0f, 1});
    if (!forward) {
        if (engine::CanvasGroup* group = _hintCanvasGroup.Get()) group->SetAlpha(0);
        // Gives the space back at once, where the animated path leaves Update to shrink it.
        if (engine::LayoutElement* reserved = _hintLayout.Get()) reserved->SetMinHeight(0);
    }
    Finish(forward);
}

// Common end of both paths: it sets the hint's active state, fills it when opened and reports
// back.
void HeirloomPackCtrl::Finish(bool forward) {
    HeirloomHintPanelController* hint = _hint.Get();
    if (hint) {
        hint->GetGameObject().SetActive(forward);
        if (forward) {
            HeirloomView* current = _currentHeirloom.Get();
            hint->FillData(current ? current->Model : nullptr);
        }
    }
    if (forward) {
        if (engine::CanvasGroup* group = _hintCanvasGroup.Get()) group->SetAlpha(1);
    }
    // Moved out and cleared before the call, so a handler that starts another Play can set its own
    // handler without it being wiped here.
    auto done = std::move(_onDoneHandler);
    _onDoneHandler = nullptr;
    if (done) done();
}

// The animated form of Play. The end state, including switching the hint off, waits for Finish so
// that a closing hint stays visible while it shrinks.
engine::Routine HeirloomPackCtrl::PlayRoutine(bool forward, bool change) {
    engine::RectTransform* rect = HintRect();
    if (!rect) {
        engine::Debug::Log("There is a problem");
        co_return;
    }
    // A fresh opening grows from zero height. On a change the hint is already open and keeps its
    // scale.
    if (forward && !change) rect->SetLocalScale({1, 0, 1});
    if (forward) {
        // Filled before it grows, so the player sees the new heirloom's texts.
        if (HeirloomHintPanelController* hint = _hint.Get()) {
            hint->GetGameObject().SetActive(true);
            HeirloomView* current = _currentHeirloom.Get();
            hint->FillData(current ? current->Model : nullptr);
        }
        if (engine::CanvasGroup* group = _hintCanvasGroup.Get()) {
            // Here too a change keeps the present alpha, so the hint does not flash.
            if (!change) group->SetAlpha(0);
            engine::DOFade(*group, 1, openAnimDuration * 0.25f);
        }
        // Opening uses fractions of its setting: with openAnimDuration at 0.8 the fade takes 0.2
        // seconds and the growth 0.1. The wait below matches the growth.
        engine::Tween& grow = engine::DOScaleY(*rect, 1, openAnimDuration * 0.125f);
        grow.SetEase(engine::Ease::OutSine);
        _tweenResize = &grow;
        co_await engine::WaitForSeconds(openAnimDuration * 0.125f);
    } else {
        // The fade takes half the closing time, so the hint is invisible before it has fully
        // shrunk.
        if (engine::CanvasGroup* group = _hintCanvasGroup.Get()) engine::DOFade(*group, 0, closeAnimDuration * 0.5f);
        engine::Tween& shrink = engine::DOScaleY(*rect, 0, closeAnimDuration);
        shrink.SetEase(engine::Ease::OutSine);
        _tweenResize = &shrink;
        co_await engine::WaitForSeconds(closeAnimDuration);
    }
    Finish(forward);
}

void HeirloomPackCtrl::OnEnable() {}

// Keeps the space reserved in the layout in step with the hint, so neighbouring content moves
// along with the animation.
void HeirloomPackCtrl::Update() {
    engine::LayoutElement* reserved = _hintLayout.Get();
    if (!reserved) return;
    engine::RectTransform* rect = HintRect();
    if (HintOpen() && rect) {
        // Follows the tweened scale: a _hintHeight of 300 at scale 0.5 reserves 150.
        reserved->SetMinHeight(_hintHeight * rect->LocalScale().y);
    } else {
        // With the hint shut, the rest shrinks at a fixed speed per second and stops at 0: 300 at
        // speed 600 takes half a second. Scaling by the frame time keeps this independent of the
        // frame rate.
        reserved->SetMinHeight(std::max(0.0f, reserved->MinHeight() - changePackCloseAnimSpeed * engine::Time::DeltaTime()));
    }
    if (auto* own = RectOf(GetGameObject())) {
        engine::Vector3 position = own->AnchoredPosition3D();
        position.z = 1;
        own->SetAnchoredPosition3D(position);
    }
}

void HeirloomPackCtrl::OnDestroy() {
    if (engine::Tween* running = _tweenResize.Get()) running->Kill(false);
    // The waiting handler runs even if the pack goes away during its animation. HeirloomWindow
    // turns scrolling off before an opening and relies on this callback to turn it on again.
    auto done = std::move(_onDoneHandler);
    _onDoneHandler = nullptr;
    if (done) done();
}

void HeirloomPackCtrl::Describe(engine::reflect::TypeBuilder<HeirloomPackCtrl>& type) {
    type.Field("_layout", &HeirloomPackCtrl::_layout)
        .Field("_hintContainer", &HeirloomPackCtrl::_hintContainer)
        .Field("_hintLayout", &HeirloomPackCtrl::_hintLayout)
        .Field("_hint", &HeirloomPackCtrl::_hint)
        .Field("_hintCanvasGroup", &HeirloomPackCtrl::_hintCanvasGroup)
        .Field("_maskContent", &HeirloomPackCtrl::_maskContent)
        .Field("_hintHeight", &HeirloomPackCtrl::_hintHeight)
        .Field("openAnimDuration", &HeirloomPackCtrl::openAnimDuration)
        .Field("closeAnimDuration", &HeirloomPackCtrl::closeAnimDuration)
        .Field("changePackCloseAnimSpeed", &HeirloomPackCtrl::changePackCloseAnimSpeed)
        .Field("hintBottomPadding", &HeirloomPackCtrl::hintBottomPadding)
        .Field("useAllDirectionsExpanding", &HeirloomPackCtrl::useAllDirectionsExpanding);
}

// ---------------------------------------------------------------- a slot

void HeirloomSlotView::Construct(engine::di::SignalBus& signalBus, std::vector<HeirloomSlotService*> slotServices) {
    bus = &signalBus;
    // Takes the first service offered, or null for an empty list; later uses test for null.
    _heirloomSlotService = slotServices.empty() ? nullptr : slotServices.front();
    selection = engine::di::ScopedSignalSubscription(
        signalBus.Subscribe<ViewSignals::ShowHeirloomSelection>([this](const ViewSignals::ShowHeirloomSelection& s) {
            // The signal's SlotID also carries heirloom ids when a pack was tapped. A slot that
            // does not match switches its selector off, so one signal clears the old selection as
            // well.
            if (engine::GameObject* selector = _selector.Get()) selector->SetActive(s.SlotID == SlotID);
        }));
}

void HeirloomSlotView::Awake() {
    OnClick(_openHintButton, [this] { Tap(); });
}

void HeirloomSlotView::Update() {
    // A bound slot shows its plug picture; carrying on here would overwrite it with the free or
    // locked one.
    if (IsBinded) return;
    // Polled, so a slot bought just now loses its lock without a signal.
    _isSlotAvailable = _heirloomSlotService && _heirloomSlotService->IsSlotAvailable("!" + SlotID);
    if (engine::Image* icon = _slotIcon.Get()) {
        const auto& sprite = _isSlotAvailable ? _availableSprite : _notAvailableSprite;
        // Set just on a change, which spares the image an update in each frame.
        if (sprite && icon->GetSprite() != sprite) icon->SetSprite(sprite);
    }
    if (engine::GameObject* lock = _lockMark.Get()) lock->SetActive(!_isSlotAvailable);
}

// Gives the slot its worn look. Setting IsBinded also stops Update from touching icon and lock
// until the slot is unbound.
void HeirloomSlotView::BindHeirloomView() {
    if (engine::Image* icon = _slotIcon.Get(); icon && _plugSprite) icon->SetSprite(_plugSprite);
    if (engine::GameObject* lock = _lockMark.Get()) lock->SetActive(false);
    IsBinded = true;
}

// Shows the free picture at once; from the next Update on, the icon follows availability again.
void HeirloomSlotView::UnbindHeirloomView() {
    if (engine::Image* icon = _slotIcon.Get(); icon && _availableSprite) icon->SetSprite(_availableSprite);
    IsBinded = false;
}

bool HeirloomSlotView::SelectorShown() const {
    engine::GameObject* selector = _selector.Get();
    return selector && selector->ActiveSelf();
}

// Reports the tap with the slot's state and decides nothing; HeirloomWindow chooses the panel. For
// a bound slot the availability is the value last polled before binding.
void HeirloomSlotView::Tap() {
    if (bus) bus->TryFire(ViewSignals::OpenHeirloomSlotHintPanel(SlotID, IsBinded, _isSlotAvailable));
}

void HeirloomSlotView::Describe(engine::reflect::TypeBuilder<HeirloomSlotView>& type) {
    type.Field("SlotID", &HeirloomSlotView::SlotID)
        .Field("SlotPrice", &HeirloomSlotView::SlotPrice)
        .Field("HeirloomSpot", &HeirloomSlotView::HeirloomSpot)
        .Field("_selector", &HeirloomSlotView::_selector)
        .Field("_slotIcon", &HeirloomSlotView::_slotIcon)
        .Field("_availableSprite", &HeirloomSlotView::_availableSprite)
        .Field("_notAvailableSprite", &HeirloomSlotView::_notAvailableSprite)
        .Field("_plugSprite", &HeirloomSlotView::_plugSprite)
        .Field("_openHintButton", &HeirloomSlotView::_openHintButton)
        .Field("_lockMark", &HeirloomSlotView::_lockMark);
}

// ---------------------------------------------------------------- the slots' panel

void HeirloomSlotHintPanel::Construct(engine::di::SignalBus& signalBus, std::vector<HeirloomSlotService*> slotServices) {
    bus = &signalBus;
    _heirloomSlotService = slotServices.empty() ? nullptr : slotServices.front();
}

void HeirloomSlotHintPanel::Awake() {
    OnClick(_upgradeButton, [this] { UpgradeClicked(); });
    OnClick(_sellButton, [this] { SellClicked(); });
    OnClick(_unequipButton, [this] { UnequipClicked(); });
    OnClick(_buySlot, [this] { BuySlotClicked(); });
}

bool HeirloomSlotHintPanel::ContentShown() const {
    engine::GameObject* content = _content.Get();
    return content && content->ActiveSelf();
}

// Chooses between the panel for an owned slot and the one for a locked slot. It must run before
// Play, which switches the panel remembered in _hint.
void HeirloomSlotHintPanel::CheckPanel(const std::string& slotID) {
    const bool owned = _heirloomSlotService && _heirloomSlotService->IsSlotAvailable("!" + slotID);
    _hint = owned ? _availablePanel : _nonAvailablePanel;
    if (engine::GameObject* name = _namePanel.Get()) name->SetActive(owned);
    if (engine::GameObject* available = _availablePanel.Get()) available->SetActive(owned);
    if (engine::GameObject* locked = _nonAvailablePanel.Get()) locked->SetActive(!owned);
}

// Loads slot and model for the buttons, then writes the texts that fit the slot's state. Model and
// slot view are looked up by the bare id, ownership by the id with "!".
void HeirloomSlotHintPanel::FillData(const std::string& slotId) {
    _currentSlotId = slotId;
    _currentHeirloomModel = _heirloomSlotService ? _heirloomSlotService->GetHeirloomModelFromSlot(slotId) : nullptr;
    HeirloomViewController* views = _heirloomViewController.Get();
    _currentSlot = views ? views->GetHeirloomSlotView(slotId) : nullptr;
    const bool owned = _heirloomSlotService && _heirloomSlotService->IsSlotAvailable("!" + slotId);
    if (!owned) {
        // A locked slot has just its price to show.
        if (HeirloomSlotView* slot = _currentSlot.Get()) Write(_slotPriceText, Plain(slot->SlotPrice));
        return;
    }
    // An owned slot without a heirloom leaves the texts alone; the stored null model makes
    // upgrade, sell and unequip do nothing.
    if (!_currentHeirloomModel) return;
    Write(_nameText, Heirlooms::NameText(*_currentHeirloomModel));
    Write(_sellPriceText, Plain(_currentHeirloomModel->TotalValue));
    Write(_upgradePriceText, Plain(_currentHeirloomModel->UpgradePrice));
    Write(_descriptionText, Heirlooms::DescriptionText(*_currentHeirloomModel));
    Tint(_upgradeButton, CanUpgradeCurrentModel() ? _availableSprite : _notAvailableSprite);
}

bool HeirloomSlotHintPanel::CanUpgradeCurrentModel() const {
    return _currentHeirloomModel && Heirlooms::CanUpgrade(*_currentHeirloomModel);
}

// Opens or closes the panel. If the panel is inactive, or no animation is wanted, the end state is
// set and the handler called within this call; otherwise PlayRoutine does both.
void HeirloomSlotHintPanel::Play(bool forward, bool change, bool animate, std::function<void()> onDoneHandler) {
    (void)change;
    if (_playCoroutine.IsRunning()) StopCoroutine(_playCoroutine);
    _playCoroutine = {};
    if (forward) {
        // Switched on before the coroutine starts, or the growth would run on an invisible object.
        if (engine::GameObject* content = _content.Get()) content->SetActive(true);
    }
    if (animate && GetGameObject().ActiveInHierarchy()) {
        IsOpened = forward;
        _playCoroutine = StartCoroutine(PlayRoutine(forward, std::move(onDoneHandler)));
        return;
    }
    if (engine::GameObject* content = _content.Get()) content->SetActive(forward);
    if (engine::GameObject* hint = _hint.Get()) hint->SetActive(forward);
    if (engine::CanvasGroup* group = _hintCanvasGroup.Get()) group->SetAlpha(forward ? 1.0f : 0.0f);
    if (onDoneHandler) onDoneHandler();
}

engine::Routine HeirloomSlotHintPanel::PlayRoutine(bool forward, std::function<void()> done) {
    engine::GameObject* content = _content.Get();
    engine::RectTransform* rect = content ? RectOf(*content) : nullptr;
    if (!rect) {
        engine::Debug::Log("There is a problem");
        co_return;
    }
    // Opening takes an eighth of its setting, closing the full one: with both at 0.8 that is 0.1
    // and 0.8 seconds.
    const float duration = forward ? openAnimDuration * 0.125f : closeAnimDuration;
    if (forward) rect->SetLocalScale({1, 0, 1});
    if (engine::CanvasGroup* group = _hintCanvasGroup.Get()) {
        if (forward) group->SetAlpha(0);
        engine::DOFade(*group, forward ? 1.0f : 0.0f, duration);
    }
    engine::DOScaleY(*rect, forward ? 1.0f : 0.0f, duration).SetEase(engine::Ease::OutSine);
    co_await engine::WaitForSeconds(duration);
    // The handles are read again, since content or hint may have been destroyed during the wait.
    if (engine::GameObject* shown = _content.Get()) shown->SetActive(forward);
    if (engine::GameObject* hint = _hint.Get()) hint->SetActive(forward);
    if (done) done();
}

void HeirloomSlotHintPanel::UpgradeClicked() {
    if (!CanUpgradeCurrentModel()) return;
    auto model = _currentHeirloomModel;
    if (bus) bus->TryFire(HeirloomSignals::UpgradeHeirloomRequest(model));
    // The slot is looked up anew from the model after the request, so the panel is refilled for
    // the slot that holds it now, and not at all if none does.
    if (_heirloomSlotService)
        if (auto slot = _heirloomSlotService->GetSlotIdByModelId(model->Id)) FillData(*slot);
}

void HeirloomSlotHintPanel::SellClicked() {
    auto model = _currentHeirloomModel;
    if (!model) return;
    // Closed before the request, so the panel is not left showing a heirloom that is leaving the
    // slot. UnequipClicked keeps the same order.
    Play(false, false, false, nullptr);
    if (bus) bus->TryFire(HeirloomSignals::SellHeirloomRequest(model));
}

void HeirloomSlotHintPanel::UnequipClicked() {
    auto model = _currentHeirloomModel;
    if (!model) return;
    Play(false, false, false, nullptr);
    if (bus) bus->TryFire(HeirloomSignals::UnequipHeirloomRequest(model));
}

void HeirloomSlotHintPanel::BuySlotClicked() {
    HeirloomSlotView* slot = _currentSlot.Get();
    if (!slot) return;
    // A refused purchase leaves the panel open. After a successful one it closes, and the slot
    // view picks up the new state in its own Update.
    if (!Heirlooms::BuySlot(slot->SlotID, slot->SlotPrice)) return;
    Play(false, false, false, nullptr);
}

void HeirloomSlotHintPanel::Describe(engine::reflect::TypeBuilder<HeirloomSlotHintPanel>& type) {
    type.Field("_heirloomViewController", &HeirloomSlotHintPanel::_heirloomViewController)
        .Field("_content", &HeirloomSlotHintPanel::_content)
        .Field("_hintCanvasGroup", &HeirloomSlotHintPanel::_hintCanvasGroup)
        .Field("_nonAvailablePanel", &HeirloomSlotHintPanel::_nonAvailablePanel)
        .Field("_availablePanel", &HeirloomSlotHintPanel::_availablePanel)
        .Field("_namePanel", &HeirloomSlotHintPanel::_namePanel)
        .Field("_upgradeButton", &HeirloomSlotHintPanel::_upgradeButton)
        .Field("_sellButton", &HeirloomSlotHintPanel::_sellButton)
        .Field("_unequipButton", &HeirloomSlotHintPanel::_unequipButton)
        .Field("_buySlot", &HeirloomSlotHintPanel::_buySlot)
        .Field("_nameText", &HeirloomSlotHintPanel::_nameText)
        .Field("_upgradePriceText", &HeirloomSlotHintPanel::_upgradePriceText)
        .Field("_sellPriceText", &HeirloomSlotHintPanel::_sellPriceText)
        .Field("_descriptionText", &HeirloomSlotHintPanel::_descriptionText)
        .Field("_slotPriceText", &HeirloomSlotHintPanel::_slotPriceText)
        .Field("_availableSprite", &HeirloomSlotHintPanel::_availableSprite)
        .Field("_notAvailableSprite", &HeirloomSlotHintPanel::_notAvailableSprite)
        .Field("openAnimDuration", &HeirloomSlotHintPanel::openAnimDuration)
        .Field("closeAnimDuration", &HeirloomSlotHintPanel::closeAnimDuration);
}

// ---------------------------------------------------------------- the view controller

void HeirloomViewController::Construct(engine::di::SignalBus& signalBus, std::vector<HeirloomRepository*> repositories,
                                       std::vector<HeirloomViewFactory*> factories,
                                       std::vector<HeirloomSlotService*> slotServices) {
    bus = &signalBus;
    repository = repositories.empty() ? nullptr : repositories.front();
    factory = factories.empty() ? nullptr : factories.front();
    _heirloomSlotService = slotServices.empty() ? nullptr : slotServices.front();
}

void HeirloomViewController::Awake() {
    // Copies of an inactive prefab start inactive, which lets CreatePack size a pack before it
    // wakes.
    if (_heirloomPackCtrlPrefab) _heirloomPackCtrlPrefab->SetRootActive(false);
}

void HeirloomViewController::Start() {
    // A second run would subscribe again, and each event would then be handled twice.
    if (started) return;
    started = true;
    // Subscribed before the existing models are spawned, so one added meanwhile is not missed. If
    // a model arrives by both ways, SpawnHeirloomPresenter ignores the second.
    if (repository) {
        streams.Add(repository->ModelAdded.AsObservable().Subscribe(
            [this](const HeirloomRepository::ModelPtr& model) { SpawnHeirloomPresenter(model); }));
        streams.Add(repository->ModelRemoved.AsObservable().Subscribe(
            [this](const HeirloomRepository::ModelPtr& model) { RemoveHeirloomView(model); }));
    }
    if (bus) {
        signals.emplace_back(bus->Subscribe<HeirloomSignals::SetHeirloomIntoSlot>(
            [this](const HeirloomSignals::SetHeirloomIntoSlot& s) { SetHeirloomViewToSlot(s.SlotId, s.Model); }));
        signals.emplace_back(bus->Subscribe<HeirloomSignals::RemoveHeirloomFromSlot>(
            [this](const HeirloomSignals::RemoveHeirloomFromSlot& s) { RemoveHeirloomViewFromSlot(s.SlotId); }));
        signals.emplace_back(
            bus->Subscribe<ViewSignals::ShowHeirloomSelection>([this](const ViewSignals::ShowHeirloomSelection& s) {
                // For a tapped heirloom the field holds the heirloom's id. After a slot tap it
                // holds a slot id, so views whose Id differs lose their selector.
                for (auto& handle : _heirloomViews)
                    if (HeirloomView* view = handle.Get()) view->EnableSelector(view->Id == s.SlotID);
            }));
    }
    if (repository)
        for (const auto& model : repository->GetAllHeirlooms()) SpawnHeirloomPresenter(model);
}

// Shows the placeholder text while no heirloom view exists. Worn heirlooms stay in the list, so
// they count as well.
void HeirloomViewController::Update() {
    if (engine::GameObject* empty = _descriptionTextPanel.Get()) {
        bool none = true;
        for (auto& view : _heirloomViews)
            if (view.Get()) none = false;
        empty->SetActive(none);
    }
}

// Creates the view under this controller and records it; the caller moves it into a pack or slot.
// It returns null without a factory or model, or if the factory's result is not a HeirloomView.
HeirloomView* HeirloomViewController::MakeView(const std::shared_ptr<Models::HeirloomModel>& model) {
    if (!factory || !model) return nullptr;
    auto* view = dynamic_cast<HeirloomView*>(factory->GenerateHeirloomView(model, &GetGameObject()));
    if (!view) return nullptr;
    _heirloomViews.emplace_back(view);
    return view;
}

void HeirloomViewController::SpawnHeirloomPresenter(const std::shared_ptr<Models::HeirloomModel>& model) {
    // A model that already has a view is skipped, so repeated notices do not create duplicates.
    if (!model || GetHeirloomView(model->Id)) return;
    if (model->GetState()) {
        if (!MakeView(model)) return;
        // A model whose state is set goes to the slot the service reports and bypasses the packs.
        auto slot = _heirloomSlotService ? _heirloomSlotService->GetSlotIdByModelId(model->Id) : std::nullopt;
        SetHeirloomViewToSlot(slot.value_or(""), model);
    } else {
        HeirloomPackCtrl* pack = GetPack();
        HeirloomView* view = MakeView(model);
        if (!view) return;
        if (pack) {
            if (auto* rect = RectOf(view->GetGameObject())) pack->Add(*rect);
        }
    }
    RefillIfHaveNoFullPacks();
    ClearEmptyPacks();
}

// Takes a heirloom off the screen. Its view leaves the list at once, while the object stays until
// its removal effect has played; the slot of a worn one is released after that.
void HeirloomViewController::RemoveHeirloomView(const std::shared_ptr<Models::HeirloomModel>& model) {
    if (!model) return;
    auto at = std::find_if(_heirloomViews.begin(), _heirloomViews.end(), [&](const engine::Handle<HeirloomView>& h) {
        return h.Get() && h->Id == model->Id;
    });
    if (at == _heirloomViews.end()) return;
    HeirloomView* view = at->Get();
    // The pointer was read beforehand because erasing destroys the handle. From here on, lookups
    // and the placeholder check no longer find the view, though it is still visible.
    _heirloomViews.erase(at);
    engine::Handle<HeirloomViewController> self(this);
    // The callback owns a reference to the model, so it can still find the slot after the
    // repository has let go of it.
    view->DestroyHeirloomView([self, model] {
        HeirloomViewController* controller = self.Get();
        if (!controller || !controller->_heirloomSlotService) return;
        // A worn heirloom that was sold keeps its slot until its removal has played.
        if (auto slot = controller->_heirloomSlotService->GetSlotIdByModelId(model->Id)) {
            if (HeirloomSlotView* slotView = controller->GetHeirloomSlotView(*slot)) slotView->UnbindHeirloomView();
            controller->_heirloomSlotService->ClearSlot(*model);
        }
    });
    // Out of its pack at once, so the packs close up now.
    if (!view->IsInSlot) Reparent(view->GetGameObject(), &GetGameObject(), true);
    RefillIfHaveNoFullPacks();
    ClearEmptyPacks();
}

// Moves a heirloom's view into a slot and centres it there. If slot or view is missing, nothing
// moves and the packs are just tidied.
void HeirloomViewController::SetHeirloomViewToSlot(const std::string& slotId,
                                                   const std::shared_ptr<Models::HeirloomModel>& model) {
    HeirloomSlotView* slot = GetHeirloomSlotView(slotId);
    HeirloomView* view = model ? GetHeirloomView(model->Id) : nullptr;
    if (slot && view) {
        engine::RectTransform* spot = slot->HeirloomSpot.Get();
        // The slot itself stands in for a missing spot. RemoveHeirloomViewFromSlot makes the same
        // choice, and the two must agree or the view is not found there.
        engine::GameObject& parent = spot ? spot->GetGameObject() : slot->GetGameObject();
        Reparent(view->GetGameObject(), &parent, false);
        view->IsInSlot = true;
        view->EnableSelector(false);
        if (auto* rect = RectOf(view->GetGameObject())) {
            // With anchors and pivot in the middle, the anchored position (0, 0) below is the
            // centre of the parent.
            rect->SetAnchorMin({0.5f, 0.5f});
            rect->SetAnchorMax({0.5f, 0.5f});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetAnchoredPosition({0, 0});
            // Takes over the slot's scale; on the way back to a pack it is reset to 1.
            if (auto* slotRect = RectOf(slot->GetGameObject())) rect->SetLocalScale(slotRect->LocalScale());
        }
        slot->BindHeirloomView();
    }
    // The view may have come out of a pack. The gap is closed first, then packs left empty are
    // removed; the other callers use the same order.
    RefillIfHaveNoFullPacks();
    ClearEmptyPacks();
}

void HeirloomViewController::RemoveHeirloomViewFromSlot(const std::string& slotId) {
    HeirloomSlotView* slot = GetHeirloomSlotView(slotId);
    if (!slot) return;
    // The slot is freed even when no view is found under it.
    slot->UnbindHeirloomView();
    engine::RectTransform* spot = slot->HeirloomSpot.Get();
    engine::GameObject& parent = spot ? spot->GetGameObject() : slot->GetGameObject();
    HeirloomView* view = nullptr;
    // Takes the first child that is a heirloom; the test of view ends the loop there.
    for (int i = 0; i < parent.ChildCount() && !view; ++i) view = parent.GetChild(i)->GetComponent<HeirloomView>();
    if (view) {
        view->IsInSlot = false;
        if (auto* rect = RectOf(view->GetGameObject())) {
            rect->SetLocalScale({1, 1, 1});
            if (HeirloomPackCtrl* pack = GetPack()) pack->Add(*rect);
        }
    }
    RefillIfHaveNoFullPacks();
    ClearEmptyPacks();
}

std::vector<HeirloomPackCtrl*> HeirloomViewController::Packs() const {
    engine::RectTransform* parent = _heirloomPackTransform.Get();
    return parent ? LiveChildrenWith<HeirloomPackCtrl>(parent->GetGameObject()) : std::vector<HeirloomPackCtrl*>{};
}

HeirloomPackCtrl* HeirloomViewController::FindNotFullPack() {
    for (HeirloomPackCtrl* pack : Packs())
        if (!pack->isFull()) return pack;
    return nullptr;
}

// Prefers the first pack with room, in sibling order, and makes a new one if there is none. The
// result is null if a pack cannot be created, so callers check it.
HeirloomPackCtrl* HeirloomViewController::GetPack() {
    if (HeirloomPackCtrl* pack = FindNotFullPack()) return pack;
    return CreatePack();
}

// Builds a pack at the end of the row: copied while inactive, scaled, its grid sized to the
// container's width, and then activated. Activating it earlier would show the pack before its
// cells are sized.
HeirloomPackCtrl* HeirloomViewController::CreatePack() {
    engine::RectTransform* parent = _heirloomPackTransform.Get();
    if (!_heirloomPackCtrlPrefab || !parent) return nullptr;
    _heirloomPackCtrlPrefab->SetRootActive(false);
    engine::GameObject* made = engine::Instantiate(*_heirloomPackCtrlPrefab, &parent->GetGameObject());
    if (!made) return nullptr;
    // Last place keeps the packs in the order of creation, on which filling from the front
    // depends.
    made->SetAsLastSibling();
    if (auto* rect = RectOf(*made)) rect->SetLocalScale({1, 1, 1});
    if (auto* stretcher = made->GetComponentInChildren<GridCellsStretcher>(true)) {
        engine::RectTransform* container = _container.Get();
        stretcher->RecalculateGrid(container ? container->GetRect().width : 0, stretcher->RectDonor.Get());
    }
    made->SetActive(true);
    return made->GetComponent<HeirloomPackCtrl>();
}

// Closes gaps by dealing the views out again from the front. With room for 3 in each, packs of 2,
// 3 and 1 become 3, 3 and 0; ClearEmptyPacks then removes the last.
void HeirloomViewController::RefillIfHaveNoFullPacks() {
    std::vector<HeirloomPackCtrl*> packs = Packs();
    auto notFull = std::find_if(packs.begin(), packs.end(), [](HeirloomPackCtrl* p) { return !p->isFull(); });
    // Nothing to do if all packs are full or the first one with room is the last pack: there is no
    // gap then.
    if (notFull == packs.end() || notFull + 1 == packs.end()) return;
    // Collected before anything moves, since moving a view changes the child lists being read.
    std::vector<HeirloomView*> views;
    for (HeirloomPackCtrl* pack : packs)
        for (HeirloomView* view : pack->Views()) views.push_back(view);
    // Emptied first, so that the dealing below starts from packs without views.
    for (HeirloomView* view : views) Reparent(view->GetGameObject(), &GetGameObject(), false);
    std::size_t next = 0;
    for (HeirloomPackCtrl* pack : packs) {
        // next runs on across the packs, so each one continues where the one before stopped.
        for (int i = 0; i < HeirloomPackCtrl::MAX_CHILD_COUNT && next < views.size(); ++i, ++next)
            if (auto* rect = RectOf(views[next]->GetGameObject())) pack->Add(*rect);
        pack->SetEnabled(true);
    }
}

void HeirloomViewController::ClearEmptyPacks() {
    // Packs() returns a separate list, so destroying packs does not disturb the loop.
    for (HeirloomPackCtrl* pack : Packs()) {
        if (!pack->isEmpty()) continue;
        // A selected pack is closed first, which shuts its hint and runs the handler of that Play
        // before the object is destroyed.
        if (HeirloomWindow* window = GetGameObject().GetComponentInParent<HeirloomWindow>(true);
            window && window->SelectedPack() == pack)
            pack->Play(false, false, false, nullptr);
        engine::Destroy(&pack->GetGameObject());
    }
}

// Expects the bare slot id, without the "!" of the inventory. Destroyed slots are passed over, and
// no match gives null.
HeirloomSlotView* HeirloomViewController::GetHeirloomSlotView(const std::string& id) const {
    for (const auto& handle : _slotViews)
        if (HeirloomSlotView* slot = handle.Get(); slot && slot->SlotID == id) return slot;
    return nullptr;
}

HeirloomView* HeirloomViewController::GetHeirloomView(const std::string& id) const {
    for (const auto& handle : _heirloomViews)
        if (HeirloomView* view = handle.Get(); view && view->Id == id) return view;
    return nullptr;
}

void HeirloomViewController::Describe(engine::reflect::TypeBuilder<HeirloomViewController>& type) {
    type.Field("_heirloomPackCtrlPrefab", &HeirloomViewController::_heirloomPackCtrlPrefab)
        .Field("_heirloomPackTransform", &HeirloomViewController::_heirloomPackTransform)
        .Field("_parrentElement", &HeirloomViewController::_parrentElement)
        .Field("_container", &HeirloomViewController::_container)
        .Field("_slotViews", &HeirloomViewController::_slotViews)
        .Field("_descriptionTextPanel", &HeirloomViewController::_descriptionTextPanel);
}

// ---------------------------------------------------------------- the worn bonuses

void HeirloomDescriptionPanel::Construct(engine::di::SignalBus& signalBus, std::vector<HeirloomRepository*> repositories,
                                         std::vector<HeirloomSlotService*> slotServices) {
    repository = repositories.empty() ? nullptr : repositories.front();
    slots = slotServices.empty() ? nullptr : slotServices.front();
    // A signal is what rebuilds the list; slots are not polled here.
    update = engine::di::ScopedSignalSubscription(
        signalBus.Subscribe<ViewSignals::UpdateHeirloomDescription>([this] { SetText(); }));
}

// Writes one line for each worn heirloom, or shows the empty notice if there is none. All lines
// are blanked and hidden first, because a hidden line counts as free in the search below.
void HeirloomDescriptionPanel::SetText() {
    for (auto& handle : _textPanels)
        if (engine::Text* text = handle.Get()) {
            text->SetText("");
            text->GetGameObject().SetActive(false);
        }
    if (engine::GameObject* empty = _emptyDescriptionTextPanel.Get()) empty->SetActive(false);
    std::vector<std::string> ids = slots ? slots->GetModelIDsFromSlots() : std::vector<std::string>{};
    if (ids.empty()) {
        if (engine::GameObject* empty = _emptyDescriptionTextPanel.Get()) empty->SetActive(true);
        return;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto model = repository ? repository->GetHeirloomModelById(ids[i]) : nullptr;
        // An id unknown to the repository uses up no line.
        if (!model) continue;
        engine::Text* line = nullptr;
        for (auto& handle : _textPanels)
            if (engine::Text* text = handle.Get(); text && !text->GetGameObject().ActiveSelf()) {
                line = text;
                break;
            }
        if (!line) {
            engine::Debug::LogWarning("[Heirlooms] the description panel has no line left for " + ids[i]);
            break;
        }
        line->GetGameObject().SetActive(true);
        // The separator depends on the place in ids: three worn heirlooms give two lines ending in
        // a comma and a last one without.
        line->SetText(line->GetText() + Heirlooms::BonusText(*model) + (i + 1 < ids.size() ? ",  " : ""));
    }
}

void HeirloomDescriptionPanel::Describe(engine::reflect::TypeBuilder<HeirloomDescriptionPanel>& type) {
    type.Field("_emptyDescriptionTextPanel", &HeirloomDescriptionPanel::_emptyDescriptionTextPanel)
        .Field("_textPanels", &HeirloomDescriptionPanel::_textPanels);
}

// ---------------------------------------------------------------- the window

KeeperEvent<>& HeirloomWindow::HideBigBoostAnim() {
    // One event shared by all callers, created at the first call, so it does not depend on the
    // order in which files are initialised.
    static KeeperEvent<> event;
    return event;
}

void HeirloomWindow::Awake() { ModificationWindowBehaviour::Awake(); }

void HeirloomWindow::OnEnable() {
    ModificationWindowBehaviour::OnEnable();
    // If the bus is not there yet, a later enable tries again; listening keeps an enable after
    // that from subscribing twice.
    if (SignalBus && !listening) {
        listening = true;
        slotTaps = engine::di::ScopedSignalSubscription(SignalBus->Subscribe<ViewSignals::OpenHeirloomSlotHintPanel>(
            [this](const ViewSignals::OpenHeirloomSlotHintPanel& s) {
                OpenHeirloomHintPanel(s.SlotID, s.IsBinded, s.IsSlotAvailable);
            }));
    }
    HideBigBoostAnim().Invoke({});
}

void HeirloomWindow::OnDestroy() {
    if (engine::Tween* running = _tween.Get()) running->Kill(false);
}

void HeirloomWindow::SetScrolling(bool enabled) {
    if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVertical(enabled);
}

// Handles a tapped heirloom. Tapping the selected one again closes its pack; another one in the
// same pack refreshes the open hint; one in another pack closes the old pack and opens the new. An
// open slot panel is shut first, so the two kinds of panel are not shown together.
void HeirloomWindow::OpenPack(HeirloomPackCtrl& pack) {
    if (HeirloomSlotHintPanel* slots = _heirloomSlotHintPanel.Get())
        if (slots->ContentShown()) slots->Play(false, false, false, nullptr);
    // Forgotten along with the panel, so the next tap on that slot opens it and is not taken for a
    // second tap.
    _selectedSlotHintId.clear();
    const std::string tapped = pack.GetCurrentHeirloomViewId();
    if (tapped == _currentHeirloomView && !tapped.empty()) {
        if (HeirloomPackCtrl* selected = _selectedPack.Get()) selected->Play(false, false, false, nullptr);
        _currentHeirloomView.clear();
        _selectedPack = nullptr;
    } else {
        HeirloomPackCtrl* selected = _selectedPack.Get();
        const bool samePack = selected == &pack;
        if (selected && !samePack) {
            SetScrolling(false);
            selected->Play(false, false, false, nullptr);
        }
        // Held still while the hint grows; CheckGoodPosition turns scrolling on again afterwards.
        SetScrolling(false);
        engine::Handle<HeirloomWindow> self(this);
        pack.Play(true, samePack, true, [self] {
            if (HeirloomWindow* window = self.Get()) window->CheckGoodPosition();
        });
        _currentHeirloomView = tapped;
        _selectedPack = engine::Handle<HeirloomPackCtrl>(&pack);
    }
    // After a closing tap the id is empty, which tells views and slots to drop their selectors.
    if (SignalBus) SignalBus->TryFire(ViewSignals::ShowHeirloomSelection(_currentHeirloomView));
}

// Scrolls down to the opened pack if it lies below the top of the view, then gives scrolling back.
// Each way out has to end with scrolling on, or the list would stay locked.
void HeirloomWindow::CheckGoodPosition() {
    HeirloomPackCtrl* pack = _selectedPack.Get();
    engine::ScrollRect* scroll = _scrollRect.Get();
    if (!pack || !scroll || !scroll->Content()) {
        SetScrolling(true);
        return;
    }
    if (engine::Tween* running = _tween.Get()) running->Kill(false);
    auto* packRect = RectOf(pack->GetGameObject());
    engine::RectTransform* content = scroll->Content();
    const float y = packRect ? packRect->AnchoredPosition().y : 0;
    // Positions below the top are negative: for a pack at y -400 and content at 100, 100 < 400
    // holds and the content moves to 400. Content already at 500 stays where it is.
    if (content->AnchoredPosition().y < -y) {
        engine::Tween& move = engine::DOAnchorPosY(*content, -y, 0.195f);
        move.SetEase(engine::Ease::OutSine);
        engine::Handle<HeirloomWindow> self(this);
        // Scrolling waits for the end of the move, so a drag does not work against the tween.
        move.OnComplete([self] {
            if (HeirloomWindow* window = self.Get()) window->SetScrolling(true);
        });
        _tween = &move;
        return;
    }
    SetScrolling(true);
}

// Handles a tapped slot. An open pack is closed first. A second tap on the same slot closes its
// panel, a worn or locked slot opens it, and a free owned slot has nothing to show and is just
// marked as selected.
void HeirloomWindow::OpenHeirloomHintPanel(const std::string& slotId, bool isBinded, bool isSlotAvailable) {
    // An animated Play logs a notice when it has no handler, so an empty one is passed here.
    if (HeirloomPackCtrl* pack = _selectedPack.Get(); pack && !pack->isClosed())
        pack->Play(false, false, true, [] {});
    else if (pack && pack->HintOpen())
        pack->Play(false, false, false, nullptr);
    _selectedPack = nullptr;
    _currentHeirloomView.clear();
    HeirloomSlotHintPanel* panel = _heirloomSlotHintPanel.Get();
    if (slotId == _selectedSlotHintId) {
        _selectedSlotHintId.clear();
        if (panel) panel->Play(false, false, false, nullptr);
    } else if (isBinded || !isSlotAvailable) {
        if (panel) {
            // Has to come before Play, since it settles which of the two panels is switched on.
            panel->CheckPanel(slotId);
            engine::Handle<HeirloomSlotHintPanel> target(panel);
            // Filled at once as well, so its texts never show the slot tapped before.
            panel->FillData(slotId);
            panel->Play(true, true, true, [target, slotId] {
                if (HeirloomSlotHintPanel* p = target.Get()) p->FillData(slotId);
            });
        }
        _selectedSlotHintId = slotId;
    } else {
        _selectedSlotHintId = slotId;
        if (panel) panel->Play(false, false, false, nullptr);
    }
    // Sent in each case: after a second tap the id is empty and the slot's selector goes out.
    if (SignalBus) SignalBus->TryFire(ViewSignals::ShowHeirloomSelection(_selectedSlotHintId));
}

void HeirloomWindow::Describe(engine::reflect::TypeBuilder<HeirloomWindow>& type) {
    type.Base<ModificationWindowBehaviour>()
        .Field("_scrollRect", &HeirloomWindow::_scrollRect)
        .Field("_heirloomSlotHintPanel", &HeirloomWindow::_heirloomSlotHintPanel);
}

// ---------------------------------------------------------------- the reward presenter and popup

void HeirloomRewardPresenter::Init(const std::string& rewardName, const HeirloomViewParts& parts) {
    InitializeItemsInfo(parts.PrefixIcon, parts.NameIcon, parts.Tint, parts.HonorificAnimation, rewardName);
}

void HeirloomRewardPresenter::InitializeItemsInfo(const std::shared_ptr<engine::Sprite>& prefixIcon,
                                                  const std::shared_ptr<engine::Sprite>& nameIcon, engine::Color color,
                                                  const std::shared_ptr<const engine::AnimatorController>& honorificAnimation,
                                                  const std::string& rewardName) {
    if (engine::Image* prefix = _prefixIcon.Get()) {
        prefix->SetSprite(prefixIcon);
        // An alpha of 0 stands for no colour, as in HeirloomView, and leaves the picture untinted.
        prefix->SetColor(color.a > 0 ? color : engine::Color::White());
    }
    if (engine::Image* name = _nameIcon.Get()) name->SetSprite(nameIcon);
    if (engine::Animator* honorific = _honorifixAnimator.Get()) {
        honorific->SetController(honorificAnimation);
        honorific->GetGameObject().SetActive(honorificAnimation != nullptr);
    }
    Write(_itemName, rewardName);
}

// Places the line and notes its target. The move into the target happens in ShowAnimation, so this
// has to be called first.
void RewardLine::InitializeStartPosition(engine::Vector3 worldPosition, engine::RectTransform* viewPoint) {
    if (auto* rect = RectOf(GetGameObject())) rect->SetPosition(worldPosition);
    _targetPoint = viewPoint;
}

// Puts the line into its target panel at zero size, waits half a second and grows it to full size
// over another half, so it is complete after one second.
void RewardLine::ShowAnimation() {
    auto* rect = RectOf(GetGameObject());
    if (!rect) return;
    rect->SetLocalScale({0, 0, 1});
    if (engine::RectTransform* target = _targetPoint.Get()) Reparent(GetGameObject(), &target->GetGameObject(), false);
    engine::Sequence& grow = engine::Sequence::Create();
    grow.AppendInterval(0.5f);
    grow.Append(engine::DOScale(*rect, 1.0f, 0.5f));
    _sequence = engine::Handle<engine::Sequence>(&grow);
}

void RewardLine::OnDestroy() {
    if (engine::Sequence* running = _sequence.Get()) running->Kill(false);
}

void HeirloomRewardPresenter::Describe(engine::reflect::TypeBuilder<HeirloomRewardPresenter>& type) {
    type.Field("_prefixIcon", &HeirloomRewardPresenter::_prefixIcon)
        .Field("_nameIcon", &HeirloomRewardPresenter::_nameIcon)
        .Field("_honorifixAnimator", &HeirloomRewardPresenter::_honorifixAnimator)
        .Field("_vfxAnimator", &HeirloomRewardPresenter::_vfxAnimator)
        .Field("_itemName", &HeirloomRewardPresenter::_itemName);
}

void HeirloomRewardPopup::Construct(std::vector<HeirloomRewardFactory*> factories,
                                    std::vector<HeirloomRepository*> repositories) {
    factory = factories.empty() ? nullptr : factories.front();
    repository = repositories.empty() ? nullptr : repositories.front();
}

void HeirloomRewardPopup::Start() {
    // Wired before the early returns, so a popup without a heirloom can still be closed.
    OnClick(_acceptButton, [this] { Close(); });
    auto model = repository ? repository->GetLatestModel() : nullptr;
    if (!model || !factory) {
        engine::Debug::LogWarning("[HeirloomRewardPopup] no heirloom to show");
        return;
    }
    engine::RectTransform* start = _startPoint.Get();
    auto* presenter = dynamic_cast<HeirloomRewardPresenter*>(
        factory->GenerateHeirloomRewardPresenter(model, start ? &start->GetGameObject() : nullptr));
    if (!presenter) return;
    // Recorded because ShowAnimation moves the object to another parent; OnDestroy finds it
    // through this list wherever it is.
    _heirloomRewards.emplace_back(&presenter->GetGameObject());
    presenter->InitializeStartPosition(start ? start->Position() : engine::Vector3{}, _rewardPanel.Get());
    presenter->ShowAnimation();
}

void HeirloomRewardPopup::OnDestroy() {
    for (auto& made : _heirloomRewards)
        if (engine::GameObject* object = made.Get()) engine::Destroy(object);
    _heirloomRewards.clear();
    BasePopup::OnDestroy();
}

void HeirloomRewardPopup::Describe(engine::reflect::TypeBuilder<HeirloomRewardPopup>& type) {
    type.Base<BasePopup>()
        .Field("_acceptButton", &HeirloomRewardPopup::_acceptButton)
        .Field("_startPoint", &HeirloomRewardPopup::_startPoint)
        .Field("_rewardPanel", &HeirloomRewardPopup::_rewardPanel);
}

REGISTER_TEMPLATE_COMPONENT(HeirloomView);
REGISTER_TEMPLATE_COMPONENT(HeirloomHintPanelController);
REGISTER_TEMPLATE_COMPONENT(HeirloomPackCtrl);
REGISTER_TEMPLATE_COMPONENT(HeirloomSlotView);
REGISTER_TEMPLATE_COMPONENT(HeirloomSlotHintPanel);
REGISTER_TEMPLATE_COMPONENT(HeirloomViewController);
REGISTER_TEMPLATE_COMPONENT(HeirloomDescriptionPanel);
REGISTER_TEMPLATE_COMPONENT(HeirloomWindow);
REGISTER_TEMPLATE_COMPONENT(HeirloomRewardPresenter);
REGISTER_TEMPLATE_COMPONENT(HeirloomRewardPopup);
