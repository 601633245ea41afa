/*
 * Builds the market's batches, shows them in cells and sells each for one coin or one diamond.
 * MarketBuyListGenerator turns trade rows into MarketSellLot objects and passes them to the list
 * creator on its own object; UpdateData gives a cell its lot, ShowLot draws it, and a press goes
 * through Buy. Cells also listen to the inventory while enabled, so that added goods or money
 * redraw them. Sounds and purchase records go through services found by climbing the object tree.
 * The window writes the headings, decides whether the merchant is shown and notes when the player
 * has scrolled down to it.
 */
#include "screens/market/MarketWindow.h"

#include <algorithm>
#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Technologies.h"
#include "economy/trade/TradeKeepers.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/NumberFormatter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/lists/UIQueryListCreator.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectHelper.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/localization/LocalizedText.h"

namespace {

constexpr const char* coinId = "coin";
constexpr const char* diamondId = "diamond";
const engine::Color greyText{0.5f, 0.5f, 0.5f, 1};

// Raises only plain a to z. The bytes of accented or non-Latin UTF-8 letters fall outside that
// range, so they pass through whole but keep their case.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void Write(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

IMarketServices* FindMarketServices(engine::Component& from) {
    // Starts at the object itself and then goes up. A holder that has no services yet does not end
    // the search, and null comes back once the root is passed.
    for (engine::GameObject* at = &from.GetGameObject(); at; at = at->Parent())
        for (IMarketServicesHolder* holder : at->GetComponents<IMarketServicesHolder>())
            if (IMarketServices* services = holder->MarketServices()) return services;
    return nullptr;
}

void MarketSellLot::Describe(engine::reflect::TypeBuilder<MarketSellLot>& type) {
    type.Base<KeeperItem>().Field("Currency", &MarketSellLot::Currency).Field("Count", &MarketSellLot::Count);
}

// --- the lists -----------------------------------------------------------------------

void MarketBuyListGenerator::CreateResourceList() {
    // Id names a group here, so many rows share it, and BuyId is the resource on sale. The order
    // of the rows becomes the order of the batches, and a BuyId listed twice gives two.
    _resourcesIds.clear();
    const std::string group = Hardcurrency ? "markethard" : "marketsoft";
    for (const auto& row : TradeKeeper::Instance().GetAllItems())
        if (row && row->Id == group && row->CheckRule()) _resourcesIds.push_back(row->BuyId);
}

void MarketBuyListGenerator::LoadGoodsList() {
    CreateResourceList();
    const float bonus = InventoryBridge::Instance().GetCountOf("!market_bonus");
    engine::Debug::Log("<color=green>MARKET PERCENT COUNT IS - " + engine::text::ToString(bonus) + "</color>");
    TradeKeeper& trade = TradeKeeper::Instance();
    // Each build gets ids of its own: no cell of an earlier build matches a new batch.
    static uint64_t builds = 0;
    // The counter is static, so the coin list and the diamond list draw from it together and their
    // ids can't clash either.
    ++builds;
    lots.clear();
    UIQueryResult result;
    for (std::size_t i = 0; i < _resourcesIds.size(); ++i) {
        const std::string& id = _resourcesIds[i];
        auto lot = std::make_shared<MarketSellLot>();
        // The first batch of the third build is lot3_0. A resource skipped below still uses up its
        // index, so the numbers may have gaps.
        lot->Id = "lot" + std::to_string(builds) + "_" + std::to_string(i);
        lot->Resource = ResourcesKeeper::Instance().GetById(id);
        float ratio = 0;
        if (Hardcurrency) {
            ratio = trade.GetTradeRatio(id, diamondId);
            lot->Currency = diamondId;
        } else {
            // Stops at the first row that matches, so two batches of the same resource get the
            // same ratio. If none matched, the ratio would stay 0 and the batch would be empty.
            for (const auto& row : trade.GetAllItems()) {
                if (row && row->Id == "marketsoft" && row->BuyId == id) {
                    ratio = trade.GetTradeRatio(id, row->SellId);
                    break;
                }
            }
            lot->Currency = coinId;
        }
        // ShowLot and Buy both give up on a lot without a resource, so such a batch would be a
        // dead cell.
        if (!lot->Resource) {
            engine::Debug::LogWarning("[Market] no resource row " + id + " for a batch");
            continue;
        }
        // What one coin or diamond buys: a bonus of 50 at a ratio of 0.3 gives 15. With a bonus of
        // 0 the batches still appear, but Buy refuses them.
        lot->Count = bonus * ratio;
        lots.push_back(lot);
        result.Items.push_back(lot);
    }
    // The list creator has to sit on the same object; without it the batches are built but no cell
    // is asked for.
    if (auto* list = GetGameObject().GetComponent<UIQueryListCreator>()) list->ProcessQueryResult(result);
}

void MarketBuyListGenerator::Describe(engine::reflect::TypeBuilder<MarketBuyListGenerator>& type) {
    type.Field("OnlyResources", &MarketBuyListGenerator::OnlyResources)
        .Field("Hardcurrency", &MarketBuyListGenerator::Hardcurrency);
}

// --- the cells -----------------------------------------------------------------------

bool MarketCellSetter::CurrResourcesAreMax(const std::string& resId) {
    InventoryBridge& inventory = InventoryBridge::Instance();
    if (!inventory.GetById(resId)) {
        // Never owned yet (a new kingdom's gold): its first batch gets the row's own maximum.
        const auto row = ResourcesKeeper::Instance().GetById(resId);
        // An unknown resource counts as full, so it can't be bought. A starting maximum other than
        // 0 leaves room for the first batch.
        return !row || row->MaxCountAtStart == 0;
    }
    const float max = inventory.GetMaxCountOf(resId);
    // A negative maximum means no limit. It must be caught before the comparison below, which
    // would otherwise call any stock full.
    if (max < 0) return false;
    // Full means at the maximum or over it. With 99 of 100 owned there is still room, and Buy then
    // hands over the whole batch, not just the one that is missing.
    return max <= inventory.GetCountOf(resId);
}

void MarketCellSetter::OnEnable() {
    // Guards against a second listener, whose predecessor's id would be lost and could no longer
    // be removed.
    if (listening) return;
    listening = true;
    addListener = InventoryBridge::Instance().OnAddItem().AddListener([this](const std::shared_ptr<KeeperItem>&) {
        // Answers to any item added, not just this cell's resource, because new coins or diamonds
        // change what can be afforded. Before the first UpdateData there is nothing to redraw.
        if (_currentObject) UpdateData(_currentObject);
    });
}

void MarketCellSetter::OnDisable() { StopListening(); }
void MarketCellSetter::OnDestroy() { StopListening(); }

// Reached from both OnDisable and OnDestroy; the flag turns the second call into a no-op.
void MarketCellSetter::StopListening() {
    if (!listening) return;
    listening = false;
    InventoryBridge::Instance().OnAddItem().RemoveListener(addListener);
}

void MarketCellSetter::ChangeColorAndMaterial(const std::shared_ptr<Effect>& effect) {
    // Passing false asks whether the price could be paid without taking it. Buy passes true for
    // the real payment.
    canAfford = EffectsKeeper::Instance().TryUseEffect(effect, false);
    if (engine::Image* icon = IconImage.Get()) icon->SetColor(canAfford ? CanAfford : CannotAfford);
    const engine::Color textColor = canAfford ? engine::Color::White() : greyText;
    if (engine::Text* t = NameLabel.Get()) t->SetColor(textColor);
    if (engine::Text* t = CountLabel.Get()) t->SetColor(textColor);
}

void MarketCellSetter::ShowLot(const std::shared_ptr<KeeperItem>& item, bool roundToEven, const std::string& currency) {
    // Remembered even if the item turns out not to be a lot, in which case the labels keep their
    // former text.
    _currentObject = item;
    _lot = std::dynamic_pointer_cast<MarketSellLot>(item);
    if (!_lot || !_lot->Resource) return;
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    if (engine::Image* icon = IconImage.Get())
        icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById("big_" + _lot->Resource->IconId, true));
    // The id is copied into the lambda, so the text can be made again later without touching the
    // lot, which may have been replaced by then.
    LocalizedText::Set(NameLabel.Get(), [id = _lot->Resource->NameLocId] { return Upper(LocalizationKeeper::Instance().Localize(id)); });
    // In the default rounding mode halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, while
    // the other branch cuts 2.9 to 2. This is for the label alone: Buy adds the unrounded Count.
    const float whole = roundToEven ? std::nearbyint(_lot->Count) : std::trunc(_lot->Count);
    Write(CountLabel, texts.Localize(ModificatorCountLocId, {static_cast<int32_t>(whole)}));
    ChangeColorAndMaterial(Effect::CreateSpentResource(currency, 1));
}

// Runs every refusal before the payment, because nothing here gives the coin or diamond back. True
// means that the price was paid and the goods were added, and callers hang their sound or record
// on it.
bool MarketCellSetter::Buy(const std::string& currency) {
    if (!_lot || !_lot->Resource) return false;
    const std::string& id = _lot->Resource->Id;
    if (CurrResourcesAreMax(id)) return false;
    // An empty batch would take the coin and give nothing.
    if (!(_lot->Count > 0)) return false;
    if (!EffectsKeeper::Instance().TryUseEffect(Effect::CreateSpentResource(currency, 1), true)) return false;
    // The flying icons are capped at 20 and cut to a whole number: a batch of 35.7 sends 20, one
    // of 7.9 sends 7. The stock added below doesn't depend on them.
    if (engine::Image* icon = IconImage.Get())
        if (auto* rect = engine::RectTransform::Of(icon->GetGameObject()))
            EffectHelper::CreateResourceBoughtEffect(*rect, _lot->Resource->IconId,
                                                     std::trunc(std::min(20.0f, _lot->Count)));
    InventoryBridge::Instance().AddToInventory(id, _lot->Count, nullptr);
    engine::Debug::Log("[Market] " + engine::text::ToString(_lot->Count) + " " + id + " for one " + currency);
    return true;
}

void MarketCellSetter::Describe(engine::reflect::TypeBuilder<MarketCellSetter>& type) {
    type.Base<UIQuerryBaseObjectSetter>()
        .Field("CanAfford", &MarketCellSetter::CanAfford)
        .Field("CannotAfford", &MarketCellSetter::CannotAfford)
        .Field("IconImage", &MarketCellSetter::IconImage)
        .Field("NameLabel", &MarketCellSetter::NameLabel)
        .Field("CountLabel", &MarketCellSetter::CountLabel);
}

void MarketCellByCoinSetter::Start() {
    // Takes the first button on the cell or beneath it; a cell without one only displays its
    // batch.
    if (auto* button = GetGameObject().GetComponentInChildren<engine::Button>())
        button->OnClick.AddListener([this] { OnBuyPress(); });
}

void MarketCellByCoinSetter::UpdateData(const std::shared_ptr<KeeperItem>& item) {
    _currentObject = item;
    auto lot = std::dynamic_pointer_cast<MarketSellLot>(item);
    // The coin fallback is there just to have a currency to pass: ShowLot returns before using it
    // when the item is no lot.
    ShowLot(item, true, lot ? lot->Currency : coinId);
}

void MarketCellByCoinSetter::OnBuyPress() {
    if (!_lot) return;
    if (Buy(_lot->Currency))
        if (IMarketServices* services = FindMarketServices(*this)) services->PlayCoinsSound();
    // Redrawn after a refusal as well as a sale, as the coin just spent may have been the last and
    // the colours must follow.
    UpdateData(_currentObject);
}

void MarketCellByCoinSetter::Describe(engine::reflect::TypeBuilder<MarketCellByCoinSetter>& type) {
    type.Base<MarketCellSetter>();
}

void MarketCellByDiamondSetter::Start() {
    if (auto* button = GetGameObject().GetComponentInChildren<engine::Button>())
        button->OnClick.AddListener([this] { OnBuyPress(); });
}

void MarketCellByDiamondSetter::UpdateData(const std::shared_ptr<KeeperItem>& item) {
    _currentObject = item;
    // Charges diamonds whatever Currency the lot carries, and cuts the shown count down instead of
    // rounding it.
    ShowLot(item, false, diamondId);
}

void MarketCellByDiamondSetter::OnBuyPress() {
    // A true result from Buy proves that the lot has a resource, so the next line can use it
    // untested.
    if (!_lot || !Buy(diamondId)) return;
    RecordHardCurrency(_lot->Resource->Id);
}

std::string MarketCellByDiamondSetter::HardCurrencyCounter(const std::string& resourceId) {
    if (resourceId == "copper") return "HCCopper";
    if (resourceId == "gold") return "HCGold";
    if (resourceId == "iron") return "HCIron";
    if (resourceId == "coal") return "HCCoal";
    if (resourceId == "tin") return "HCTin";
    // Empty means that the resource has no counter, and RecordHardCurrency then skips the count.
    return {};
}

void MarketCellByDiamondSetter::RecordHardCurrency(const std::string& resourceId) {
    IMarketServices* services = FindMarketServices(*this);
    if (!services) return;
    const std::string counter = HardCurrencyCounter(resourceId);
    if (!counter.empty()) services->AddHardCurrencyCount(counter);
    // Sent for resources without a counter too. The id goes in as it is, so copper is counted
    // under HCCopper but reported as HCcopper; the two spellings are not interchangeable.
    services->AddHCPurchaseEvent("HC" + resourceId, 1, "");
}

void MarketCellByDiamondSetter::Describe(engine::reflect::TypeBuilder<MarketCellByDiamondSetter>& type) {
    type.Base<MarketCellSetter>();
}

// --- the window ----------------------------------------------------------------------

void MarketWindow::Start() {
    // The flag is set once a scroll area has been found and hooked, so a repeated Start adds no
    // second listener.
    if (scrollHooked) return;
    if (engine::ScrollRect* scroll = _scrollRect.Get()) {
        scrollHooked = true;
        scroll->OnValueChanged.AddListener([this](engine::Vector2 value) { OnScrollValueChanged(value); });
    }
}

void MarketWindow::OnEnable() {
    ModificationWindowBehaviour::OnEnable();
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    LocalizedText::Set(BuyForCoinLabel.Get(), [] { return Upper(LocalizationKeeper::Instance().Localize("MarketBuyForCoins")); });
    LocalizedText::Set(BuyForDiamondLabel.Get(), [] { return Upper(LocalizationKeeper::Instance().Localize("MarketBuyForDiamonds")); });
    std::string diamondName = diamondId;
    // Without a resource row the heading falls back to the bare id, which Upper turns into
    // DIAMOND.
    if (auto row = ResourcesKeeper::Instance().GetById(diamondId)) diamondName = texts.Localize(row->NameLocId);
    Write(BuyForDiamondLabel2, Upper(diamondName));
    // Looked at on enabling, so a technology opened while the window is up brings the merchant in
    // at the next showing.
    if (engine::GameObject* merchant = MerchantRoot.Get()) merchant->SetActive(Technologies::IsOpen(Technologies::Dealing));
}

void MarketWindow::OnScrollValueChanged(engine::Vector2 value) {
    // Acts once the vertical position is down to 0 or past it, the bottom of the list in the usual
    // scroll convention.
    if (value.y > 0) return;
    engine::GameObject* merchant = MerchantRoot.Get();
    // A hidden merchant can't have been seen, so reaching the bottom then leaves the flag for
    // later.
    if (!merchant || !merchant->ActiveSelf()) return;
    IMarketServices* services = marketServices;
    // Written once and then left alone. MarketMerchantDealManager reads it when enabled or
    // disabled, so the sparkle goes out then and not during the scroll.
    if (services && !services->MerchantNewItemSaw()) services->SetMerchantNewItemSaw(true);
}

void MarketWindow::Describe(engine::reflect::TypeBuilder<MarketWindow>& type) {
    type.Base<ModificationWindowBehaviour>()
        .Field("BuyForCoinLabel", &MarketWindow::BuyForCoinLabel)
        .Field("BuyForDiamondLabel", &MarketWindow::BuyForDiamondLabel)
        .Field("BuyForDiamondLabel2", &MarketWindow::BuyForDiamondLabel2)
        .Field("MerchantRoot", &MarketWindow::MerchantRoot)
        .Field("_scrollRect", &MarketWindow::_scrollRect);
}

// MarketCellSetter has a Describe but is not registered here: it serves as the base that the two
// cell types name in theirs.
REGISTER_TEMPLATE_COMPONENT(MarketBuyListGenerator);
REGISTER_TEMPLATE_COMPONENT(MarketCellByCoinSetter);
REGISTER_TEMPLATE_COMPONENT(MarketCellByDiamondSetter);
REGISTER_TEMPLATE_COMPONENT(MarketWindow);
