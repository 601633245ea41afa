/*
 * Builds the game's signal bus and declares the signal types on it. The container overload creates
 * the bus, gives it to the container and then runs the other overload, which holds the list. Each
 * line of that list picks one of two policies, depending on whether a signal may be fired with
 * nobody listening. Defining a signal struct does not declare it, so a new signal needs its own
 * line here.
 */
#include "framework/signals/InstallSignals.h"

#include <memory>
#include <utility>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/ChestSignals.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/HeirloomSignals.h"
#include "framework/signals/LevelSignals.h"
#include "framework/signals/LocalizationSignals.h"
#include "framework/signals/NetworkSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "framework/signals/ViewSignals.h"

namespace Signals {

namespace {

// Leaves the bus's default handling of an unheard signal in place.
template <typename S>
void Required(engine::di::SignalBus& bus) {
    bus.DeclareSignal<S>();
}

// Adds the mark that lets the signal be fired without a listener.
template <typename S>
void Optional(engine::di::SignalBus& bus) {
    bus.DeclareSignal<S>().OptionalSubscriber();
}

}  // namespace

void InstallSignals(engine::di::SignalBus& bus) {
    // Quit, pause and focus may pass unheard, unlike the start and age signals that follow.
    Optional<GameSignals::GameQuit>(bus);
    Optional<GameSignals::GamePause>(bus);
    Optional<GameSignals::GameFocus>(bus);
    Required<GameSignals::StartGameSignal>(bus);
    Required<GameSignals::AgeUpdated>(bus);
    Required<GameSignals::TimeTick>(bus);
    Required<GameSignals::SkipTimeRequest>(bus);
    Required<GameSignals::PauseTimeRequest>(bus);
    Required<GameSignals::UnpauseTimeRequest>(bus);
    // Optional, although the related TimeTick is required.
    Optional<GameSignals::SecondPassed>(bus);
    Required<GameSignals::GameInitialized>(bus);

    Required<LevelSignals::PreloadingRequestSignal>(bus);
    Required<LevelSignals::PreloadingSignal>(bus);
    // Loading may start and finish with nobody watching, but the preloading and intro signals
    // around these two need a listener.
    Optional<LevelSignals::LoadingStarted>(bus);
    Optional<LevelSignals::LoadingCompleted>(bus);
    Required<LevelSignals::LoadIntroRequestSignal>(bus);

    Required<NetworkSignals::InternetConnectionChangedSignal>(bus);
    Required<NetworkSignals::CloseConnectionSignal>(bus);
    Required<NetworkSignals::ReconnectSignal>(bus);
    Required<NetworkSignals::SetUserRole>(bus);
    Required<NetworkSignals::AppInfoReceived>(bus);
    Required<NetworkSignals::AuthorisationRequest>(bus);

    Required<LocalizationSignals::ChangeLanguageRequest>(bus);
    Required<LocalizationSignals::LanguageChanged>(bus);

    Required<ViewSignals::SkipAuth>(bus);
    Required<ViewSignals::StartAuth>(bus);
    Required<ViewSignals::OpenHeirloomSlotHintPanel>(bus);
    // The one view signal that may go unheard.
    Optional<ViewSignals::UpdateHeirloomDescription>(bus);
    Required<ViewSignals::ShowHeirloomSelection>(bus);
    Required<ViewSignals::RemoveLoadingPopup>(bus);
    Required<ViewSignals::UpdateNewChestNotificationState>(bus);
    Required<ViewSignals::OpenZendeskSupportRequest>(bus);
    Required<ViewSignals::OpenNewZendeskRequest>(bus);
    Required<ViewSignals::SendLogRequest>(bus);
    Required<ViewSignals::ShowBuyModficationEffect>(bus);

    Required<AnalyticsSignals::ConnectRequest>(bus);
    Required<AnalyticsSignals::IapPurchaseEvent>(bus);
    // The one analytics signal that may go unheard, so gameplay code can report events with no
    // analytics listener present.
    Optional<AnalyticsSignals::SendEventRequest>(bus);
    Required<AnalyticsSignals::ActivateApp>(bus);

    Required<GameSignals::ReportAchievementProgress>(bus);
    Required<GameSignals::ResetAchievementsProgress>(bus);
    Required<GameSignals::ShowLeaderboard>(bus);
    Required<GameSignals::ApplyIapEffect>(bus);
    Required<GameSignals::PlayerProfileLoaded>(bus);

    // All five progress signals declared here are optional, so saving and loading can be signalled
    // with no listener subscribed.
    Optional<ProgressSignals::LoadPlayerData>(bus);
    Optional<ProgressSignals::SavePlayerData>(bus);
    Optional<ProgressSignals::ReplacePlayerData>(bus);
    Optional<ProgressSignals::SaveRequest>(bus);
    Optional<ProgressSignals::ServerSaveRequest>(bus);

    // Only the concrete requests are declared, not the parameter class they derive from.
    Required<ChestSignals::OpenChestRequest>(bus);
    Required<ChestSignals::OpenChestForDiamondsRequest>(bus);

    Required<HeirloomSignals::GenerateHeirloom>(bus);
    Required<HeirloomSignals::SetHeirloomIntoSlot>(bus);
    Required<HeirloomSignals::RemoveHeirloomFromSlot>(bus);
    Required<HeirloomSignals::UpgradeHeirloomRequest>(bus);
    Required<HeirloomSignals::SellHeirloomRequest>(bus);
    Required<HeirloomSignals::EquipHeirloomRequest>(bus);
    Required<HeirloomSignals::UnequipHeirloomRequest>(bus);
}

engine::di::SignalBus& InstallSignals(engine::di::Container& container) {
    auto bus = std::make_unique<engine::di::SignalBus>();
    // Taken before the move below, which leaves the local pointer null. The bus itself stays at
    // the same address when its ownership changes hands.
    engine::di::SignalBus& installed = *bus;
    container.Bind<engine::di::SignalBus>().FromInstance(std::move(bus));
    // The argument is a SignalBus, so this picks the overload above and does not recurse.
    InstallSignals(installed);
    // The reference is valid only as long as the container keeps the bus.
    return installed;
}

}  // namespace Signals
