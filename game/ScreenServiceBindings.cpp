/*
 * Gives the detail panels their way to the profile, the popups, the sounds and the save signal,
 * and counts opened technologies for a leaderboard. The container builds one instance of each
 * service, and the panels see only the interfaces. The scene's popup controller and audio source
 * are looked up at each call instead of being stored, and a call that finds none does nothing.
 */
#include "game/ScreenServiceBindings.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "game/TradeScreenBindings.h"
#include "framework/signals/ProgressSignals.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/profile/ProfileRecords.h"
#include "screens/ScreenClasses.h"
#include "screens/panel/IHintPanelServices.h"
#include "screens/technologies/NewTechPopup.h"
#include "services/social/LeaderboardsHandler.h"
#include "ui/audio/AppAudioSource.h"
#include "ui/popups/PopupsController.h"

namespace Game {

namespace {

class GameHintPanelServices final : public IHintPanelServices {
public:
    // The bus is kept as a pointer, so it must outlive this service; while it is null, RequestSave
    // does nothing.
    void Construct(engine::di::SignalBus& signalBus) { bus = &signalBus; }

    // One call records one unit, so buying three items takes three calls.
    void RecordPurchase(const std::string& type, const std::string& id) override {
        Data::PurchaseEventKeeper purchase;
        purchase.PurchaseType = type;
        purchase.PurchaseName = id;
        purchase.TimeStamp = PlayerDataHandler::NowText();
        purchase.Ammount = 1;
        PlayerDataHandler::Instance().AddInGamePurchaseEvent(purchase);
    }
    void ShowNewTechnology(const std::shared_ptr<Modification>& row, bool counted) override {
        if (PopupsController* popups = PopupsController::SceneInstance())
            popups->Show(PopupsController::Type::NewTechPopup, NewTechnology{row, counted});
    }
    void ShowBoostOffer(const std::shared_ptr<Modification>& row) override {
        if (PopupsController* popups = PopupsController::SceneInstance())
            popups->Show(PopupsController::Type::BoostEnablePopup, row);
    }
    void PlayPurchaseSound(const std::string& modificationType) override {
        if (AppAudioSource* audio = AppAudioSource::SceneInstance()) audio->PlayModifiicationSound(modificationType);
    }
    void PlayClickSound() override {
        if (AppAudioSource* audio = AppAudioSource::SceneInstance()) audio->PlayDefaultSound();
    }
    void RequestSave() override {
        if (bus) bus->Fire<Signals::ProgressSignals::SaveRequest>();
    }

private:
    engine::di::SignalBus* bus = nullptr;
};

// The technologies opened, on the current profile, and their leaderboard.
class ProfileTechnologyRecords final : public ITechnologyRecords {
public:
    // An empty list is accepted: the pointer stays null and reports are skipped. Of several
    // handlers the first is used.
    void Construct(std::vector<Services::SocialScore::LeaderboardsHandler*> handlers) {
        if (!handlers.empty()) leaderboards = handlers.front();
    }
    // Raises the stored total and returns the new value: a stored 4 becomes 5 and the caller gets
    // 5. Call it once per opened technology, since a repeated call counts again; reporting the
    // number is a separate call.
    int CountTechnologyOpened() override { return ++PlayerDataHandler::Instance().PlayerData().NumberOfTechnologiesOpened; }
    void ReportTechnologiesOpened(int count) override {
        if (leaderboards) leaderboards->ReportProgress(NewTechPopup::LeaderboardId, count);
    }

private:
    Services::SocialScore::LeaderboardsHandler* leaderboards = nullptr;
};

}  // namespace

void BindScreenServices(engine::di::Container& c) {
    KeepScreenClassesLinked();
    c.Bind<IHintPanelServices>().To<GameHintPanelServices>().AsSingle();
    c.Bind<ITechnologyRecords>().To<ProfileTechnologyRecords>().AsSingle();
    BindTradeScreenServices(c);
}

}  // namespace Game
