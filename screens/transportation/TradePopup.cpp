/*
 * Lets the player pick a resource to ship and one to receive, choose what the trains trade for,
 * and see the trains' current choice. In the ship popup the sell and buy ids drive everything:
 * picker callbacks store the new id, and PopupUpdate refreshes the lists, amounts and costs from
 * it. A change of the sold resource is only flagged by the callback, and the buy list is rebuilt
 * on the next update. The train popup hands its choice back through a callback to the content that
 * opened it, then starts or stops the trade through Trader. Trader may be absent, so its users
 * fall back to empty lists, zeros or no action.
 */
#include "screens/transportation/TradePopup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "economy/inventory/InventoryBridge.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"
#include "engine/ui/Input.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "screens/transportation/TransportationWindow.h"

namespace {

InventoryBridge& bridge() { return InventoryBridge::Instance(); }

// Changes ASCII letters only and ignores the locale, so the bytes of multi-byte characters pass
// through untouched.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The large sprite is looked up by the row's icon id with a prefix, not by the resource id itself.
// A resource without a row gives null.
std::shared_ptr<engine::Sprite> BigIcon(const std::string& id) {
    auto row = ResourcesKeeper::Instance().GetById(id);
    return row ? GameResourcesKeeper::Instance().GetSpriteById("big_" + row->IconId, false) : nullptr;
}

void Write(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

// The entry of the picker's centre, or null.
engine::GameObject* SelectedEntry(engine::ScrollSnapPicker* picker) {
    if (!picker) return nullptr;
    const int index = picker->SelectedIndex();
    // A negative index is taken as nothing being centred, and the callers then leave their current
    // id alone.
    if (index < 0) return nullptr;
    engine::RectTransform* entry = picker->Entry(index);
    return entry ? &entry->GetGameObject() : nullptr;
}

// Rebuilds at once instead of waiting for the regular layout pass, so freshly added or hidden
// entries have their places before a picker is moved to one of them.
void Relayout(engine::RectTransform* content) {
    if (content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
}

Trader* trader() { return Trader::Instance(); }

}  // namespace

// --- picker entries ---------------------------------------------------------------------

void ResourceToTrade::Set(const std::string& resource) {
    // The raw id is kept beside the visible text because the popup matches entries by ResourceID.
    // The label is only the id in capitals.
    ResourceID = resource;
    if (engine::Image* icon = resourceIcon.Get()) icon->SetSprite(BigIcon(resource));
    Write(resourceName, Upper(resource));
}

// The strings are the names the fields are registered under. They are separate from the C++
// identifiers, so renaming a member does not rename its registered field.
void ResourceToTrade::Describe(engine::reflect::TypeBuilder<ResourceToTrade>& type) {
    type.Field("resourceName", &ResourceToTrade::resourceName)
        .Field("resourceIcon", &ResourceToTrade::resourceIcon)
        .Field("ResourceID", &ResourceToTrade::ResourceID);
}

// --- the ship trade popup -----------------------------------------------------------------

void TradePopup::OnCreated() {
    BasePopup::OnCreated();
    if (engine::Button* b = _tradeButton.Get()) b->OnClick.AddListener([this] { TradeClick(); });
    if (engine::Button* b = _maxButton.Get()) b->OnClick.AddListener([this] { MaxButtonClick(); });
    if (auto* picker = SellResourceDropdown.Get()) picker->OnSelectionChanged.AddListener([this](int) { ToSellSelected(); });
    if (auto* picker = BuyResoirceDropdown.Get()) picker->OnSelectionChanged.AddListener([this](int) { ToBuySelected(); });
    Write(AmountToBuy, "");
    if (engine::InputField* input = AmountInput.Get()) input->SetTextWithoutNotify("");
    // The sell list comes first because it settles the sold id, which decides what can be bought.
    // The ratio below needs both ids, so it is written last.
    UpdateItemsToSell();
    CreateItemsToBuy();
    if (engine::Text* ratio = TradeRatio.Get()) ratio->SetText(engine::text::ToString(GetTradeRatio()));
}

// Turns the typed text into the amount that can really be shipped: the least of the typed value,
// the stock and the ships' cargo, and not below zero. Typing 500 with 300 in stock and room for
// 200 gives 200. The input field wins over the plain label, which is read only when there is no
// field.
float TradePopup::GetAmountToSell() const {
    std::string typed;
    if (engine::InputField* input = AmountInput.Get())
        typed = input->GetText();
    else if (engine::Text* text = AmountToSell.Get())
        typed = text->GetText();
    const std::optional<float> value = engine::text::ParseFloat(typed);
    // Not a number, infinite, zero or negative: nothing to send.
    if (!value || !std::isfinite(*value) || !(*value > 0)) return 0;
    Trader* t = trader();
    // Without a trader the cargo limit is 0, so the result is 0 whatever was typed.
    const float cargo = t ? static_cast<float>(t->GetShipsMaxCargo()) : 0;
    return std::max(0.0f, std::min(bridge().GetCountOf(_sellId), std::min(*value, cargo)));
}

float TradePopup::GetTradeRatio() const {
    Trader* t = trader();
    return t ? t->GetTradeRatioForShip(_sellId, _buyId) : 0;
}

std::string TradePopup::FormatResCounts(float resCount, float maxCount) {
    // The "not enough" format is used only when the owned count is strictly below the need: 4 of 5
    // uses it, 5 of 5 uses the normal one.
    return engine::text::Format(resCount < maxCount ? _countNotEnoughLabelFormat : _countLabelFormat, resCount, maxCount);
}

void TradePopup::FormatResCounts(engine::Text* label, float resCount, float maxCount) {
    if (label) label->SetText(FormatResCounts(resCount, maxCount));
}

// Returns null when the prefab is missing, the copy fails or the copy has no ResourceToTrade.
// Callers that keep the entry must check for that.
ResourceToTrade* TradePopup::CreateItem(engine::RectTransform& parent, const std::string& id) {
    if (!ScrollItemPrefab) return nullptr;
    engine::GameObject* made = engine::Instantiate(*ScrollItemPrefab, &parent.GetGameObject());
    ResourceToTrade* entry = made ? made->GetComponent<ResourceToTrade>() : nullptr;
    if (entry) entry->Set(id);
    return entry;
}

void TradePopup::UpdateItemsToSell() {
    Trader* t = trader();
    const std::vector<std::string> ids = t ? t->GetItemsToSell() : std::vector<std::string>{};
    engine::RectTransform* content = SellResourceDropdownContent.Get();
    if (!content) return;
    // Children are walked from last to first, so the indices still to visit stay valid even if a
    // child leaves the list. Deactivating first hides an old entry that is still waiting to be
    // destroyed.
    for (int i = content->GetGameObject().ChildCount() - 1; i >= 0; --i) {
        engine::GameObject* child = content->GetGameObject().GetChild(i);
        child->SetActive(false);
        engine::Destroy(child);
    }
    // An id that is already set is kept; only an empty one takes the first item on offer.
    if (_sellId.empty() && !ids.empty()) _sellId = ids.front();
    for (const std::string& id : ids) CreateItem(*content, id);
    Relayout(content);
}

// Brings the buy picker and the bought id into line after the list changed. A null chosen means
// the current id has no entry, so the id falls back to the first one offered, or to empty when
// nothing is offered.
void TradePopup::ScrollBuyPickerTo(ResourceToTrade* chosen, const std::vector<std::string>& ids) {
    Relayout(BuyResoirceDropdownContent.Get());
    engine::ScrollSnapPicker* picker = BuyResoirceDropdown.Get();
    if (!chosen) {
        _buyId = ids.empty() ? std::string() : ids.front();
        return;
    }
    if (!picker) return;
    for (int i = 0; i < picker->EntryCount(); ++i)
        if (engine::RectTransform* entry = picker->Entry(i); entry && &entry->GetGameObject() == &chosen->GetGameObject()) {
            // Moving the picker without notifying keeps ToBuySelected from running in the middle
            // of a refresh.
            picker->SetSelectedIndexWithoutNotify(i);
            break;
        }
}

// Builds the buy list from nothing when the popup is created. Later refreshes go through
// UpdateItemsToBuy, which reuses the entries made here.
void TradePopup::CreateItemsToBuy() {
    Trader* t = trader();
    const std::vector<std::string> ids = t ? t->GetShipItemsToBuy(_sellId) : std::vector<std::string>{};
    engine::RectTransform* content = BuyResoirceDropdownContent.Get();
    if (!content) return;
    for (int i = content->GetGameObject().ChildCount() - 1; i >= 0; --i) {
        engine::GameObject* child = content->GetGameObject().GetChild(i);
        child->SetActive(false);
        engine::Destroy(child);
    }
    // The old handles point at entries that were just destroyed, so the list is emptied before the
    // new ones are added.
    _buyResourcesList.clear();
    if (_buyId.empty() && !ids.empty()) _buyId = ids.front();
    ResourceToTrade* chosen = nullptr;
    for (const std::string& id : ids) {
        ResourceToTrade* entry = CreateItem(*content, id);
        if (!entry) continue;
        _buyResourcesList.emplace_back(entry);
        if (id == _buyId) chosen = entry;
    }
    ScrollBuyPickerTo(chosen, ids);
}

// Refreshes the buy list for the current sold id without destroying entries: all are hidden, those
// on offer are shown again, and missing ones are created. If A and B exist and the new offer is B
// and C, A stays hidden, B is reused and C is made.
void TradePopup::UpdateItemsToBuy() {
    engine::RectTransform* content = BuyResoirceDropdownContent.Get();
    if (!content) return;
    for (int i = 0; i < content->GetGameObject().ChildCount(); ++i) content->GetGameObject().GetChild(i)->SetActive(false);
    Trader* t = trader();
    const std::vector<std::string> ids = t ? t->GetShipItemsToBuy(_sellId) : std::vector<std::string>{};
    if (_buyId.empty() && !ids.empty()) _buyId = ids.front();
    ResourceToTrade* chosen = nullptr;
    for (const std::string& id : ids) {
        bool matched = false;
        for (auto& handle : _buyResourcesList) {
            ResourceToTrade* entry = handle.Get();
            // A handle may have lost its object, so null is skipped here as well as entries for
            // other resources.
            if (!entry || entry->ResourceID != id) continue;
            matched = true;
            entry->GetGameObject().SetActive(true);
            if (id == _buyId) chosen = entry;
        }
        if (matched) continue;
        if (ResourceToTrade* entry = CreateItem(*content, id)) {
            // New entries join the list so that a later refresh can find and show them again
            // instead of making duplicates.
            _buyResourcesList.emplace_back(entry);
            if (id == _buyId) chosen = entry;
        }
    }
    ScrollBuyPickerTo(chosen, ids);
}

// Lists the ids of visible entries in child order. Hidden entries are kept for reuse and destroyed
// ones may linger for a while, so both are left out.
std::vector<std::string> TradePopup::ShownBuyIds() const {
    std::vector<std::string> ids;
    if (engine::RectTransform* content = BuyResoirceDropdownContent.Get())
        for (int i = 0; i < content->GetGameObject().ChildCount(); ++i) {
            engine::GameObject* child = content->GetGameObject().GetChild(i);
            if (!child->ActiveSelf() || child->IsDestroyPending()) continue;
            if (auto* entry = child->GetComponent<ResourceToTrade>()) ids.push_back(entry->ResourceID);
        }
    return ids;
}

void TradePopup::UpdateDropdowns() {
    // The flag makes a nested call return at once, so a refresh cannot start again while one is
    // still changing the entries.
    if (_updatingDropdowns) return;
    _updatingDropdowns = true;
    UpdateItemsToBuy();
    if (engine::Text* ratio = TradeRatio.Get()) ratio->SetText(engine::text::ToString(GetTradeRatio()));
    _updatingDropdowns = false;
}

// Recomputes the shown numbers from the field and the two ids. With a ratio of 0.5 and 200 to
// sell, the bought amount is 100. The field is then rewritten with the clamped amount, without
// notifying, so the write does not count as new input.
void TradePopup::InputUpdated() {
    const float amount = GetAmountToSell();
    Write(AmountToBuy, engine::text::Format("{0:F}", GetTradeRatio() * amount));
    if (!_sellId.empty())
        if (engine::Image* icon = sellResIcon.Get()) icon->SetSprite(BigIcon(_sellId));
    if (!_buyId.empty())
        if (engine::Image* icon = buyResIcon.Get()) icon->SetSprite(BigIcon(_buyId));
    // The field always shows what would be sent: empty or unreadable text reads 0.
    if (engine::InputField* input = AmountInput.Get()) input->SetTextWithoutNotify(engine::text::ToString(amount));
    Trader* t = trader();
    // The owned count is passed first and the need second; swapping them would reverse the "not
    // enough" test. With no trader the need is 0.
    FormatResCounts(SuppliesCost.Get(), bridge().GetCountOf("supplies"), t ? t->GetShipmentCost() : 0);
    FormatResCounts(CrewCost.Get(), bridge().GetCountOf("!sailor"), t ? t->GetCrew() : 0);
}

void TradePopup::PopupUpdate() {
    // Pending list changes are applied before InputUpdated, so the amounts and icons below already
    // use the new pair of resources.
    if (_needUpdate) {
        UpdateDropdowns();
        _needUpdate = false;
    }
    InputUpdated();
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        engine::Debug::Log("TradePopup");
        Close();
    }
}

void TradePopup::ToSellSelected() {
    engine::GameObject* selected = SelectedEntry(SellResourceDropdown.Get());
    auto* entry = selected ? selected->GetComponent<ResourceToTrade>() : nullptr;
    // Choosing the same resource again is ignored, which avoids a needless refresh of the buy
    // list.
    if (!entry || entry->ResourceID == _sellId) return;
    _sellId = entry->ResourceID;
    // The refresh is left to PopupUpdate, so the entries are not changed from inside the picker's
    // own callback.
    _needUpdate = true;
}

void TradePopup::ToBuySelected() {
    engine::GameObject* selected = SelectedEntry(BuyResoirceDropdown.Get());
    // Only the id is stored; InputUpdated reads it on its next run for the bought amount and icon.
    if (auto* entry = selected ? selected->GetComponent<ResourceToTrade>() : nullptr) _buyId = entry->ResourceID;
}

void TradePopup::TradeClick() {
    const float amount = GetAmountToSell();
    // Comparing with exactly 0 works because GetAmountToSell returns a plain 0 for unusable text
    // and clamps the rest. Empty stock or no cargo room also ends here.
    if (amount == 0) {
        if (ITransportServices* services = Services ? Services : FindTransportServices(*this))
            services->ShowInfo("Provide amount to sell");
        return;
    }
    Trader* t = trader();
    // The popup closes only when TradeShip reports success; otherwise it stays open with the
    // choice intact.
    if (t && t->TradeShip(_sellId, _buyId, amount)) Close();
}

void TradePopup::MaxButtonClick() {
    Trader* t = trader();
    // The same two limits as in GetAmountToSell, without a typed value: 300 in stock and room for
    // 200 gives 200.
    const float most = std::min(bridge().GetCountOf(_sellId), t ? static_cast<float>(t->GetShipsMaxCargo()) : 0.0f);
    if (engine::InputField* input = AmountInput.Get()) input->SetTextWithoutNotify(engine::text::Format("{0:F}", most));
    // Reads the formatted text back through GetAmountToSell, so the number is clamped again and
    // the other labels follow it.
    InputUpdated();
}

void TradePopup::Describe(engine::reflect::TypeBuilder<TradePopup>& type) {
    type.Base<BasePopup>()
        .Field("SellResourceDropdown", &TradePopup::SellResourceDropdown)
        .Field("BuyResoirceDropdown", &TradePopup::BuyResoirceDropdown)
        .Field("SellResourceDropdownContent", &TradePopup::SellResourceDropdownContent)
        .Field("BuyResoirceDropdownContent", &TradePopup::BuyResoirceDropdownContent)
        .Field("AmountToBuy", &TradePopup::AmountToBuy)
        .Field("AmountToSell", &TradePopup::AmountToSell)
        .Field("AmountInput", &TradePopup::AmountInput)
        .Field("TradeRatio", &TradePopup::TradeRatio)
        .Field("SuppliesCost", &TradePopup::SuppliesCost)
        .Field("CrewCost", &TradePopup::CrewCost)
        .Field("buyResIcon", &TradePopup::buyResIcon)
        .Field("sellResIcon", &TradePopup::sellResIcon)
        .Field("ScrollItemPrefab", &TradePopup::ScrollItemPrefab)
        .Field("_tradeButton", &TradePopup::_tradeButton)
        .Field("_maxButton", &TradePopup::_maxButton);
}

// --- the train resource popup -------------------------------------------------------------

void ResourceToGetPopup::OnCreated() {
    BasePopup::OnCreated();
    if (engine::Button* ok = _okButton.Get()) ok->OnClick.AddListener([this] { OkClicked(); });
    if (auto* picker = Picker.Get()) picker->OnSelectionChanged.AddListener([this](int) { OnResourceSelected(); });
}

// Adds one choice to the picker. Nothing is recorded if the copy cannot be made, so entryIds gains
// an id only together with its entry.
void ResourceToGetPopup::Add(const std::string& name) {
    engine::RectTransform* root = ContentRoot.Get();
    if (!ItemPrefab || !root) return;
    engine::GameObject* made = engine::Instantiate(*ItemPrefab, &root->GetGameObject());
    if (!made) return;
    if (auto* text = made->GetComponentInChildren<engine::Text>()) text->SetText(GoodName(name));
    if (auto* image = made->GetComponentInChildren<engine::Image>(true)) {
        auto row = ResourcesKeeper::Instance().GetById(name);
        // A name without a resource row has no icon, so the image is switched off instead of
        // showing the prefab's own picture.
        image->SetEnabled(row != nullptr);
        if (row) image->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(row->IconId, true));
    }
    // The position in entryIds is what OnResourceSelected uses to turn a picker index into an id,
    // so the ids must be added in the same order as the entries.
    entryIds.push_back(name);
    // The first name added becomes the default, so pressing OK without scrolling still has a
    // choice to use.
    if (SelectedItem.empty()) SelectedItem = name;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
}

// Falls back to the id itself when there is no row or the row has no name key.
std::string ResourceToGetPopup::GoodName(const std::string& id) {
    auto row = ResourcesKeeper::Instance().GetById(id);
    return row && !row->NameLocId.empty() ? LocalizationKeeper::Instance().Localize(row->NameLocId) : id;
}

void ResourceToGetPopup::OnResourceSelected() {
    // Entries show names; the id is kept by the entry's place.
    auto* picker = Picker.Get();
    const int index = picker ? picker->SelectedIndex() : -1;
    // An index outside the list leaves the earlier choice in place.
    if (index >= 0 && static_cast<std::size_t>(index) < entryIds.size()) SelectedItem = entryIds[static_cast<std::size_t>(index)];
}

void ResourceToGetPopup::OkClicked() {
    if (ITransportServices* services = Services ? Services : FindTransportServices(*this)) services->PlayClickSound();
    if (ResourceSelected) {
        // The callback is copied before the call, so it stays alive even if the code it runs
        // replaces or clears ResourceSelected.
        auto handler = ResourceSelected;
        handler(SelectedItem);
    }
    if (Trader* t = trader()) {
        // StopTrading is an entry like the others in the picker, but it ends the trade instead of
        // naming a resource to trade for.
        if (SelectedItem != StopTrading)
            t->TradeTrain(SelectedItem);
        else
            t->StopTrainTrade();
    }
    Close();
}

void ResourceToGetPopup::Describe(engine::reflect::TypeBuilder<ResourceToGetPopup>& type) {
    type.Base<BasePopup>()
        .Field("ItemPrefab", &ResourceToGetPopup::ItemPrefab)
        .Field("ContentRoot", &ResourceToGetPopup::ContentRoot)
        .Field("Picker", &ResourceToGetPopup::Picker)
        .Field("_okButton", &ResourceToGetPopup::_okButton);
}

// --- trains ---------------------------------------------------------------------------------

void TrainContent::Start() {
    if (engine::Button* b = _tradeButton.Get()) b->OnClick.AddListener([this] { TradeClick(); });
    // An empty id means nothing was chosen yet, so the content starts in the stopped state. An id
    // that is already set is left as it is.
    if (_selectedResourceId.empty()) {
        _selectedResourceId = ResourceToGetPopup::StopTrading;
        UpdateView();
    }
}

// Redraws the content from the selected id. The stopped state blanks both texts and hides both
// roots; a real resource shows its name and its rate per coin.
void TrainContent::UpdateView() {
    Write(ResourceText, ResourceToGetPopup::GoodName(_selectedResourceId));
    const bool stopped = _selectedResourceId == ResourceToGetPopup::StopTrading;
    if (stopped) {
        Write(ResourceCountText, "");
        Write(ResourceText, "");
    } else {
        Write(ResourceCountText,
              engine::text::Format("{0} per coin", TradeKeeper::Instance().GetTrainTradeRatio(_selectedResourceId)));
    }
    if (engine::GameObject* root = ResourceRoot_1.Get()) root->SetActive(!stopped);
    if (engine::GameObject* root = ResourceRoot_2.Get()) root->SetActive(!stopped);
    auto row = ResourcesKeeper::Instance().GetById(_selectedResourceId);
    for (engine::Image* image : {ResourceIcon.Get(), CoinIcon.Get()}) {
        if (!image) continue;
        if (row) image->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(row->IconId, true));
        // Without a row the image is disabled, so a sprite from an earlier choice does not stay
        // visible.
        image->SetEnabled(row != nullptr);
    }
}

void TrainContent::SetState(BuildingState state) {
    // The panel shows only once the building is purchased, whether or not the next purchase can be
    // afforded.
    if (engine::GameObject* panel = getResPanel.Get())
        panel->SetActive(state == BuildingState::PurchasedAndCannotAfford || state == BuildingState::PurchasedAndCanAfford);
}

void TrainContent::TradeClick() {
    ITransportServices* services = FindTransportServices(*this);
    if (!services) return;
    services->PlayClickSound();
    // The popup is requested by name, so the cast checks that the object returned is of the
    // expected type; null ends the click here.
    auto* popup = dynamic_cast<ResourceToGetPopup*>(services->ShowPopup("ResourceToGetPopup"));
    if (!popup) return;
    _popup = popup;
    // The callback holds a handle, not a bare pointer, because the popup may outlive this content.
    // If the content is gone, the choice is dropped.
    popup->ResourceSelected = [self = engine::Handle<TrainContent>(this)](const std::string& id) {
        if (TrainContent* content = self.Get()) content->PopupOnResourceSelected(id);
    };
    for (const auto& row : TradeKeeper::Instance().GetAllById("train"))
        if (row) popup->Add(row->BuyId);
    // The stop entry is added last, so it becomes the popup's default only when no train row came
    // before it.
    popup->Add(ResourceToGetPopup::StopTrading);
    Write(ResourceText, ResourceToGetPopup::GoodName(_selectedResourceId));
}

void TrainContent::PopupOnResourceSelected(const std::string& id) {
    _selectedResourceId = id;
    UpdateView();
}

void TrainContent::Describe(engine::reflect::TypeBuilder<TrainContent>& type) {
    type.Field("ResourceText", &TrainContent::ResourceText)
        .Field("ResourceCountText", &TrainContent::ResourceCountText)
        .Field("ResourceIcon", &TrainContent::ResourceIcon)
        .Field("CoinIcon", &TrainContent::CoinIcon)
        .Field("ResourceRoot_1", &TrainContent::ResourceRoot_1)
        .Field("ResourceRoot_2", &TrainContent::ResourceRoot_2)
        .Field("getResPanel", &TrainContent::getResPanel)
        .Field("_tradeButton", &TrainContent::_tradeButton);
}

void TrainSetter::SetState(State state) {
    // The base cell handles the state first, then the train content shows or hides its panel for
    // the same state.
    BuildingSetter::SetState(state);
    if (TrainContent* content = trainContent.Get()) content->SetState(state);
}

void TrainSetter::Describe(engine::reflect::TypeBuilder<TrainSetter>& type) {
    type.Base<BuildingSetter>().Field("trainContent", &TrainSetter::trainContent);
}

// The end positions are read once here, so moving the two points later does not change the path.
void TrainAnimation::Awake() {
    image = GetGameObject().GetComponent<engine::Image>();
    rectTransform = engine::RectTransform::Of(GetGameObject());
    if (engine::RectTransform* start = startPoint.Get()) startXPos = start->LocalPosition().x;
    if (engine::RectTransform* end = endPoint.Get()) stopXPos = end->LocalPosition().x;
}

// Moves the train left by speed times frame time, so the pace does not depend on the frame rate:
// speed 100 over 0.02 seconds is 2 units. A disabled image pauses the movement where it is.
void TrainAnimation::Update() {
    engine::Image* shown = image.Get();
    engine::RectTransform* rect = rectTransform.Get();
    if (!shown || !shown->Enabled() || !rect) return;
    engine::Vector2 at = rect->AnchoredPosition();
    at.x -= engine::Time::DeltaTime() * trainSpeed;
    // Past the end the train jumps exactly to the start and the overshoot is dropped. With an end
    // of -300 and a start of 300, a step to -301 puts it at 300.
    if (at.x < stopXPos) at.x = startXPos;
    rect->SetAnchoredPosition(at);
}

void TrainAnimation::Describe(engine::reflect::TypeBuilder<TrainAnimation>& type) {
    type.Field("startPoint", &TrainAnimation::startPoint)
        .Field("endPoint", &TrainAnimation::endPoint)
        .Field("trainSpeed", &TrainAnimation::trainSpeed);
}

// All six component classes described above are registered here; a new one needs both its Describe
// and a line in this list.
REGISTER_TEMPLATE_COMPONENT(ResourceToTrade);
REGISTER_TEMPLATE_COMPONENT(TradePopup);
REGISTER_TEMPLATE_COMPONENT(ResourceToGetPopup);
REGISTER_TEMPLATE_COMPONENT(TrainContent);
REGISTER_TEMPLATE_COMPONENT(TrainSetter);
REGISTER_TEMPLATE_COMPONENT(TrainAnimation);
