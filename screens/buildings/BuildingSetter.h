/*
 * Splits a list cell into a state, two plain views that draw it, and the cell that holds it. Each
 * view is handed a BuildingState and a selected flag and stores neither; the cell keeps both, so a
 * change to either has to be passed on to the views before it can show. The item itself comes in
 * through UpdateData. A separate list creator overrides the filter and the ordering step that
 * decide which items a list holds.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/animations/UiAnimations.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/lists/UIQueryPairListCreator.h"
#include "ui/windows/ModificationWindowBehaviour.h"

namespace engine {
// A declaration is enough here, because Sprite is only held through shared_ptr; code that uses a
// sprite's members needs the full header.
class Sprite;
}
namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The numbers don't encode affordability as odd or even: 1 and 5 are both odd, yet only 5 can be
// afforded. Compare against the names.
enum class BuildingState {
    NotPurchasedAndCannotAfford = 0,
    OffAndCannotAfford = 1,
    NotPurchasedAndCanAfford = 2,
    OffAndCanAfford = 3,
    PurchasedAndCannotAfford = 4,
    PurchasedAndCanAfford = 5,
};

// Icon, name and backgrounds. Each state tints the icon and the name.
struct BuildingIconAndNameView {
    engine::Handle<engine::Image> background;
    engine::Handle<engine::Image> selectedBack;
    engine::Handle<engine::Image> icon;
    engine::Handle<PlaySwirlAlphaAnim> swirl;
    engine::Handle<engine::Animator> swirlBuyAnim;
    engine::Handle<engine::Animator> iconBuyAnim;
    engine::Handle<engine::Text> name;
    engine::Color notPurchaseAndCannotAfford{0.55f, 0.55f, 0.55f, 1};
    engine::Color offAndCannotAfford{0.45f, 0.45f, 0.45f, 1};
    // There are six states but five colours in each set, so states have to share; this one is
    // named for both 2 and 3.
    engine::Color notPurchasedOrOffAndCanAfford{1, 1, 1, 1};
    engine::Color purchasedAndCanNotAfford{0.85f, 0.85f, 0.85f, 1};
    engine::Color purchasedAndCanAfford{1, 1, 1, 1};
    engine::Color notPurchaseAndCannotAffordColor{0.54f, 0.56f, 0.6f, 1};
    engine::Color offAndCannotAffordColor{0.54f, 0.56f, 0.6f, 1};
    engine::Color notPurchasedOrOffAndCanAffordColor{1, 0.96f, 0.86f, 1};
    engine::Color purchasedAndCanNotAffordColor{1, 0.96f, 0.86f, 1};
    engine::Color purchasedAndCanAffordColor{1, 0.96f, 0.86f, 1};
    bool ShouldSwitchSelectedBackState = true;

    void SetState(BuildingState state, bool selected);
};

// The count label and its back image.
struct BuildingCountLabelView {
    engine::Handle<engine::Image> backImage;
    std::shared_ptr<engine::Sprite> canAffordSprite;
    std::shared_ptr<engine::Sprite> cannotAffordSprite;
    engine::Handle<engine::Text> label;
    engine::Color canAfford{1, 0.96f, 0.86f, 1};
    engine::Color canNotAfford{1, 0.96f, 0.86f, 1};
    engine::Color offColor{0.54f, 0.56f, 0.6f, 1};
    bool needAdditionalSetup = false;
    engine::Vector2 _openedLabelPosition;
    engine::Vector2 _closedLabelPosition;
    bool _needChangeCountLabel = false;

    void SetState(BuildingState state, bool selected);
};

// One cell of a list of building-like rows: icon, name and owned count, with
// a look for owned, switched off, affordable or not. The two views are bases
// so that templates set their parts by name.
class BuildingSetter : public UIQuerryBaseObjectSetter, public BuildingIconAndNameView, public BuildingCountLabelView {
public:
    using State = BuildingState;
    using IconAndNameView = BuildingIconAndNameView;
    using CountLabelView = BuildingCountLabelView;

    static constexpr const char* ModificatorCountLocId = "ModificatorCount";

    std::string offLoc = "Off_loc";
    engine::Handle<OpenHintCellButton> CellButton;
    bool UseHiddenResourceCount = true;
    bool UseResourceAsCount = false;
    bool AlwaysActive = false;
    bool IsSelected = false;
    // These bind to the cell's own base parts, so a view can be reached by this name or through
    // the cell itself with the same effect. Being references, they also rule out copy assignment
    // of a cell.
    IconAndNameView& _iconAndNameView = *this;
    CountLabelView& _countLabelView = *this;

    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    void BuySuccess() override;
    void Selected(bool isSelected) override { SetSelected(isSelected); }
    void SetSelected(bool selected);
    // Hides the two-argument SetState of both bases, so a view's version has to be called through
    // _iconAndNameView, _countLabelView or a qualified name.
    virtual void SetState(State state);
    State GetState();
    State CurrentState() const { return _currentState; }

    static void Describe(engine::reflect::TypeBuilder<BuildingSetter>& type);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void NewItemShow() override;

    // Holds the lowest state until something sets another, so CurrentState has a defined answer
    // even before any data arrives.
    State _currentState = State::NotPurchasedAndCannotAfford;
    std::string _localizationId;

private:
    void TakeEffects();
    std::string CountId() const;

    engine::di::ScopedSignalSubscription languageSubscription;
};

// The buildings that can be built now, by sort order.
class BuildingsListCreator : public UIQueryPairListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    void PostprocessFoundItems(Items& items) override;
    static void Describe(engine::reflect::TypeBuilder<BuildingsListCreator>& type);
};
