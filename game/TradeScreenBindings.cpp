/*
 * Lets the market and transportation windows reach the profile, the popups and the sounds through
 * two interfaces. Neither class keeps state of its own: the profile, popup controller and audio
 * source are looked up at each call, so a replaced profile or a new scene is picked up. Missing
 * scene objects make the sound and popup calls do nothing.
 */
#include "game/TradeScreenBindings.h"

#include "engine/di/Container.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "screens/market/MarketWindow.h"
#include "screens/transportation/TransportationWindow.h"
#include "ui/audio/AppAudioSource.h"
#include "ui/popups/InfoPopup.h"
#include "ui/popups/PopupsController.h"

namespace Game {

namespace {

class GameMarketServices final : public IMarketServices {
public:
    void PlayCoinsSound() override {
        if (AppAudioSource* audio = AppAudioSource::SceneInstance()) audio->PlayCoinsSound();
    }
    void ShowInfo(const std::string& text) override {
        PopupsController* popups = PopupsController::SceneInstance();
        if (!popups) return;
        // The cast covers two cases at once: Show returning null and Show returning some other
        // popup class. In both the text is dropped.
        if (auto* info = dynamic_cast<InfoPopup*>(popups->Show(PopupsController::Type::InfoPopup)))
            info->SetText(text);
    }
    // Adds one to the profile counter of exactly this name. "HCIron" raises HCIron by one, while
    // "hciron" or an unlisted name changes nothing and gives no error, so a new currency needs its
    // own branch here.
    void AddHardCurrencyCount(const std::string& counter) override {
        Data::PlayerData& profile = PlayerDataHandler::Instance().PlayerData();
        if (counter == "HCCopper") ++profile.HCCopper;
        else if (counter == "HCIron") ++profile.HCIron;
        else if (counter == "HCCoal") ++profile.HCCoal;
        else if (counter == "HCGold") ++profile.HCGold;
        else if (counter == "HCTin") ++profile.HCTin;
    }
    void AddHCPurchaseEvent(const std::string& type, float amount, const std::string& name) override {
        PlayerDataHandler::Instance().AddHCPurchaseEvent(type, amount, name);
    }
    bool MerchantNewItemSaw() const override { return PlayerDataHandler::Instance().PlayerData().MerchantNewItemSaw; }
    void SetMerchantNewItemSaw(bool saw) override { PlayerDataHandler::Instance().PlayerData().MerchantNewItemSaw = saw; }
};

class GameTransportServices final : public ITransportServices {
public:
    void PlayClickSound() override {
        if (AppAudioSource* audio = AppAudioSource::SceneInstance()) audio->PlayDefaultSound();
    }
    void ShowInfo(const std::string& text) override { market.ShowInfo(text); }
    // Takes the type as text, unlike the enum used by ShowInfo. The result is null when the scene
    // has no popup controller, so callers must test it before use.
    BasePopup* ShowPopup(const std::string& type) override {
        PopupsController* popups = PopupsController::SceneInstance();
        return popups ? popups->Show(type) : nullptr;
    }
    bool TradeMissionNewItem() const override { return PlayerDataHandler::Instance().PlayerData().TradeMissionNewItem; }
    void SetTradeMissionNewItem(bool value) override {
        PlayerDataHandler::Instance().PlayerData().TradeMissionNewItem = value;
    }
    bool SeaExpansionNewItem() const override { return PlayerDataHandler::Instance().PlayerData().SeaExpansionNewItem; }
    void SetSeaExpansionNewItem(bool value) override {
        PlayerDataHandler::Instance().PlayerData().SeaExpansionNewItem = value;
    }

private:
    // A private instance, separate from the one the container makes for IMarketServices. As
    // GameMarketServices has no fields, the two behave alike; adding state there would end that.
    GameMarketServices market;
};

}  // namespace

void BindTradeScreenServices(engine::di::Container& c) {
    c.Bind<IMarketServices>().To<GameMarketServices>().AsSingle();
    c.Bind<ITransportServices>().To<GameTransportServices>().AsSingle();
}

}  // namespace Game
