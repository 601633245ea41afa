/*
 * Declares the components that show heirlooms: the collection in packs, the equip slots, two kinds
 * of detail panel, the list of worn bonuses and the popup for a won heirloom.
 * HeirloomViewController keeps the list of views and finds packs and slots by request. A pack
 * carries its own detail panel, while the slots share one that the window holds. Views and detail
 * panels keep HeirloomModel objects through shared pointers. Services, repositories and factories
 * come in through Construct() and are held as plain pointers that start null, so Construct() has
 * to run before anything that uses them.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/heirlooms/HeirloomViewFactory.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/keepers/KeeperEvent.h"
#include "ui/popups/BasePopup.h"
#include "ui/windows/ModificationWindowBehaviour.h"

namespace engine {
class Sequence;
class Sprite;
class Tween;
}  // namespace engine
namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
// Names are enough here. HeirloomHintPanelController mentions HeirloomPackCtrl and
// HeirloomViewController before they are defined, and the pack in turn holds a handle to that
// panel, so one side has to be declared ahead.
class HeirloomRepository;
class HeirloomSlotService;
class HeirloomPackCtrl;
class HeirloomSlotHintPanel;
class HeirloomViewController;

namespace Heirlooms {
// Name in upper case directly followed by "(lvl N)".
std::string NameText(const Models::HeirloomModel& model);
// "+P% bonus <color=green>(+Q% at lvl N+1)</color>".
std::string DescriptionText(const Models::HeirloomModel& model);
// "+P% bonus": one worn heirloom's line of the description panel.
std::string BonusText(const Models::HeirloomModel& model);
bool CanUpgrade(const Models::HeirloomModel& model);
// Buys a slot for its price in diamonds. Nothing is paid unless the slot's
// owned item can be added and the diamonds cover the price.
bool BuySlot(const std::string& slotId, float price);
}  // namespace Heirlooms

// One heirloom: its prefix (tinted by its suffix) and name pictures and its honorific.
class HeirloomView : public engine::Component, public IHeirloomView {
public:
    engine::Handle<engine::GameObject> _selector;
    engine::Handle<engine::Image> _prefixIcon;
    engine::Handle<engine::Image> _nameIcon;
    engine::Handle<engine::Animator> _honorifixAnimator;
    engine::Handle<engine::Animator> _vfxAnimator;
    engine::Handle<engine::Button> _selectHeirloomButton;
    float _countdownToRemove = 1.4f;

    bool IsInSlot = false;
    std::string Id;
    // Shared ownership: the heirloom stays alive as long as this view keeps the pointer, whoever
    // else lets go of it. Null until a model is set.
    std::shared_ptr<Models::HeirloomModel> Model;

    // The way in through IHeirloomView: a caller that knows just the interface can fill the view
    // with a model and its picture parts.
    void Init(const std::shared_ptr<Models::HeirloomModel>& model, const HeirloomViewParts& parts) override;
    // Takes the parts one by one. The animator controller is shared as const, so this view can use
    // it but cannot alter it for other users.
    void InitializeHeirloomView(const std::shared_ptr<Models::HeirloomModel>& model,
                                const std::shared_ptr<engine::Sprite>& prefixIcon,
                                const std::shared_ptr<engine::Sprite>& nameIcon, engine::Color color,
                                const std::shared_ptr<const engine::AnimatorController>& honorificAnimation);
    void UpgradeViewEffect();
    void RemoveViewEffect();
    // The callback is taken by value, so it can be kept and run after this call has returned.
    // Whatever it captures must still exist at that later time.
    void DestroyHeirloomView(std::function<void()> callback);
    void EnableSelector(bool enabled);
    bool SelectorShown() const;
    void Select();

    static void Describe(engine::reflect::TypeBuilder<HeirloomView>& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::Sequence> _sequence;
    engine::CompositeDisposable subscriptions;
};

// The details of the heirloom tapped in a pack: name, bonus, upgrade, sell, equip.
class HeirloomHintPanelController : public engine::Component {
public:
    engine::Handle<engine::GameObject> _availablePanel;
    engine::Handle<engine::Button> _upgradeButton;
    engine::Handle<engine::Button> _sellButton;
    engine::Handle<engine::Button> _equipButton;
    engine::Handle<engine::Text> _namePanel;
    engine::Handle<engine::Text> _upgradePriceText;
    engine::Handle<engine::Text> _sellPriceText;
    engine::Handle<engine::Text> _descriptionText;
    // Holds a colour, in spite of its name. White is the default for the available state.
    engine::Color _availableSprite = engine::Color::White();
    // The colour for the other state: a slightly blue grey (0.54 red, 0.56 green, 0.6 blue) at
    // full opacity.
    engine::Color _notAvailableSprite{0.54f, 0.56f, 0.6f, 1};

    void FillData(const std::shared_ptr<Models::HeirloomModel>& model);
    bool CanUpgradeCurrentModel() const;
    // Gives a reference to the member, not a copy. It is null before a heirloom has been set and
    // changes when the panel turns to another one, so code that must keep the present model across
    // such a change has to copy the shared pointer.
    const std::shared_ptr<Models::HeirloomModel>& CurrentModel() const { return _currentHeirloomModel; }
    void UpgradeClicked();
    void SellClicked();
    void EquipClicked();

    static void Describe(engine::reflect::TypeBuilder<HeirloomHintPanelController>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    // This and the next two helpers return plain pointers, which own nothing. The class has no
    // members that store these objects.
    HeirloomPackCtrl* Pack();
    HeirloomViewController* Views();
    engine::di::SignalBus* Bus();

    std::shared_ptr<Models::HeirloomModel> _currentHeirloomModel;
    bool _isSlotAvailable = false;
};

// A row of at most four heirloom views with the detail area under it.
class HeirloomPackCtrl : public engine::Component {
public:
    static constexpr int MAX_CHILD_COUNT = 4;

    engine::Handle<engine::GridLayoutGroup> _layout;
    engine::Handle<engine::RectTransform> _hintContainer;
    engine::Handle<engine::LayoutElement> _hintLayout;
    engine::Handle<HeirloomHintPanelController> _hint;
    engine::Handle<engine::CanvasGroup> _hintCanvasGroup;
    engine::Handle<engine::RectTransform> _maskContent;
    float _hintHeight = 420;
    // Opening and closing have separate settings. By default the opening value is ten times the
    // closing one: 2 against 0.2.
    float openAnimDuration = 2;
    float closeAnimDuration = 0.2f;
    float changePackCloseAnimSpeed = 30;
    float hintBottomPadding = 13;
    bool useAllDirectionsExpanding = false;

    // isFull() and isEmpty() both ask this method, so a subclass that counts differently changes
    // their answers too, unless it also overrides isFull().
    virtual int childCount() const;
    // Tests for equality, so the count must be kept from passing four: 3 gives false, 4 gives
    // true, and 5 would give false again.
    virtual bool isFull() const { return childCount() == MAX_CHILD_COUNT; }
    bool isEmpty() const { return childCount() == 0; }
    bool isClosed() const;
    // Null when the handle points to no layout, so test the result before use.
    engine::GridLayoutGroup* Layout() const { return _layout.Get(); }

    // A subclass can replace how a view is added, but not how it is removed, since Remove() is not
    // virtual. An override has to leave the pack in a state that Remove() can still handle.
    virtual void Add(engine::RectTransform& tr);
    void Remove(engine::RectTransform& tr);
    // The class has one member for the callback, _onDoneHandler, so it can remember a single
    // pending one at a time. The three flags are all bool: swapped arguments compile without a
    // warning, so keep the order forward, change, animate.
    void Play(bool forward, bool change, bool animate, std::function<void()> onDoneHandler);
    void SelectHeirloomView(HeirloomView& view);
    // Returns a copy of the id, which stays valid after the view is gone or another one is
    // selected.
    std::string GetCurrentHeirloomViewId() const;
    HeirloomHintPanelController* Hint() const { return _hint.Get(); }
    bool HintOpen() const;
    // The views in the grid, in order.
    std::vector<HeirloomView*> Views() const;

    static void Describe(engine::reflect::TypeBuilder<HeirloomPackCtrl>& type);

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Gets the direction and the change flag but neither animate nor the callback, so whoever
    // starts the routine has to settle those two outside its arguments.
    engine::Routine PlayRoutine(bool forward, bool change);
    void Finish(bool forward);
    engine::RectTransform* HintRect() const;

    engine::Handle<HeirloomView> _currentHeirloom;
    engine::Handle<engine::Tween> _tweenResize;
    // Kept next to the resize tween so that a later call can still reach a routine started by an
    // earlier one.
    engine::RoutineHandle _playCor;
    std::function<void()> _onDoneHandler;
};

// One equip slot: locked, free, or holding a heirloom.
class HeirloomSlotView : public engine::Component {
public:
    std::string SlotID;
    float SlotPrice = 0;
    engine::Handle<engine::RectTransform> HeirloomSpot;
    // Open to writing from outside, unlike _isSlotAvailable, which other classes can read through
    // IsSlotAvailable() but cannot set.
    bool IsBinded = false;
    engine::Handle<engine::GameObject> _selector;
    engine::Handle<engine::Image> _slotIcon;
    std::shared_ptr<engine::Sprite> _availableSprite;
    std::shared_ptr<engine::Sprite> _notAvailableSprite;
    std::shared_ptr<engine::Sprite> _plugSprite;
    engine::Handle<engine::Button> _openHintButton;
    engine::Handle<engine::GameObject> _lockMark;

    // Accepts a list of slot services, yet the class has one pointer for them. The list may be
    // empty, so code that uses the pointer has to allow for null.
    void Construct(engine::di::SignalBus& signalBus, std::vector<HeirloomSlotService*> slotServices);
    void BindHeirloomView();
    void UnbindHeirloomView();
    bool IsSlotAvailable() const { return _isSlotAvailable; }
    bool SelectorShown() const;
    void Tap();

    static void Describe(engine::reflect::TypeBuilder<HeirloomSlotView>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    // Construct() receives the bus as a reference and this plain pointer does not own it, so the
    // bus has to outlive the slot.
    engine::di::SignalBus* bus = nullptr;
    HeirloomSlotService* _heirloomSlotService = nullptr;
    bool _isSlotAvailable = false;
    engine::di::ScopedSignalSubscription selection;
};

// Makes and places the views: packs of four for the heirlooms not worn, the slots for the worn.
class HeirloomViewController : public engine::Component {
public:
    std::shared_ptr<engine::Template> _heirloomPackCtrlPrefab;
    engine::Handle<engine::RectTransform> _heirloomPackTransform;
    engine::Handle<engine::RectTransform> _parrentElement;
    engine::Handle<engine::RectTransform> _container;
    // Slots are a list of handles to views, while packs have a prefab and CreatePack(), because
    // their number depends on the collection. With four views to a pack, nine heirlooms not worn
    // need three packs: 4, 4 and 1.
    std::vector<engine::Handle<HeirloomSlotView>> _slotViews;
    engine::Handle<engine::GameObject> _descriptionTextPanel;

    void Construct(engine::di::SignalBus& signalBus, std::vector<HeirloomRepository*> repositories,
                   std::vector<HeirloomViewFactory*> factories, std::vector<HeirloomSlotService*> slotServices);

    void SpawnHeirloomPresenter(const std::shared_ptr<Models::HeirloomModel>& model);
    void RemoveHeirloomView(const std::shared_ptr<Models::HeirloomModel>& model);
    void SetHeirloomViewToSlot(const std::string& slotId, const std::shared_ptr<Models::HeirloomModel>& model);
    void RemoveHeirloomViewFromSlot(const std::string& slotId);
    HeirloomPackCtrl* GetPack();
    HeirloomPackCtrl* FindNotFullPack();
    HeirloomPackCtrl* CreatePack();
    void RefillIfHaveNoFullPacks();
    void ClearEmptyPacks();
    // The pointer returned here and by GetHeirloomView() carries no ownership. Look the view up
    // again by its id rather than keep the pointer for long.
    HeirloomSlotView* GetHeirloomSlotView(const std::string& id) const;
    HeirloomView* GetHeirloomView(const std::string& id) const;
    // Builds a new list for the caller, so packs may be created or cleared while walking over it.
    // The entries are plain pointers, though, and one to a destroyed pack must not be used.
    std::vector<HeirloomPackCtrl*> Packs() const;
    // Returns the list itself. Adding or removing views while looping over it can invalidate the
    // iterators, so copy it before such a loop. The entries are handles, so test what Get()
    // returns.
    const std::vector<engine::Handle<HeirloomView>>& AllViews() const { return _heirloomViews; }

    engine::di::SignalBus* Bus() const { return bus; }
    HeirloomSlotService* SlotService() const { return _heirloomSlotService; }

    static void Describe(engine::reflect::TypeBuilder<HeirloomViewController>& type);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    HeirloomView* MakeView(const std::shared_ptr<Models::HeirloomModel>& model);

    // This and the next three pointers are borrowed and null by default. The objects behind them
    // must live longer than this controller.
    engine::di::SignalBus* bus = nullptr;
    HeirloomRepository* repository = nullptr;
    HeirloomViewFactory* factory = nullptr;
    HeirloomSlotService* _heirloomSlotService = nullptr;
    std::vector<engine::Handle<HeirloomView>> _heirloomViews;
    std::vector<engine::di::ScopedSignalSubscription> signals;
    engine::CompositeDisposable streams;
    bool started = false;
};

// The panel shared by the slots: buying a locked slot, or a worn heirloom's details.
class HeirloomSlotHintPanel : public engine::Component {
public:
    engine::Handle<HeirloomViewController> _heirloomViewController;
    engine::Handle<engine::GameObject> _content;
    engine::Handle<engine::CanvasGroup> _hintCanvasGroup;
    engine::Handle<engine::GameObject> _nonAvailablePanel;
    engine::Handle<engine::GameObject> _availablePanel;
    engine::Handle<engine::GameObject> _namePanel;
    engine::Handle<engine::Button> _upgradeButton;
    engine::Handle<engine::Button> _sellButton;
    engine::Handle<engine::Button> _unequipButton;
    engine::Handle<engine::Button> _buySlot;
    engine::Handle<engine::Text> _nameText;
    engine::Handle<engine::Text> _upgradePriceText;
    engine::Handle<engine::Text> _sellPriceText;
    engine::Handle<engine::Text> _descriptionText;
    engine::Handle<engine::Text> _slotPriceText;
    engine::Color _availableSprite = engine::Color::White();
    engine::Color _notAvailableSprite{0.54f, 0.56f, 0.6f, 1};
    float openAnimDuration = 2;
    float closeAnimDuration = 0.2f;
    bool IsOpened = false;

    void Construct(engine::di::SignalBus& signalBus, std::vector<HeirloomSlotService*> slotServices);
    void CheckPanel(const std::string& slotID);
    void FillData(const std::string& slotId);
    // Has the same parameters as HeirloomPackCtrl::Play(), in the same order, so both kinds of
    // panel can be driven alike.
    void Play(bool forward, bool change, bool animate, std::function<void()> onDoneHandler);
    bool CanUpgradeCurrentModel() const;
    // Refers to the member, so the text changes as soon as the panel turns to another slot. Copy
    // it to remember a slot or to compare before and after.
    const std::string& CurrentSlotId() const { return _currentSlotId; }
    bool ContentShown() const;
    void UpgradeClicked();
    void SellClicked();
    void UnequipClicked();
    void BuySlotClicked();

    static void Describe(engine::reflect::TypeBuilder<HeirloomSlotHintPanel>& type);

protected:
    void Awake() override;

private:
    // Both arguments are values for a reason: a coroutine copies its parameters into its own
    // frame, while a reference to the caller's callback could dangle after the first suspension.
    engine::Routine PlayRoutine(bool forward, std::function<void()> done);

    engine::di::SignalBus* bus = nullptr;
    HeirloomSlotService* _heirloomSlotService = nullptr;
    std::shared_ptr<Models::HeirloomModel> _currentHeirloomModel;
    // The slot is remembered both by id and by handle, next to the model it holds. These have to
    // change together, or the buttons and the display could refer to different slots.
    std::string _currentSlotId;
    engine::Handle<HeirloomSlotView> _currentSlot;
    engine::Handle<engine::GameObject> _hint;
    engine::RoutineHandle _playCoroutine;
};

// The bonuses of the worn heirlooms, one line each.
class HeirloomDescriptionPanel : public engine::Component {
public:
    engine::Handle<engine::GameObject> _emptyDescriptionTextPanel;
    // Each bonus needs a text of its own, so the length of this list limits how many worn
    // heirlooms can have a line.
    std::vector<engine::Handle<engine::Text>> _textPanels;

    void Construct(engine::di::SignalBus& signalBus, std::vector<HeirloomRepository*> repositories,
                   std::vector<HeirloomSlotService*> slotServices);
    void SetText();

    static void Describe(engine::reflect::TypeBuilder<HeirloomDescriptionPanel>& type);

protected:
    // Writes the first text as the component starts. Since repository and slots are null until
    // Construct() runs, Construct() has to come before this.
    void Start() override { SetText(); }

private:
    HeirloomRepository* repository = nullptr;
    HeirloomSlotService* slots = nullptr;
    engine::di::ScopedSignalSubscription update;
};

// The heirloom tab: the slots, the worn bonuses and the collection in packs.
class HeirloomWindow : public ModificationWindowBehaviour {
public:
    static constexpr const char* ClassName = "HeirloomWindow";
    // Raised on every enable, as the buildings window does.
    static KeeperEvent<>& HideBigBoostAnim();

    engine::Handle<engine::ScrollRect> _scrollRect;
    engine::Handle<HeirloomSlotHintPanel> _heirloomSlotHintPanel;

    std::string GetTextId() const override { return "heirloom_info"; }
    void OpenPack(HeirloomPackCtrl& pack);
    // The flags match IsBinded and IsSlotAvailable() of HeirloomSlotView. They stand side by side
    // and are both bool, so swapped arguments would compile: bound comes first, available second.
    void OpenHeirloomHintPanel(const std::string& slotId, bool isBinded, bool isSlotAvailable);
    void CheckGoodPosition();
    HeirloomPackCtrl* SelectedPack() const { return _selectedPack.Get(); }
    const std::string& SelectedSlotHintId() const { return _selectedSlotHintId; }
    const std::string& CurrentHeirloomView() const { return _currentHeirloomView; }

    static void Describe(engine::reflect::TypeBuilder<HeirloomWindow>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetScrolling(bool enabled);

    // The selection is recorded in three ways: the pack as a handle, the slot hint and the
    // heirloom view as ids. In spite of its name, _currentHeirloomView is a string, so it keeps
    // its value when the view is destroyed.
    engine::Handle<HeirloomPackCtrl> _selectedPack;
    std::string _selectedSlotHintId;
    std::string _currentHeirloomView;
    engine::Handle<engine::Tween> _tween;
    engine::di::ScopedSignalSubscription slotTaps;
    bool listening = false;
};

// A line of a reward popup: placed at the popup's start point, then, half a
// second after it is shown, grown into the reward panel.
class RewardLine : public engine::Component {
public:
    // Has to come before ShowAnimation(), which takes no arguments and so depends on the start
    // position and the panel given here.
    void InitializeStartPosition(engine::Vector3 worldPosition, engine::RectTransform* viewPoint);
    void ShowAnimation();

protected:
    void OnDestroy() override;

private:
    // Kept as a handle although the panel arrives as a pointer: it may be gone by the time the
    // delayed growth begins, and a handle can be tested then.
    engine::Handle<engine::RectTransform> _targetPoint;
    engine::Handle<engine::Sequence> _sequence;
};

// One heirloom shown as a reward, grown into the reward panel.
class HeirloomRewardPresenter : public RewardLine, public IHeirloomRewardPresenter {
public:
    engine::Handle<engine::Image> _prefixIcon;
    engine::Handle<engine::Image> _nameIcon;
    engine::Handle<engine::Animator> _honorifixAnimator;
    engine::Handle<engine::Animator> _vfxAnimator;
    engine::Handle<engine::Text> _itemName;

    // Unlike HeirloomView::Init(), this gets a name and parts but no model, so the presenter has
    // no link to the heirloom and a later upgrade does not reach it.
    void Init(const std::string& rewardName, const HeirloomViewParts& parts) override;
    void InitializeItemsInfo(const std::shared_ptr<engine::Sprite>& prefixIcon,
                             const std::shared_ptr<engine::Sprite>& nameIcon, engine::Color color,
                             const std::shared_ptr<const engine::AnimatorController>& honorificAnimation,
                             const std::string& rewardName);

    static void Describe(engine::reflect::TypeBuilder<HeirloomRewardPresenter>& type);
};

// Shows the newest heirloom, just won in a battle or a trade.
class HeirloomRewardPopup : public BasePopup {
public:
    engine::Handle<engine::Button> _acceptButton;
    engine::Handle<engine::RectTransform> _startPoint;
    engine::Handle<engine::RectTransform> _rewardPanel;

    // No signal bus is passed, unlike in the other Construct() methods here, so the popup works
    // from what the repository holds when it is asked.
    void Construct(std::vector<HeirloomRewardFactory*> factories, std::vector<HeirloomRepository*> repositories);
    // The popup's own list, by reference. Its entries are handles, so test Get() before using an
    // object.
    const std::vector<engine::Handle<engine::GameObject>>& Shown() const { return _heirloomRewards; }

    static void Describe(engine::reflect::TypeBuilder<HeirloomRewardPopup>& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    HeirloomRewardFactory* factory = nullptr;
    HeirloomRepository* repository = nullptr;
    std::vector<engine::Handle<engine::GameObject>> _heirloomRewards;
};
