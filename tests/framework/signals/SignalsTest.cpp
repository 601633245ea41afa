/*
 * These tests pin down which signals InstallSignals puts on a SignalBus and how the bus reacts
 * when one is fired with nobody listening. Three type lists sort the signals into optional,
 * required and undeclared, and FireUnheard fires each type of a list and returns the log text it
 * caused, so the log is the evidence for both declaration and optionality. The remaining tests
 * check the form that works through a Container, the field order of payload constructors, and
 * GetStream, which passes on a signal's parameter until its subscription is disposed. Each test
 * builds its own bus or container, so no subscription carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/di/TypeName.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/ChestSignals.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/HeirloomSignals.h"
#include "framework/signals/InstallSignals.h"
#include "framework/signals/LevelSignals.h"
#include "framework/signals/LocalizationSignals.h"
#include "framework/signals/NetworkSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "framework/signals/SignalExtensions.h"
#include "framework/signals/ViewSignals.h"
#include "tests/framework/signals/CapturedLog.h"

namespace {

using namespace Signals;
using signals_test::CapturedLog;

// An empty tag type whose only content is its parameter pack. Passing SignalList<...>{} to a
// function template lets the compiler deduce the signal types from the argument.
template <typename... S>
struct SignalList {};

// The catalogue, split by whether nobody listening is normal.
using OptionalSignals =
    SignalList<GameSignals::GameQuit, GameSignals::GamePause, GameSignals::GameFocus, GameSignals::SecondPassed,
               LevelSignals::LoadingStarted, LevelSignals::LoadingCompleted, ViewSignals::UpdateHeirloomDescription,
               AnalyticsSignals::SendEventRequest, ProgressSignals::LoadPlayerData, ProgressSignals::SavePlayerData,
               ProgressSignals::ReplacePlayerData, ProgressSignals::SaveRequest, ProgressSignals::ServerSaveRequest>;

using RequiredSignals = SignalList<
    GameSignals::StartGameSignal, GameSignals::AgeUpdated, GameSignals::TimeTick, GameSignals::SkipTimeRequest,
    GameSignals::PauseTimeRequest, GameSignals::UnpauseTimeRequest, GameSignals::GameInitialized,
    LevelSignals::PreloadingRequestSignal, LevelSignals::PreloadingSignal, LevelSignals::LoadIntroRequestSignal,
    NetworkSignals::InternetConnectionChangedSignal, NetworkSignals::CloseConnectionSignal,
    NetworkSignals::ReconnectSignal, NetworkSignals::SetUserRole, NetworkSignals::AppInfoReceived,
    NetworkSignals::AuthorisationRequest, LocalizationSignals::ChangeLanguageRequest,
    LocalizationSignals::LanguageChanged, ViewSignals::SkipAuth, ViewSignals::StartAuth,
    ViewSignals::OpenHeirloomSlotHintPanel, ViewSignals::ShowHeirloomSelection, ViewSignals::RemoveLoadingPopup,
    ViewSignals::UpdateNewChestNotificationState, ViewSignals::OpenZendeskSupportRequest,
    ViewSignals::OpenNewZendeskRequest, ViewSignals::SendLogRequest, ViewSignals::ShowBuyModficationEffect,
    AnalyticsSignals::ConnectRequest, AnalyticsSignals::IapPurchaseEvent, AnalyticsSignals::ActivateApp,
    GameSignals::ReportAchievementProgress, GameSignals::ResetAchievementsProgress, GameSignals::ShowLeaderboard,
    GameSignals::ApplyIapEffect, GameSignals::PlayerProfileLoaded, ChestSignals::OpenChestRequest,
    ChestSignals::OpenChestForDiamondsRequest, HeirloomSignals::GenerateHeirloom, HeirloomSignals::SetHeirloomIntoSlot,
    HeirloomSignals::RemoveHeirloomFromSlot, HeirloomSignals::UpgradeHeirloomRequest,
    HeirloomSignals::SellHeirloomRequest, HeirloomSignals::EquipHeirloomRequest,
    HeirloomSignals::UnequipHeirloomRequest>;

// Defined by the holders but never declared on the bus.
using UndeclaredSignals =
    SignalList<NetworkSignals::LoginToBackendFailed, ProgressSignals::GameDataLoaded, ProgressSignals::ResetPlayerData,
               ProgressSignals::ResetServicesProgressRequest, ProgressSignals::ChangeLoadingStateRequest>;

// The parameter has no name because only its type matters: deduction fills S and sizeof... counts
// it.
template <typename... S>
constexpr std::size_t Count(SignalList<S...>) {
    return sizeof...(S);
}

// Fires each signal with nobody listening; returns what the log said, one entry per signal.
template <typename... S>
std::vector<std::string> FireUnheard(engine::di::SignalBus& bus, SignalList<S...>) {
    std::vector<std::string> said;
    // A lambda with an explicit template parameter, so it cannot be called with plain parentheses
    // and a type. The fold below names operator()<S> for each type, and the comma operator keeps
    // the results in list order.
    auto fire = [&]<typename One>() {
        // A new capture for every signal keeps the lines of one fire out of the next signal's
        // entry.
        CapturedLog log;
        // One{} means that each type in the lists must be constructible without arguments.
        bus.Fire(One{});
        // The entry starts with the type name and a colon and gains a space only in front of a log
        // line. A silent signal therefore yields text without a space, which is what the optional
        // check searches for.
        std::string text = engine::di::TypeName<One>() + ":";
        for (const std::string& line : log.Texts()) text += " " + line;
        said.push_back(text);
    };
    (fire.template operator()<S>(), ...);
    return said;
}

TEST(InstallSignalsTest, DeclaresTheWholeCatalogueWithTheOptionalOnesMarked) {
    // 13 optional and 45 required signals make 58. This compares the lists with a number, not with
    // the bus, so a signal added to the catalogue needs an entry in one list and a new total here.
    EXPECT_EQ(Count(OptionalSignals{}) + Count(RequiredSignals{}), 58u);
    engine::di::SignalBus bus;
    InstallSignals(bus);

    for (const std::string& said : FireUnheard(bus, OptionalSignals{})) {
        EXPECT_EQ(said.find(' '), std::string::npos) << "optional signal was not silent: " << said;
    }
    // A required signal must complain about the missing subscriber and not about a missing
    // declaration. The second check tells a declared signal from one the bus does not know.
    for (const std::string& said : FireUnheard(bus, RequiredSignals{})) {
        EXPECT_NE(said.find("has no subscriber"), std::string::npos) << said;
        EXPECT_EQ(said.find("never declared"), std::string::npos) << said;
    }
    // The opposite case: these types exist and can be fired, but the bus reports them as never
    // declared.
    for (const std::string& said : FireUnheard(bus, UndeclaredSignals{})) {
        EXPECT_NE(said.find("never declared"), std::string::npos) << said;
    }
}

TEST(InstallSignalsTest, ContainerFormBindsTheBusItDeclaredOn) {
    engine::di::Container container;
    // The container form returns the bus it declared the signals on. Comparing addresses after
    // Start shows that Resolve hands out that same object and not a second, empty bus.
    engine::di::SignalBus& installed = InstallSignals(container);
    container.Start();

    EXPECT_EQ(&container.Resolve<engine::di::SignalBus>(), &installed);
    EXPECT_TRUE(installed.IsDeclared<GameSignals::TimeTick>());

    // SecondPassed is in the optional list, so an empty log shows that the optional mark is also
    // set through the container form. The capture opens after Start and sees only this fire.
    CapturedLog log;
    installed.Fire<GameSignals::SecondPassed>();
    EXPECT_TRUE(log.Texts().empty());
}

TEST(SignalPayloadTest, ConstructorsTakeTheFieldsInOrder) {
    engine::di::SignalBus bus;
    InstallSignals(bus);
    std::vector<std::string> seen;
    bus.Subscribe<ViewSignals::OpenHeirloomSlotHintPanel>([&](const ViewSignals::OpenHeirloomSlotHintPanel& s) {
        // Turns both flags into words so that swapped constructor arguments show up: true, false
        // gives "bound locked", while the reverse order would give "free open".
        seen.push_back(s.SlotID + (s.IsBinded ? " bound" : " free") + (s.IsSlotAvailable ? " open" : " locked"));
    });
    bus.Subscribe<GameSignals::ReportAchievementProgress>([&](const GameSignals::ReportAchievementProgress& s) {
        // The cast to int makes the text exact: 100.0f becomes "100" and not "100.000000".
        seen.push_back(s.Id + " " + std::to_string(static_cast<int>(s.Progress)));
    });
    bus.Subscribe<ProgressSignals::ReplacePlayerData>(
        [&](const ProgressSignals::ReplacePlayerData& s) { seen.push_back(s.IsLocal ? "local" : "remote"); });

    bus.Fire(ViewSignals::OpenHeirloomSlotHintPanel("slot_2", true, false));
    bus.Fire(GameSignals::ReportAchievementProgress("first_house", 100.0f));
    // The handler reads only IsLocal, so a null first argument is enough here.
    bus.Fire(ProgressSignals::ReplacePlayerData(nullptr, true));
    EXPECT_EQ(seen, (std::vector<std::string>{"slot_2 bound locked", "first_house 100", "local"}));

    // The parameter classes and their aliases.
    LocalizationSignals::ChangeLanguageRequest language("de");
    // Reading through the base reference shows that generic code gets the same value from GetParam
    // as LanguageId returns.
    const ISignalClassParam<std::string>& param = language;
    EXPECT_EQ(language.LanguageId(), "de");
    EXPECT_EQ(param.GetParam(), "de");
    EXPECT_EQ(ChestSignals::OpenChestRequest().ChestID(), "");  // never set
}

TEST(SignalExtensionsTest, GetStreamCarriesEachSignalsParamUntilDisposed) {
    engine::di::SignalBus bus;
    InstallSignals(bus);
    std::vector<std::string> languages;
    // The listener receives the std::string parameter and not the signal object. It captures
    // languages by reference, so the vector is declared before the subscription.
    engine::Subscription subscription =
        SignalExtensions::GetStream<LocalizationSignals::ChangeLanguageRequest, std::string>(bus).Subscribe(
            [&](const std::string& id) { languages.push_back(id); });

    bus.Fire(LocalizationSignals::ChangeLanguageRequest("fr"));
    bus.Fire(LocalizationSignals::ChangeLanguageRequest("en"));
    subscription.Dispose();
    // Zero subscribers means that Dispose also removed the stream's own entry on the bus, rather
    // than only muting the listener.
    EXPECT_EQ(bus.SubscriberCount<LocalizationSignals::ChangeLanguageRequest>(), 0u);
    {
        // ChangeLanguageRequest is a required signal, so firing it unheard logs a line. This
        // capture takes that line.
        CapturedLog quiet;
        bus.Fire(LocalizationSignals::ChangeLanguageRequest("it"));
    }
    EXPECT_EQ(languages, (std::vector<std::string>{"fr", "en"}));
}

}  // namespace
