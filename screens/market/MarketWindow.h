#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Image.h"
#include "engine/ui/Math.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/keepers/KeeperItem.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/windows/ModificationWindowBehaviour.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class Effect;
class Resource;

// What the market and its merchant need beyond the model: sounds, the info
// popup and the profile's records. The game binds it; a bare scene has none.
class IMarketServices {
public:
    virtual ~IMarketServices() = default;
    virtual void PlayCoinsSound() = 0;
    virtual void ShowInfo(const std::string& text) = 0;
    // counter: a profile field such as "HCTin".
    virtual void AddHardCurrencyCount(const std::string& counter) = 0;
    virtual void AddHCPurchaseEvent(const std::string& type, float amount, const std::string& name) = 0;
    virtual bool MerchantNewItemSaw() const = 0;
    virtual void SetMerchantNewItemSaw(bool saw) = 0;
};

// Found on an ancestor (the market window) by its cells and panels.
class IMarketServicesHolder {
public:
    virtual ~IMarketServicesHolder() = default;
    virtual IMarketServices* MarketServices() = 0;
};

// The market services of the nearest ancestor that holds them; null in a bare scene.
IMarketServices* FindMarketServices(engine::Component& from);

// One batch on sale: Count of Resource for one unit of Currency. Every batch
// has an id of its own, so a rebuilt list never reuses an old cell.
class MarketSellLot final : public KeeperItem {
public:
    std::shared_ptr<::Resource> Resource;
    std::string Currency;
    float Count = 0;

    static void Describe(engine::reflect::TypeBuilder<MarketSellLot>& type);
};

// Builds one of the market's two lists each time it is enabled: the coin
// batches ("marketsoft") or the diamond batches ("markethard").
class MarketBuyListGenerator : public engine::Component {
public:
    bool OnlyResources = true;
    bool Hardcurrency = false;

    void LoadGoodsList();
    const std::vector<std::string>& ResourcesIds() const { return _resourcesIds; }
    // The batches of the last build, in order.
    const std::vector<std::shared_ptr<MarketSellLot>>& Lots() const { return lots; }

    static void Describe(engine::reflect::TypeBuilder<MarketBuyListGenerator>& type);

protected:
    void OnEnable() override { LoadGoodsList(); }

private:
    void CreateResourceList();
    std::vector<std::string> _resourcesIds;
    std::vector<std::shared_ptr<MarketSellLot>> lots;
};

// One batch's cell: the big icon, the name, the size, and the afford look of
// one unit of its currency, following every inventory change.
class MarketCellSetter : public UIQuerryBaseObjectSetter {
public:
    static constexpr const char* ModificatorCountLocId = "ModificatorCount";

    engine::Color CanAfford{1, 1, 1, 1};
    engine::Color CannotAfford{0.55f, 0.55f, 0.55f, 1};
    engine::Handle<engine::Image> IconImage;
    engine::Handle<engine::Text> NameLabel;
    engine::Handle<engine::Text> CountLabel;

    const std::shared_ptr<MarketSellLot>& Lot() const { return _lot; }
    bool CanAffordNow() const { return canAfford; }
    void ChangeColorAndMaterial(const std::shared_ptr<Effect>& effect);
    // Full: the maximum is reached. An uncapped resource (negative maximum)
    // never is; one the player has no item of yet is full only when its row
    // gives it no room at all.
    static bool CurrResourcesAreMax(const std::string& resId);

    static void Describe(engine::reflect::TypeBuilder<MarketCellSetter>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Shows the batch: icon, name, the size by round, the afford look in currency.
    void ShowLot(const std::shared_ptr<KeeperItem>& item, bool roundToEven, const std::string& currency);
    // Spends one unit of currency and adds the batch; false when nothing was bought.
    bool Buy(const std::string& currency);

    std::shared_ptr<MarketSellLot> _lot;

private:
    void StopListening();
    uint64_t addListener = 0;
    bool listening = false;
    bool canAfford = false;
};

class MarketCellByCoinSetter final : public MarketCellSetter {
public:
    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    void OnBuyPress();
    static void Describe(engine::reflect::TypeBuilder<MarketCellByCoinSetter>& type);

protected:
    void Start() override;
};

class MarketCellByDiamondSetter final : public MarketCellSetter {
public:
    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    void OnBuyPress();
    // The profile counter a diamond batch of the resource raises; empty for none.
    static std::string HardCurrencyCounter(const std::string& resourceId);
    static void Describe(engine::reflect::TypeBuilder<MarketCellByDiamondSetter>& type);

protected:
    void Start() override;

private:
    void RecordHardCurrency(const std::string& resourceId);
};

// The market: batches for coins, batches for diamonds, and the merchant once
// "Dealing" is known.
class MarketWindow : public ModificationWindowBehaviour, public IMarketServicesHolder {
public:
    static constexpr const char* ClassName = "MarketWindow";

    engine::Handle<engine::Text> BuyForCoinLabel;
    engine::Handle<engine::Text> BuyForDiamondLabel;
    engine::Handle<engine::Text> BuyForDiamondLabel2;
    engine::Handle<engine::GameObject> MerchantRoot;
    // Bound in the template: the scroll view whose end marks the merchant seen.
    engine::Handle<engine::ScrollRect> _scrollRect;

    void Construct(engine::di::SignalBus& signalBus, std::vector<IMarketServices*> services) {
        SignalBus = &signalBus;
        if (!services.empty()) marketServices = services.front();
    }
    void SetMarketServices(IMarketServices* services) { marketServices = services; }
    IMarketServices* MarketServices() override { return marketServices; }

    std::string GetTextId() const override { return "market_info"; }
    void OnScrollValueChanged(engine::Vector2 value);

    static void Describe(engine::reflect::TypeBuilder<MarketWindow>& type);

protected:
    void Start() override;
    void OnEnable() override;

private:
    IMarketServices* marketServices = nullptr;
    bool scrollHooked = false;
};
