/*
 * Fills the shop's tabs with rows on sale, handles buying them and pays the monthly pack's daily
 * bonus. A chosen tab goes from ShopWindow to ShopItemsPanel, which empties its containers and
 * makes one ShopBoostsTabItem for each row it lists. A click on an item either applies the row
 * directly or goes through IShopServices to the store or a rewarded ad; a store grant returns as a
 * signal, and the item then only redraws. Items do nothing useful until SetModification has given
 * them a row. The claim popup shares the profile's TimeExtendedPurchases list with the items,
 * which read it for the day counter.
 */
#include "screens/shop/ShopWindow.h"

#include <cmath>
#include <tuple>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/di/Container.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectHelper.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/signals/ViewSignals.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "screens/shop/ShopData.h"
#include "ui/lists/ModificationRuleLists.h"
#include "framework/localization/LocalizedText.h"

namespace {

// Used by ShopItemsPanel::Awake only when the panel's _itemTemplate field was left empty.
constexpr const char* ItemTemplatePath = "GUI/Templates/shopItemTemplate";

// The handle is resolved at each call, so a label that is unassigned or already gone is skipped
// and callers need no check of their own.
void Write(engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

// Counts calendar days, not spans of 24 hours: from 23:50 to 00:10 the next day is 1, from 00:10
// to 23:50 of one day is 0. The day counters and the once-a-day claim both rest on this.
int WholeDays(engine::DateTime from, engine::DateTime to) { return (to.Date() - from.Date()).Days(); }

// Kind() returns a reference, so an item without a row needs a string that outlives the call.
const std::string& EmptyKind() {
    static const std::string empty;
    return empty;
}

}  // namespace

// --- an item --------------------------------------------------------------------------------

void ShopBoostsTabItem::Construct(engine::di::SignalBus& signalBus, std::vector<IShopServices*> shopServices) {
    _signalBus = &signalBus;
    // The services come as a list so that none may be bound. The pointer is then null, and the
    // purchase code checks it before use.
    services = shopServices.empty() ? nullptr : shopServices.front();
    // The listener captures this, so the subscription is held in a member and ends together with
    // the item. The signal reaches each listening item; comparing the ids picks the one whose row
    // was bought.
    grantSubscription = engine::di::ScopedSignalSubscription(
        signalBus.Subscribe<Signals::ViewSignals::ShowBuyModficationEffect>(
            [this](const Signals::ViewSignals::ShowBuyModficationEffect& signal) {
                // The grant path has written the records; the item only shows them.
                if (row && signal.BoughtModification && signal.BoughtModification->Id == row->Id) ShowBought();
            }));
}

void ShopBoostsTabItem::Awake() {
    if (engine::Button* button = BuyButton.Get())
        button->OnClick.AddListener([this] {
            // The flag is read at the moment of the click, and Update refreshes it every frame.
            // The button component itself stays enabled, so a click on an unavailable row arrives
            // here and is dropped.
            if (_isButtonAvailable) OnBuyBtnClick();
        });
}

const std::string& ShopBoostsTabItem::Kind() const { return row ? row->DebugDescription : EmptyKind(); }

// The row is stored first because the setup steps below read it and return at once when it is
// null. The base class runs before the icon check, so the fallback icon is used only if the image
// still has no sprite. CheckButtonAvailability comes last, since it may replace the button sprite
// that SetupBuyButton has just set.
void ShopBoostsTabItem::SetModification(const std::shared_ptr<Modification>& modification) {
    row = modification;
    ModificationWindowTabItem::SetModification(modification.get());
    // A row without a picture in the shop's sheet shows its plain icon.
    if (engine::Image* image = _image.Get(); image && modification && !image->GetSprite())
        image->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(modification->IconId, true));
    if (modification) LocalizedText::SetId(nameLabel.Get(), modification->NameLocId);
    SetupNewItem();
    SetupBuyButton();
    CheckButtonAvailability();
}

// The number stored under the row's id has three states: no key means the row was never set up
// before, 1 means it still counts as new, 0 means it does not. The particles play only in the
// first state; while the value is 1 the badge appears without them.
void ShopBoostsTabItem::SetupNewItem() {
    if (!row) return;
    NewIconWithParticles* badge = newItemEffect.Get();
    if (!engine::PlayerPrefs::HasKey(row->Id)) {
        const bool isNew = row->ShowAsNew == "TRUE";
        // Written for rows that are not new as well. From then on the key exists, so a later
        // change of ShowAsNew to "TRUE" no longer marks a row the player has already met. It is
        // also written before the badge is checked, so a template without a badge still records
        // the row.
        engine::PlayerPrefs::SetInt(row->Id, isNew ? 1 : 0);
        if (badge) {
            if (isNew) badge->ActivateWithParticles();
            else badge->Deactivate();
        }
        return;
    }
    if (!badge) return;
    if (engine::PlayerPrefs::GetInt(row->Id) == 1) badge->ActivateOnlyNewIcon();
    else badge->Deactivate();
}

// Lowers the mark from 1 to 0, after which SetupNewItem turns the badge off for this row. An item
// disabled before it got a row leaves the preferences alone.
void ShopBoostsTabItem::OnDisable() {
    // A new row is marked until the first time its item is hidden.
    if (row && engine::PlayerPrefs::GetInt(row->Id) == 1) engine::PlayerPrefs::SetInt(row->Id, 0);
}

// Draws one of two faces. A row with a product in IapKeeper shows a money price or the "free" text
// and hides the resource icon; a row without one shows the diamond icon and its diamond price.
void ShopBoostsTabItem::SetupBuyButton() {
    if (!row) return;
    if (engine::Button* button = BuyButton.Get()) {
        if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) {
            image->SetColor(engine::Color::White());
            if (enableBuyImage) image->SetSprite(enableBuyImage);
        }
    }
    const std::shared_ptr<IAPItem> product = IapKeeper::Instance().GetById(row->Id);
    // Kept for MakeRealPurchase, which refuses the store and ad paths when the row has no product.
    hasProduct = product != nullptr;
    if (product) {
        Write(buyButtonText, product->Price > 0 ? engine::text::Format("$ {0}", product->Price)
                                                : LocalizationKeeper::Instance().Localize(freeDes));
        if (engine::Image* icon = buyButtonImage.Get()) icon->GetGameObject().SetActive(false);
        if (engine::Text* label = buyButtonText.Get()) {
            if (auto* rect = label->GetGameObject().GetComponent<engine::RectTransform>()) {
                // With the icon hidden, the label is stretched to the left: its left anchor goes
                // to the parent's edge and its left side sits 16 units inside. The vertical values
                // are passed back unchanged.
                rect->SetAnchorMin({0, rect->AnchorMin().y});
                rect->SetOffsetMin({16, rect->OffsetMin().y});
            }
        }
        // A monthly pack already in the profile replaces the price written above with its day
        // count. Only the first pack in the list is shown.
        if (row->DebugDescription == iapMonthPurchaseDescr && PlayerDataHandler::HasInstance()) {
            const auto& packs = PlayerDataHandler::Instance().PlayerData().TimeExtendedPurchases;
            if (!packs.empty()) ChangeMounthClaimButtonView(packs.front());
        }
        return;
    }
    if (engine::Image* icon = buyButtonImage.Get()) {
        icon->GetGameObject().SetActive(true);
        icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById("diamond_ico", true));
    }
    // The price is stored as a negative change of the diamond count, so the sign is dropped for
    // display: an amount of -50 reads "50". If a row had several diamond effects the last one
    // would stay on the button; with none the text is left as it was.
    for (const std::shared_ptr<Effect>& effect : EffectsKeeper::Instance().GetAllById(row->ActivationEffectId))
        if (effect && effect->TargetId == "diamond")
            Write(buyButtonText, engine::text::Format("{0}", std::fabs(effect->TargetAmount)));
}

// The start day counts as day 1, hence the added one. A pack of 30 days that began two calendar
// days ago shows "3/30".
void ShopBoostsTabItem::ChangeMounthClaimButtonView(const Data::TimeExtendedIApPurchaseData& record) {
    const int day = WholeDays(record.StartDate, engine::Time::Current().Now()) + 1;
    Write(buyButtonText, engine::text::Format("{0}/{1}", day, record.DaysOfWork));
    if (engine::Button* button = BuyButton.Get()) {
        if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) {
            image->SetColor(disableColor);
            if (disableBuyImage) image->SetSprite(disableBuyImage);
        }
    }
}

// Runs every frame through Update, so a change in the diamond count shows on the button without
// any event. Rows of the four store kinds are available whatever the player owns, rows with an
// empty kind depend on the diamonds, and a row of any other kind is unavailable.
void ShopBoostsTabItem::CheckButtonAvailability() {
    if (!row) return;
    const std::string& kind = row->DebugDescription;
    const bool storeKind = kind == iapPurchaseDescr || kind == freePurchaseDescr || kind == iapMonthPurchaseDescr ||
                           kind == offerPurchaseDescr;
    _isButtonAvailable = storeKind || (kind.empty() && CheckDiamondPurchaseAvailability());
    if (engine::Button* button = BuyButton.Get()) {
        if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) {
            const auto& sprite = _isButtonAvailable ? enableBuyImage : disableBuyImage;
            // The comparison keeps the per-frame call from setting the same sprite again and
            // again; a missing sprite leaves the current one in place.
            if (sprite && image->GetSprite() != sprite) image->SetSprite(sprite);
        }
    }
}

// The price is signed, so it is added to the count: 30 diamonds and a price of -50 give -20 and a
// refusal, 50 diamonds give 0 and are just enough. A row for which DiamondEffect finds nothing is
// refused too.
bool ShopBoostsTabItem::CheckDiamondPurchaseAvailability() const {
    float price = 0;
    if (!row || !ShopPurchases::DiamondEffect(*row, price)) return false;
    return InventoryBridge::Instance().GetCountOf("diamond") + price >= 0;
}

// Narrower than the check above: it holds only for rows of the boost tab, so a sales row gives
// false even when it can be paid.
bool ShopBoostsTabItem::CheckBoostPurchaseByDiamondsCount() const {
    return row && row->ModificationType == ShopKinds::BoostTab && CheckDiamondPurchaseAvailability();
}

// True means that this is the monthly row and a pack is still running, and OnBuyBtnClick then
// stops. For rows of other kinds it is false, whatever packs there are.
bool ShopBoostsTabItem::IsTimeoutEnded() const {
    return row && row->DebugDescription == iapMonthPurchaseDescr && ShopPurchases::MonthlyPackRunning();
}

// Reacts to a count of exactly 3, neither lower nor higher. It only switches the tab; the click
// that led here goes on to the purchase.
void ShopBoostsTabItem::CheckAgeAdvanceTutorial() {
    if (InventoryBridge::Instance().GetCountOf("!agriculture_age") == 3 && services) services->MoveToBuildingsTab();
}

void ShopBoostsTabItem::OnBuyBtnClick() {
    if (!row) return;
    CheckAgeAdvanceTutorial();
    // A second monthly pack cannot be bought while one runs.
    if (IsTimeoutEnded()) return;
    MakeRealPurchase();
}

// The row must be set; both this method and its branches read it without a check, and
// OnBuyBtnClick has made sure of it. Boost and sales rows are applied on the spot and work
// offline. Other rows need a product, the services and a connection, and a kind that matches no
// branch does nothing.
void ShopBoostsTabItem::MakeRealPurchase() {
    const std::string& type = row->ModificationType;
    if (type == ShopKinds::BoostTab || type == ShopKinds::SalesTab) {
        ApplyProduct();
        return;
    }
    if (!hasProduct || !services) return;
    if (!services->Online()) {
        services->ShowOffline();
        return;
    }
    const std::string& kind = row->DebugDescription;
    if (kind == iapPurchaseDescr || kind == offerPurchaseDescr || kind == iapMonthPurchaseDescr) {
        // The list leaves out bought offers only while it is being filled, so an item already on
        // screen has to be checked again at the click.
        if (kind == offerPurchaseDescr && ShopPurchases::OfferBought(row->Id)) return;
        services->ShowLoading();
        // Nothing is granted here. The outcome arrives later through the signal subscribed to in
        // Construct, which calls ShowBought.
        services->BuyFromStore(row->Id);
        return;
    }
    if (kind == freePurchaseDescr) {
        services->PlayClickSound();
        // The answer may come after the shop closed: it holds the row's id and
        // only a weak handle to the item.
        engine::Handle<ShopBoostsTabItem> self(this);
        // Copied to a local so that the callback does not reach through this. The services object
        // itself has to outlive the ad, because the answer uses this plain pointer.
        IShopServices* shop = services;
        const std::string id = row->Id;
        shop->ShowRewardedAd([self, shop, id](bool watched) {
            if (!watched) return;
            // The grant comes before the top bar and the save request, so both work with the new
            // amounts; a failed grant skips them. They run even if the item is gone, and only the
            // effect needs it.
            if (!ShopPurchases::ApplyWithoutStore(id, shop->Popups())) return;
            shop->UpdateTopBar();
            shop->RequestServerSave();
            if (ShopBoostsTabItem* item = self.Get()) item->ShowEffect();
        });
    }
}

// Grants the row without the store and then shows the result. On failure only the top bar is
// refreshed: no sound, no effect and no save.
void ShopBoostsTabItem::ApplyProduct() {
    if (!row) return;
    const bool boost = row->ModificationType == ShopKinds::BoostTab || row->ModificationType == ShopKinds::SalesTab;
    if (!ShopPurchases::ApplyWithoutStore(row->Id, services ? services->Popups() : nullptr)) {
        if (services) services->UpdateTopBar();
        return;
    }
    // The monthly pack goes through ShowBought because its button must also change from a price to
    // the day count.
    if (row->Id == ShopKinds::MonthlyPackId) {
        ShowBought();
    } else {
        if (boost && services) services->PlayBoostSound();
        ShowEffect();
    }
    if (services) services->UpdateTopBar();
    // An offer can be bought once, so its item leaves the list. Destruction is deferred, which is
    // why Items() has to skip pending children.
    if (row->DebugDescription == offerPurchaseDescr) engine::Destroy(&GetGameObject());
    if (services) services->RequestServerSave();
}

// Expects the purchase to be in the profile already, since the day count is read from there. The
// row must be set; both callers check it first.
void ShopBoostsTabItem::ShowBought() {
    ShowEffect();
    if (row->Id == ShopKinds::MonthlyPackId && PlayerDataHandler::HasInstance()) {
        const auto& packs = PlayerDataHandler::Instance().PlayerData().TimeExtendedPurchases;
        if (!packs.empty()) ChangeMounthClaimButtonView(packs.front());
    }
    if (row->DebugDescription == offerPurchaseDescr) engine::Destroy(&GetGameObject());
}

// Plays the flying diamonds only for a gain. A diamond effect of -50 is a cost and is passed over,
// while a positive "diamond" or "FREE" amount starts the effect. The first match ends the search,
// so a row with several gains plays it once, with 25 whatever the amount.
void ShopBoostsTabItem::ShowEffect() {
    if (!row) return;
    for (const std::shared_ptr<Effect>& effect : EffectsKeeper::Instance().GetAllById(row->ActivationEffectId)) {
        if (!effect || (effect->TargetId != "diamond" && effect->TargetId != "FREE") || effect->TargetAmount <= 0)
            continue;
        if (engine::Button* button = BuyButton.Get())
            if (auto* from = button->GetGameObject().GetComponent<engine::RectTransform>())
                EffectHelper::CreateResourceBoughtEffect(*from, "diamond_ico", 25);
        return;
    }
}

// Registers the fields by name. The row, the services and the flags are left out because Construct
// and the setup methods fill them at run time.
void ShopBoostsTabItem::Describe(engine::reflect::TypeBuilder<ShopBoostsTabItem>& type) {
    type.Base<ModificationWindowTabItem>()
        .Field("nameLabel", &ShopBoostsTabItem::nameLabel)
        .Field("BuyButton", &ShopBoostsTabItem::BuyButton)
        .Field("buyButtonImage", &ShopBoostsTabItem::buyButtonImage)
        .Field("buyButtonText", &ShopBoostsTabItem::buyButtonText)
        .Field("newItemEffect", &ShopBoostsTabItem::newItemEffect)
        .Field("enableBuyImage", &ShopBoostsTabItem::enableBuyImage)
        .Field("disableBuyImage", &ShopBoostsTabItem::disableBuyImage)
        .Field("disableColor", &ShopBoostsTabItem::disableColor);
}

// --- the panel ------------------------------------------------------------------------------

void ShopItemsPanel::Construct(engine::di::Container& container, std::vector<IShopServices*> shopServices) {
    // Handed to Instantiate for the chest and the items. Without a container they are still
    // created, by the overload that takes none.
    _container = &container;
    services = shopServices.empty() ? nullptr : shopServices.front();
}

void ShopItemsPanel::Awake() {
    // A template already assigned to the panel wins over the default path. If the load yields
    // nothing, addModification returns null for each row and the lists stay empty.
    if (!_itemTemplate) _itemTemplate = engine::Resources::Load<engine::Template>(ItemTemplatePath);
}

// Hides the old tab, points the three current handles at the new one, fills it and only then shows
// it. An unknown id leaves the handles as they were: the current containers are emptied, no branch
// of FillBoostsList matches "unknownTab", and the same panel comes back without rows.
void ShopItemsPanel::SelectTab(int id) {
    if (engine::GameObject* shown = _selectedTab.Get()) shown->SetActive(false);
    std::string word = "unknownTab";
    switch (id) {
        case 0:
            word = ShopKinds::BoostTab;
            _selectedTab = _boostContentPanel;
            _specialContent = _boostSpecialContentPanel;
            _regularContent = _boostRegularContentPanel;
            break;
        case 1:
            word = ShopKinds::DiamondsTab;
            _selectedTab = _diamondContentPanel;
            _specialContent = _diamondSpecialContentPanel;
            _regularContent = _diamondRegularContentPanel;
            break;
        case 2:
            // FillBoostsList compares against this same literal, so the two must change together.
            word = "BoostTab_sales";
            _selectedTab = _salesContentPanel;
            _specialContent = _salesSpecialContentPanel;
            _regularContent = _salesRegularContentPanel;
            break;
        default:
            break;
    }
    // The tab's word doubles as the event name; tab 2 sends "BoostTab_sales_opened".
    if (services) services->SendProgressEvent(word + "_opened");
    FillBoostsList(word);
    if (engine::GameObject* shown = _selectedTab.Get()) shown->SetActive(true);
}

void ShopItemsPanel::CleanRoot(engine::RectTransform* container) {
    if (!container) return;
    engine::GameObject& root = container->GetGameObject();
    // Walks from the last child to the first, so the remaining indices hold even if a child leaves
    // the list as soon as it is destroyed.
    for (int i = root.ChildCount() - 1; i >= 0; --i) engine::Destroy(root.GetChild(i));
}

void ShopItemsPanel::FillBoostsList(const std::string& type) {
    CleanRoot(_specialContent.Get());
    CleanRoot(_regularContent.Get());
    if (type == ShopKinds::BoostTab) {
        // The chest is not a modification row, so it is placed directly into the special
        // container, ahead of the rows in the regular one.
        if (_goldChest && _specialContent.Get()) {
            if (_container) engine::Instantiate(*_goldChest, &_specialContent->GetGameObject(), *_container);
            else engine::Instantiate(*_goldChest, &_specialContent->GetGameObject());
        }
        for (const auto& row : ModificationsKeeper::Instance().GetByModificationType(type))
            addModification(row, _regularContent.Get());
    } else if (type == ShopKinds::DiamondsTab) {
        for (const auto& row : ModificationsKeeper::Instance().GetByModificationType(type))
            addModification(row, _regularContent.Get());
    } else if (type == "BoostTab_sales") {
        // At most one row. When no deal is running the pointer is null and the tab stays empty.
        if (std::shared_ptr<Modification> deal = DailyDealHelper::getCurrentDailyDealModification())
            addModification(deal, _regularContent.Get());
    }
}

// Returns null when the row is not to be listed or its item cannot be made; a null row or
// container is accepted.
ShopBoostsTabItem* ShopItemsPanel::addModification(const std::shared_ptr<Modification>& row,
                                                   engine::RectTransform* container) {
    if (!row || !container || !_itemTemplate) return nullptr;
    // Ids containing '!' are kept out of the shop, as are offers that were already bought.
    if (row->Id.find('!') != std::string::npos || ShopPurchases::OfferBought(row->Id)) return nullptr;
    engine::GameObject* parent = &container->GetGameObject();
    engine::GameObject* made = _container ? engine::Instantiate(*_itemTemplate, parent, *_container)
                                          : engine::Instantiate(*_itemTemplate, parent);
    if (!made) return nullptr;
    auto* item = made->GetComponent<ShopBoostsTabItem>();
    if (!item) return nullptr;
    item->SetDescription(LocalizationKeeper::Instance().Localize(row->DescriptionLocId));
    item->SetModification(row);
    // Switched on last, when the description, price and badge are in place.
    made->SetActive(true);
    return item;
}

// Special container first, then the regular one. Children without the item component are passed
// over.
std::vector<ShopBoostsTabItem*> ShopItemsPanel::Items() const {
    std::vector<ShopBoostsTabItem*> items;
    for (const auto* container : {_specialContent.Get(), _regularContent.Get()}) {
        if (!container) continue;
        engine::GameObject& root = container->GetGameObject();
        for (int i = 0; i < root.ChildCount(); ++i) {
            engine::GameObject* child = root.GetChild(i);
            // Right after a refill the old children can still hang under the root, waiting to be
            // destroyed; counting them would mix the previous list with the new one.
            if (child->IsDestroyPending()) continue;
            if (auto* item = child->GetComponent<ShopBoostsTabItem>()) items.push_back(item);
        }
    }
    return items;
}

void ShopItemsPanel::Describe(engine::reflect::TypeBuilder<ShopItemsPanel>& type) {
    type.Field("_goldChest", &ShopItemsPanel::_goldChest)
        .Field("_itemTemplate", &ShopItemsPanel::_itemTemplate)
        .Field("_boostContentPanel", &ShopItemsPanel::_boostContentPanel)
        .Field("_boostSpecialContentPanel", &ShopItemsPanel::_boostSpecialContentPanel)
        .Field("_boostRegularContentPanel", &ShopItemsPanel::_boostRegularContentPanel)
        .Field("_diamondContentPanel", &ShopItemsPanel::_diamondContentPanel)
        .Field("_diamondSpecialContentPanel", &ShopItemsPanel::_diamondSpecialContentPanel)
        .Field("_diamondRegularContentPanel", &ShopItemsPanel::_diamondRegularContentPanel)
        .Field("_salesContentPanel", &ShopItemsPanel::_salesContentPanel)
        .Field("_salesSpecialContentPanel", &ShopItemsPanel::_salesSpecialContentPanel)
        .Field("_salesRegularContentPanel", &ShopItemsPanel::_salesRegularContentPanel);
}

// --- the window -----------------------------------------------------------------------------

void ShopWindow::OnEnable() {
    TabbedWindowBase::OnEnable();
    // OnEnable can run each time the window is shown. Without this guard every reopening would add
    // one more listener to each button, and a single click would select the tab several times.
    if (tabButtonsWired) return;
    tabButtonsWired = true;
    // Only the selected tab shows its selected face.
    if (engine::GameObject* holder = _tabsHolder.Get())
        for (int i = 0; i < holder->ChildCount(); ++i)
            if (auto* tab = holder->GetChild(i)->GetComponent<ModificationWindowTab>(); tab && tab != ActiveTab())
                tab->SetSelectionState(false);
    // A child's position in the holder is its tab id, so the order of the buttons must match the
    // panel's cases: 0 boosts, 1 diamonds, 2 sales.
    if (engine::GameObject* holder = _tabsHolder.Get())
        for (int i = 0; i < holder->ChildCount(); ++i)
            if (auto* button = holder->GetChild(i)->GetComponent<engine::Button>())
                button->OnClick.AddListener([this, i] { SelectTab(i); });
}

void ShopWindow::OnTabSelected(int id) {
    TabbedWindowBase::OnTabSelected(id);
    // Without a panel the window still switches its tabs, but no list is filled.
    if (ShopItemsPanel* panel = _shopItemsPanel.Get()) panel->SelectTab(id);
}

void ShopWindow::Describe(engine::reflect::TypeBuilder<ShopWindow>& type) {
    type.Base<TabbedWindowBase>().Field("_shopItemsPanel", &ShopWindow::_shopItemsPanel);
}

// --- the daily claim ------------------------------------------------------------------------

void ClaimMonthPruchasePopup::OnCreated() {
    InfoPopup::OnCreated();
    if (engine::Button* b = claimButton.Get()) b->OnClick.AddListener([this] { OnClaimClicked(); });
}

// Fills the popup and allows Claim to pay: until set is true, closing the popup pays nothing.
void ClaimMonthPruchasePopup::Setup(const Session::MonthPackState& purchase) {
    _purchaseData = purchase;
    set = true;
    // Stand in when there is no profile or the index lies outside the list. They affect only what
    // the popup shows, because ClaimDay takes the amount and the resource from the pack's own
    // record.
    dailyAmount = 5;
    resourceId = "diamond";
    if (PlayerDataHandler::HasInstance()) {
        const auto& packs = PlayerDataHandler::Instance().PlayerData().TimeExtendedPurchases;
        if (purchase.Index < packs.size()) {
            dailyAmount = packs[purchase.Index].DailyBonusAmmount;
            resourceId = packs[purchase.Index].ResourceId;
        }
    }
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    const int days = WholeDays(purchase.StartDate, engine::Time::Current().Now());
    Write(title, texts.Localize("purchase_title_loc"));
    SetTitle(texts.Localize("purchase_title_loc"));
    // Shows the running day counted from 1, as the item's button does.
    Write(mainText, texts.Localize("purchase_title_des", {days + 1, purchase.DaysOfWork}));
    Write(claimButtomText, texts.Localize("Claim_title_loc"));
    if (ModificationEffectSetter* prize = resourcePrize.Get()) {
        Write(prize->CountLabel, std::to_string(dailyAmount));
        // A resource without a modification row gets ids built from its own: "diamond" becomes
        // "diamond_loc" for the name and "diamond_ico" for the icon.
        const std::shared_ptr<Modification> resource = ModificationsKeeper::Instance().GetById(resourceId);
        Write(prize->NameLabel, texts.Localize(resource ? resource->NameLocId : resourceId + "_loc"));
        if (engine::Image* icon = prize->ResourceIcon.Get())
            icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(resource ? resource->IconId : resourceId + "_ico",
                                                                          true));
    }
}

// Static, so a day can be paid without a popup. It finds the pack, marks today as paid and adds
// the bonus, in that order; false means that nothing was changed.
bool ClaimMonthPruchasePopup::ClaimDay(engine::DateTime startDate, int32_t daysOfWork, std::size_t hint) {
    if (!PlayerDataHandler::HasInstance()) return false;
    auto& packs = PlayerDataHandler::Instance().PlayerData().TimeExtendedPurchases;
    const engine::DateTime today = engine::Time::Current().Now();
    // The list may have lost a finished pack since the popup was set up: the
    // position is only a hint, the start date names the pack.
    auto claimable = [&](const ::Data::TimeExtendedIApPurchaseData& pack) {
        // All four must hold: same start date, same length, still running, last paid on an earlier
        // calendar day. For a pack of 30 days, 29 days after the start still pays and 30 days
        // after does not. A second call on the same day finds 0 days since LastAddDate and is
        // refused.
        return pack.StartDate.Date() == startDate.Date() && pack.DaysOfWork == daysOfWork &&
               WholeDays(pack.StartDate, today) < pack.DaysOfWork && WholeDays(pack.LastAddDate, today) >= 1;
    };
    ::Data::TimeExtendedIApPurchaseData* pack = nullptr;
    // The hinted pack goes first, which settles the choice between packs with the same start and
    // length. The loop below matters only when the hint fails, and it takes the first match.
    if (hint < packs.size() && claimable(packs[hint])) pack = &packs[hint];
    for (auto& candidate : packs)
        if (!pack && claimable(candidate)) pack = &candidate;
    if (!pack) return false;
    // Marked before the bonus is added, so anything that asks for this day again while the
    // inventory changes finds it taken.
    pack->LastAddDate = today.Date();
    InventoryBridge::Instance().AddToInventory(pack->ResourceId, static_cast<float>(pack->DailyBonusAmmount), nullptr);
    return true;
}

// Reached from the button, from OnClosed and from OnDestroy, so one popup may call it several
// times.
void ClaimMonthPruchasePopup::Claim() {
    if (!set || claimed) return;
    // Set before the outcome is known and kept when ClaimDay refuses. Each popup makes one
    // attempt, and Claimed() tells that it was made, not that something was paid.
    claimed = true;
    if (!ClaimDay(_purchaseData.StartDate, _purchaseData.DaysOfWork, _purchaseData.Index)) return;
    if (engine::RectTransform* from = claimButtomTransform.Get())
        EffectHelper::CreateResourceBoughtEffect(*from, resourceId + "_ico", static_cast<float>(dailyAmount));
}

void ClaimMonthPruchasePopup::OnClaimClicked() {
    // Claimed before closing, so the effect starts from the button while the popup is still open.
    // The Claim in OnClosed then returns at once.
    Claim();
    Close();
}

void ClaimMonthPruchasePopup::OnClosed() {
    InfoPopup::OnClosed();
    // Covers closing by any way other than the button.
    Claim();
}

void ClaimMonthPruchasePopup::OnDestroy() {
    // Taken away without a close (a scene change): the day is still paid.
    Claim();
    InfoPopup::OnDestroy();
}

void ClaimMonthPruchasePopup::Describe(engine::reflect::TypeBuilder<ClaimMonthPruchasePopup>& type) {
    type.Base<InfoPopup>()
        .Field("title", &ClaimMonthPruchasePopup::title)
        .Field("mainText", &ClaimMonthPruchasePopup::mainText)
        .Field("resourcePrize", &ClaimMonthPruchasePopup::resourcePrize)
        .Field("claimButtomTransform", &ClaimMonthPruchasePopup::claimButtomTransform)
        .Field("claimButtomText", &ClaimMonthPruchasePopup::claimButtomText)
        .Field("claimButton", &ClaimMonthPruchasePopup::claimButton);
}

REGISTER_TEMPLATE_COMPONENT(ShopBoostsTabItem);
REGISTER_TEMPLATE_COMPONENT(ShopItemsPanel);
REGISTER_TEMPLATE_COMPONENT(ShopWindow);
REGISTER_TEMPLATE_COMPONENT(ClaimMonthPruchasePopup);

void KeepShopClassesLinked() {
    // Taking the addresses is enough to make the linker pull in the code behind them. The tuple
    // itself is never read, hence the attribute.
    [[maybe_unused]] static const auto shop =
        std::make_tuple(&ShopWindow::Describe, &ShopItemsPanel::Describe, &ShopBoostsTabItem::Describe,
                        &ClaimMonthPruchasePopup::Describe, &IapKeeper::Instance);
}
