/*
 * Draws one building cell and decides which buildings get a cell and in what order. UpdateData
 * takes the row, fills the icon, name and count, then asks GetState for one of six states built
 * from owned, switched on and affordable. SetState hands that state and the selection flag to the
 * two views, which turn it into colours, sprites and animation. Selection goes through the same
 * path, and a purchase renews the effect results that the affordability check depends on.
 */
#include "screens/buildings/BuildingSetter.h"

#include <algorithm>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "engine/anim/TweenExtensions.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/di/Container.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "framework/effects/EffectResults.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/session/App.h"
#include "framework/signals/LocalizationSignals.h"
#include "framework/localization/LocalizedText.h"

namespace {

using State = BuildingSetter::State;

bool KnownState(State state) { return static_cast<int>(state) >= 0 && static_cast<int>(state) <= 5; }

void LogUnknown(State state) {
    engine::Debug::LogError("State " + std::to_string(static_cast<int>(state)) + " does not exist");
}

// The count label sits on its back image: both show and hide together.
void ShowCount(BuildingCountLabelView& view, bool shown) {
    if (engine::Text* label = view.label.Get()) label->GetGameObject().SetActive(shown);
    if (engine::Image* back = view.backImage.Get()) back->GetGameObject().SetActive(shown);
}

// Removes every '!', not just a leading one: "!a!b" becomes "ab".
std::string WithoutBangs(std::string id) {
    id.erase(std::remove(id.begin(), id.end(), '!'), id.end());
    return id;
}

}  // namespace

void BuildingCountLabelView::SetState(State state, bool selected) {
    engine::Image* back = backImage.Get();
    engine::Text* text = label.Get();
    // Both parts are needed; with either one missing the label is left alone, its position
    // included.
    if (!back || !text) return;
    // This flag overrides the state: text and back stay disabled whatever is passed in.
    if (needAdditionalSetup) {
        text->SetEnabled(false);
        back->SetEnabled(false);
        return;
    }
    switch (state) {
        case State::OffAndCannotAfford:
        case State::OffAndCanAfford:
            // Switched-off buildings show their text without a back, so no sprite is chosen for
            // them.
            back->SetEnabled(false);
            text->SetColor(offColor);
            break;
        case State::NotPurchasedAndCanAfford:
        case State::PurchasedAndCanAfford:
            back->SetEnabled(true);
            back->SetSprite(canAffordSprite);
            text->SetColor(canAfford);
            break;
        case State::NotPurchasedAndCannotAfford:
        case State::PurchasedAndCannotAfford:
            back->SetEnabled(true);
            back->SetSprite(cannotAffordSprite);
            text->SetColor(canNotAfford);
            break;
        default:
            // An unknown state is only logged; the selection handling below still runs.
            LogUnknown(state);
    }
    auto* rect = engine::RectTransform::Of(text->GetGameObject());
    if (selected) {
        // Selection overrides the colour picked above, so a selected cell uses the affordable
        // colour even when the price is out of reach.
        text->SetColor(canAfford);
        if (_needChangeCountLabel) {
            // The back disappears at once while the label slides to its opened place. The other
            // branch brings it back only after the label has returned.
            back->GetGameObject().SetActive(false);
            if (rect) engine::DOAnchorPos(*rect, _openedLabelPosition, 0.05f);
        }
    } else if (_needChangeCountLabel && rect) {
        // The slide may finish after the cell is gone, so the callback holds a handle and checks
        // it instead of keeping a raw pointer.
        engine::Handle<engine::Image> backHandle(back);
        engine::DOAnchorPos(*rect, _closedLabelPosition, 0.02f).OnComplete([backHandle] {
            if (engine::Image* image = backHandle.Get()) image->GetGameObject().SetActive(true);
        });
    }
}

void BuildingIconAndNameView::SetState(State state, bool selected) {
    engine::Image* back = background.Get();
    // The background is required: without it the icon, name, swirl and selection frame are not
    // updated either.
    if (!back) return;
    if (ShouldSwitchSelectedBackState)
        if (engine::Image* image = selectedBack.Get()) image->SetEnabled(selected);
    // True for the three affordable states, whether the building is owned, switched off or not
    // bought yet. It drives both the swirl and the background.
    const bool lit = state == State::NotPurchasedAndCanAfford || state == State::OffAndCanAfford ||
                     state == State::PurchasedAndCanAfford;
    if (PlaySwirlAlphaAnim* anim = swirl.Get()) anim->ShowSwirl(selected, lit);
    engine::Color tint;
    engine::Color nameColor;
    switch (state) {
        case State::NotPurchasedAndCannotAfford:
            tint = notPurchaseAndCannotAfford;
            nameColor = notPurchaseAndCannotAffordColor;
            break;
        case State::OffAndCannotAfford:
            tint = offAndCannotAfford;
            nameColor = offAndCannotAffordColor;
            break;
        case State::NotPurchasedAndCanAfford:
        case State::OffAndCanAfford:
            // Not bought and switched off share one look while affordable; when not affordable
            // each has its own colours.
            tint = notPurchasedOrOffAndCanAfford;
            nameColor = notPurchasedOrOffAndCanAffordColor;
            break;
        case State::PurchasedAndCannotAfford:
            tint = purchasedAndCanNotAfford;
            nameColor = purchasedAndCanNotAffordColor;
            break;
        case State::PurchasedAndCanAfford:
            tint = purchasedAndCanAfford;
            nameColor = purchasedAndCanAffordColor;
            break;
        default:
            LogUnknown(state);
            // Leaves before the background and colours are touched, so an unknown state keeps the
            // previous ones.
            return;
    }
    back->SetEnabled(lit);
    if (engine::Image* image = icon.Get()) image->SetColor(tint);
    if (engine::Text* text = name.Get()) {
        text->SetEnabled(true);
        text->SetColor(nameColor);
    }
}

void BuildingSetter::Awake() {
    UIQuerryBaseObjectSetter::Awake();
    // Without the app or its signal bus the cell still works, but its name does not follow a
    // language change.
    if (App::isInstanceInited())
        if (engine::di::SignalBus* bus = App::Instance()->GetSignalBus())
            languageSubscription = engine::di::ScopedSignalSubscription(
                bus->Subscribe<LocalizationSignals::LanguageChanged>([this] {
                    // The id is set once UpdateData has filled the name; a name that was already
                    // there has no id and is left untranslated.
                    if (engine::Text* name = _iconAndNameView.name.Get(); name && !_localizationId.empty())
                        name->SetText(LocalizationKeeper::Instance().Localize(_localizationId));
                }));
}

void BuildingSetter::Start() {
    // The cell's own button opens its panel.
    if (auto* button = GetGameObject().GetComponent<engine::Button>())
        button->OnClick.AddListener([this] {
            if (OpenHintCellButton* opener = CellButton.Get()) opener->OnButtonClick();
        });
}

void BuildingSetter::OnEnable() {
    // The selection frame starts off each time the cell appears, until SetState applies the real
    // selection.
    if (engine::Image* image = _iconAndNameView.selectedBack.Get()) image->SetEnabled(false);
}

void BuildingSetter::OnDisable() {
    if (engine::Image* image = _iconAndNameView.selectedBack.Get()) image->SetEnabled(false);
}

// Needs _currModification to be set. The results are built from the effect list, so both are
// renewed together; GetState passes the results to CanUse.
void BuildingSetter::TakeEffects() {
    _currOnceEffects = EffectsKeeper::Instance().GetAllById(_currModification->ActivationEffectId);
    _currEffectResults = std::make_shared<EffectResults>(_currOnceEffects);
}

// Picks the inventory entry whose count is printed. For a row "farm", UseHiddenResourceCount gives
// "!farm" and UseResourceAsCount gives "farm"; with both set, the second wins because it strips
// the mark again.
std::string BuildingSetter::CountId() const {
    std::string id = _currModification->Id;
    if (UseHiddenResourceCount) id = "!" + id;
    if (UseResourceAsCount) id = WithoutBangs(id);
    return id;
}

// Safe to repeat for the same row: one-time setup runs on the first call, and later calls refresh
// the label, state and marks. An item that is not a Modification is stored but draws nothing.
void BuildingSetter::UpdateData(const std::shared_ptr<KeeperItem>& item) {
    _currentObject = item;
    auto row = std::dynamic_pointer_cast<Modification>(item);
    if (!row) return;
    InventoryBridge& inventory = InventoryBridge::Instance();
    if (!_currModification) {
        // The first row is kept for the cell's life; count, state and effects are all read from
        // it.
        _currModification = row;
        // Named after its row, so a scripted play can reach it.
        GetGameObject().SetName(row->Id);
        TakeEffects();
        // The entry with the leading '!' holds the owned count, the same one GetState uses by
        // default.
        const float owned = inventory.GetCountOf("!" + row->Id);
        if (row->ModificationType == "Leader" && owned > 0) inventory.CheckLeaderMaxCountBonus(row->Id, owned);
        // A building already owned skips the first-time look and shows its count straight away.
        if (owned > 0) {
            FirstTimeShow(false);
            ShowCount(_countLabelView, true);
        }
    }
    // Icon and name are filled only while still empty, so repeated updates do not load them again
    // and values set in the template are kept.
    if (engine::Image* icon = _iconAndNameView.icon.Get(); icon && !icon->GetSprite())
        icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(row->IconId, true, false, row->ModificationType));
    if (engine::Text* name = _iconAndNameView.name.Get(); name && name->GetText().empty()) {
        LocalizedText::SetId(name, row->NameLocId);
        _localizationId = row->NameLocId;
    }
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    const std::string countId = CountId();
    if (engine::Text* label = _countLabelView.label.Get()) {
        // There are three outcomes: no inventory entry prints a count of 0, an active entry prints
        // its count, and an inactive one prints the off text instead of a number.
        if (auto counted = inventory.GetById(countId)) {
            label->SetText(inventory.IsActive(countId)
                               ? texts.Localize(ModificatorCountLocId, {texts.LocalizeNumber(inventory.GetCountOf(countId))})
                               : texts.Localize(offLoc));
        } else {
            label->SetText(texts.Localize(ModificatorCountLocId, {texts.LocalizeNumber(0)}));
        }
    }
    SetState(GetState());
    if (OpenHintCellButton* button = CellButton.Get()) {
        // One reading of the clock serves both marks, so the running boost and the offer are
        // judged at the same moment.
        const engine::DateTime now = engine::Time::Current().Now();
        button->SetAdVideoAnimState(row->IsBoostActive(now));
        button->SetBigBoostAnimState(row->IsBoostAvailable(now));
    }
}

BuildingSetter::State BuildingSetter::GetState() {
    // Comes before the row check, so such a cell looks bought and affordable even with no row.
    if (AlwaysActive) return State::PurchasedAndCanAfford;
    if (!_currModification) return State::NotPurchasedAndCannotAfford;
    const bool can = _currModification->CanUse(_currEffectResults.get());
    std::string id = _currModification->Id;
    if (UseResourceAsCount) {
        // Here only a leading '!' is cut: "!mill" is counted as "mill". In the other branch "mill"
        // is counted as "!mill".
        if (!id.empty() && id[0] == '!') id.erase(0, 1);
    } else {
        id = "!" + id;
    }
    InventoryBridge& inventory = InventoryBridge::Instance();
    // Owned is tested first, then switched on, then affordable. A count of 3 that is active but
    // too dear gives PurchasedAndCannotAfford; a count of 0 gives a NotPurchased state without
    // asking IsActive.
    if (inventory.GetCountOf(id) > 0) {
        if (inventory.IsActive(id)) return can ? State::PurchasedAndCanAfford : State::PurchasedAndCannotAfford;
        return can ? State::OffAndCanAfford : State::OffAndCannotAfford;
    }
    return can ? State::NotPurchasedAndCanAfford : State::NotPurchasedAndCannotAfford;
}

void BuildingSetter::SetState(State state) {
    _currentState = state;
    _countLabelView.SetState(state, IsSelected);
    _iconAndNameView.SetState(state, IsSelected);
}

void BuildingSetter::BuySuccess() {
    // Renews the cached results after the purchase, so the next GetState does not judge
    // affordability by the old ones. The state itself is not redrawn here.
    if (_currModification) TakeEffects();
    // The swirl and both triggers play together or not at all: one missing animator skips all
    // three.
    if (_iconAndNameView.swirlBuyAnim && _iconAndNameView.iconBuyAnim) {
        if (PlaySwirlAlphaAnim* swirl = _iconAndNameView.swirl.Get()) swirl->StartAnimating();
        _iconAndNameView.swirlBuyAnim->SetTrigger("Buy");
        _iconAndNameView.iconBuyAnim->SetTrigger("Buy");
    }
}

void BuildingSetter::SetSelected(bool selected) {
    FirstTimeShow(false);
    // Must come before SetState, which may hide the count's back again for a selected cell.
    ShowCount(_countLabelView, true);
    // SetState passes this flag to both views, so it has to be stored first.
    IsSelected = selected;
    if (_currModification) SetState(GetState());
}

// Hides the count for a new item; SetSelected shows it again.
void BuildingSetter::NewItemShow() { ShowCount(_countLabelView, false); }

// The fields of the two views are listed flat beside the cell's own, without naming the view they
// belong to.
void BuildingSetter::Describe(engine::reflect::TypeBuilder<BuildingSetter>& type) {
    type.Base<UIQuerryBaseObjectSetter>()
        .Field("offLoc", &BuildingSetter::offLoc)
        .Field("CellButton", &BuildingSetter::CellButton)
        .Field("UseHiddenResourceCount", &BuildingSetter::UseHiddenResourceCount)
        .Field("UseResourceAsCount", &BuildingSetter::UseResourceAsCount)
        .Field("AlwaysActive", &BuildingSetter::AlwaysActive)
        .Field("background", &BuildingIconAndNameView::background)
        .Field("selectedBack", &BuildingIconAndNameView::selectedBack)
        .Field("icon", &BuildingIconAndNameView::icon)
        .Field("swirl", &BuildingIconAndNameView::swirl)
        .Field("swirlBuyAnim", &BuildingIconAndNameView::swirlBuyAnim)
        .Field("iconBuyAnim", &BuildingIconAndNameView::iconBuyAnim)
        .Field("name", &BuildingIconAndNameView::name)
        .Field("backImage", &BuildingCountLabelView::backImage)
        .Field("label", &BuildingCountLabelView::label)
        .Field("canAffordSprite", &BuildingCountLabelView::canAffordSprite)
        .Field("cannotAffordSprite", &BuildingCountLabelView::cannotAffordSprite)
        .Field("canAfford", &BuildingCountLabelView::canAfford)
        .Field("canNotAfford", &BuildingCountLabelView::canNotAfford)
        .Field("offColor", &BuildingCountLabelView::offColor)
        .Field("needAdditionalSetup", &BuildingCountLabelView::needAdditionalSetup);
}

bool BuildingsListCreator::NeedProcessThisObject(const Item& item) {
    // A null item or one of another type casts to null and is turned down.
    auto* row = dynamic_cast<Modification*>(item.get());
    return row && row->ModificationType == "Building" && row->CanActivate();
}

void BuildingsListCreator::PostprocessFoundItems(Items& items) {
    UIQueryPairListCreator::PostprocessFoundItems(items);
    // The sort is stable, so rows with equal SortOrder keep the order the base class left them in:
    // 2, 1a, 1b becomes 1a, 1b, 2.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // The unchecked cast relies on each item being a Modification, which is what
        // NeedProcessThisObject lets through.
        return static_cast<Modification&>(*a).SortOrder < static_cast<Modification&>(*b).SortOrder;
    });
}

void BuildingsListCreator::Describe(engine::reflect::TypeBuilder<BuildingsListCreator>& type) {
    type.Base<UIQueryPairListCreator>();
}

REGISTER_TEMPLATE_COMPONENT(BuildingSetter);
REGISTER_TEMPLATE_COMPONENT(BuildingsListCreator);
