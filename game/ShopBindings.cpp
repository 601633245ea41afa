/*
 * Gives the shop one interface to the store, the ads, the popups, the sounds and the signal bus.
 * The container supplies four long-lived services through Construct, while objects that belong to
 * a scene are looked up again at each call. When such an object is absent the call mostly does
 * nothing, so the shop can use it without knowing which scene objects exist. BindShopServices
 * makes the single shared instance available as IShopServices.
 */
#include "game/ShopBindings.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "framework/config/AppLovinSettingsRegistry.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/session/IPopupsController.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "framework/signals/ViewSignals.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "screens/casino/CasinoWindow.h"
#include "screens/leaders/LeadersWindow.h"
#include "screens/shop/ShopWindow.h"
#include "services/ads/AppLovinHandler.h"
#include "framework/config/IAPSettingsRegistry.h"
#include "services/iap/ApplyIAPPurhcaseGameRule.h"
#include "services/iap/Purchaser.h"
#include "ui/audio/AppAudioSource.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/popups/PopupsController.h"
#include "framework/helpers/ScreenshotRecorder.h"
#include "framework/session/IAges.h"
#include "ui/root/IUiSound.h"
#include "ui/topbar/TopBar.h"

namespace Game {

namespace {

class GameShopServices final : public IShopServices {
public:
    // Has to run before the other methods: Online, ShowRewardedAd and the signal senders use these
    // pointers without a null test. They are borrowed, so the four services must outlive this
    // object.
    void Construct(AppLovinHandler& handler, Services::CheckInternetConnectionService& status,
                   engine::di::SignalBus& signalBus, Session::IPopupsController& popupsController) {
        ads = &handler;
        internet = &status;
        bus = &signalBus;
        popups = &popupsController;
    }

    bool Online() const override { return internet->GetInternetStatus(); }
    // Without a purchaser in the scene no purchase can start, so the loading popup is told to go
    // away instead of waiting for a result that would not come. With one, this method fires
    // nothing and leaves the rest to BuyProduct.
    void BuyFromStore(const std::string& rowId) override {
        if (Purchaser* purchaser = Purchaser::SceneInstance()) {
            purchaser->BuyProduct(rowId);
            return;
        }
        bus->Fire(Signals::ViewSignals::RemoveLoadingPopup{});
    }
    void ShowRewardedAd(std::function<void(bool)> answer) override {
        ads->ShowRewardedAds(Config::AdvertismentType::Video_Offer, std::move(answer));
    }
    void ShowLoading() override { Show(PopupsController::Type::LoadingImagePopup); }
    void ShowOffline() override { Show(PopupsController::Type::OfflineStatePopup); }
    void SendProgressEvent(const std::string& text) override {
        bus->Fire(Signals::AnalyticsSignals::SendEventRequest(
            std::make_shared<Network::Events::GameProgressEvent>(text), false));
    }
    void RequestServerSave() override { bus->Fire(Signals::ProgressSignals::ServerSaveRequest{}); }
    void UpdateTopBar() override {
        if (TopBar* bar = TopBar::SceneInstance()) bar->UpdateView();
    }
    void MoveToBuildingsTab() override {
        if (NavigationPanel* panel = engine::FindObjectOfType<NavigationPanel>()) panel->MoveToBuildingsTab();
    }
    void PlayClickSound() override {
        if (AppAudioSource* audio = AppAudioSource::SceneInstance()) audio->PlayDefaultSound();
    }
    void PlayBoostSound() override {
        if (AppAudioSource* audio = AppAudioSource::SceneInstance()) audio->PlayBoostSound();
    }
    Session::IPopupsController* Popups() override { return popups; }

private:
    // Goes through the concrete scene controller, not the injected interface that Popups()
    // returns, because the type shown is a PopupsController::Type. If no controller is in the
    // scene the request is dropped, not queued.
    static void Show(PopupsController::Type type) {
        if (PopupsController* shown = PopupsController::SceneInstance()) shown->Show(type);
    }
    AppLovinHandler* ads = nullptr;
    Services::CheckInternetConnectionService* internet = nullptr;
    engine::di::SignalBus* bus = nullptr;
    Session::IPopupsController* popups = nullptr;
};

}  // namespace

void BindShopServices(engine::di::Container& c) {
    // The three Keep calls come before the binding and do not use the container.
    KeepShopClassesLinked();
    // The casino's window pieces are named only by its template.
    KeepCasinoClassesLinked();
    KeepLeadersClassesLinked();
    c.Bind<IShopServices>().To<GameShopServices>().AsSingle();
}

}  // namespace Game
