/*
 * Lets the market and the docks run in tests without sound or the game's own services. Both
 * classes record the calls they get in public fields, which the tests read back or clear, and keep
 * the seen flags in memory. The transport one also builds popups, on a layer that it makes at the
 * first request and then shares between them.
 */
#pragma once

// Stand-ins for what the market and the docks ask of the game.

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "screens/market/MarketWindow.h"
#include "screens/transportation/TradePopup.h"
#include "screens/transportation/TransportationWindow.h"
#include "ui/popups/BasePopup.h"

namespace trade_test {

class FakeMarketServices final : public IMarketServices {
public:
    void PlayCoinsSound() override { ++coinSounds; }
    void ShowInfo(const std::string& text) override { infos.push_back(text); }
    void AddHardCurrencyCount(const std::string& counter) override { counters.push_back(counter); }
    // Stored as type:amount:name. The cast cuts the fraction off, so 2.9 is noted as 2.
    void AddHCPurchaseEvent(const std::string& type, float amount, const std::string& name) override {
        events.push_back(type + ":" + std::to_string(int(amount)) + ":" + name);
    }
    bool MerchantNewItemSaw() const override { return saw; }
    void SetMerchantNewItemSaw(bool value) override { saw = value; }

    int coinSounds = 0;
    std::vector<std::string> infos;
    std::vector<std::string> counters;
    std::vector<std::string> events;
    bool saw = false;
};

// Opens popups straight from their templates, as the popups controller would.
class FakeTransportServices : public ITransportServices {
public:
    void PlayClickSound() override { ++clicks; }
    void ShowInfo(const std::string& text) override { infos.push_back(text); }
    BasePopup* ShowPopup(const std::string& type) override {
        // Noted before loading, so a request counts even when no template is found and null is
        // returned.
        opened.push_back(type);
        if (!layer) {
            // Made once, with a fixed size so that the popups have an area to be laid out in.
            layer = &engine::GameObject::Create("Popups");
            layer->AddComponent<engine::RectTransform>().SetSizeDelta({1080, 1920});
        }
        auto prefab = engine::Resources::Load<engine::Template>("GUI/Popups/" + type);
        engine::GameObject* made = prefab ? engine::Instantiate(*prefab, layer) : nullptr;
        BasePopup* popup = made ? made->GetComponent<BasePopup>() : nullptr;
        // These two popups call back into the services. They get a pointer to this object, so it
        // has to outlive them.
        if (auto* trade = dynamic_cast<TradePopup*>(popup)) trade->Services = this;
        if (auto* resource = dynamic_cast<ResourceToGetPopup*>(popup)) resource->Services = this;
        return popup;
    }
    bool TradeMissionNewItem() const override { return tradeSeen; }
    void SetTradeMissionNewItem(bool value) override { tradeSeen = value; }
    bool SeaExpansionNewItem() const override { return expansionSeen; }
    void SetSeaExpansionNewItem(bool value) override { expansionSeen = value; }

    engine::GameObject* layer = nullptr;
    int clicks = 0;
    std::vector<std::string> infos;
    std::vector<std::string> opened;
    bool tradeSeen = false;
    bool expansionSeen = false;
};

}  // namespace trade_test
