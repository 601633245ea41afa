#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/BaseNewIcon.h"

namespace engine {
class Sprite;
}
namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class IMarketServices;

// The wandering merchant's panel under the market: the offer, the countdown
// to the next merchant, coins against the price, take the deal, or call the
// next merchant now for a diamond. It redraws from the merchant every second.
class MarketMerchantDealManager : public engine::Component {
public:
    engine::Handle<engine::Text> NewMerchantInfoLabel;
    engine::Handle<engine::Text> DealLabel;
    engine::Handle<engine::Text> CoinLabel;
    engine::Handle<engine::Text> ResName;
    engine::Handle<engine::Image> ResIcon;
    engine::Handle<engine::Image> CoinIcon;
    engine::Handle<engine::Button> BuyButton;
    engine::Handle<engine::Button> RefreshButton;
    engine::Handle<engine::Image> BuyPanelBack;
    engine::Color canDealColor{0.86f, 0.94f, 0.78f, 1};
    engine::Color cannotDealColor{0.92f, 0.85f, 0.75f, 1};
    engine::Color dealMadeColor{0.8f, 0.8f, 0.8f, 1};
    std::shared_ptr<engine::Sprite> canDealState;
    std::shared_ptr<engine::Sprite> cannotDealState;
    engine::Handle<NewIconWithParticles> firstShowMerchantEffect;

    // Null: taken from the market window above.
    IMarketServices* Services = nullptr;

    void UpdateLabels();
    void UpdateBuyPanel(bool interactable, const std::shared_ptr<engine::Sprite>& stateSprite, engine::Color stateColor);
    void MakeDeal();
    void RefreshPressed();
    void OnRefresh();
    void StopNextDeal();

    // "New merchant arrives in mm:ss" for whole seconds left.
    static std::string CountdownText(int64_t secondsLeft);

    static void Describe(engine::reflect::TypeBuilder<MarketMerchantDealManager>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    IMarketServices* services();
    engine::Handle<engine::Image> buyButtonImage;
    uint64_t updateListener = 0;
    bool listening = false;
    float sinceRedraw = 0;
};
