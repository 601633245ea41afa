/*
 * Keeps the backend pointers and the event data sources in one process-wide State, which the
 * static methods read and write. Preloading fills it through SetPlatformGameServices and
 * Initialize; the inventory and technology sources arrive through their own setters. The event
 * methods build an analytics event and pass it to Send, which fires a request on the signal bus.
 * The pointers are not owned, so their objects must outlive their use here.
 */
#include "persistence/network/ServerApi.h"

#include <memory>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/di/SignalBus.h"
#include "engine/text/DateTimeFormatter.h"
#include "framework/formula/IInventoryCounts.h"
#include "framework/signals/AnalyticsSignals.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "persistence/analytics/InstallEvent.h"
#include "persistence/analytics/QuestEvent.h"
#include "persistence/profile/ProfileRecords.h"
#include "engine/crypto/Hash.h"
#include "engine/sdk/IPlatformGameServices.h"
#include "framework/config/NetworkSettings.h"
#include "framework/sceneflow/LoginChoice.h"
#include "persistence/network/AuthHelper.h"

namespace Network {

namespace {

struct State {
    INetworkDataService* networkDataService = nullptr;
    Config::NetworkSettings* networkSettings = nullptr;
    engine::di::SignalBus* signalBus = nullptr;
    engine::sdk::IPlatformGameServices* platform = nullptr;
    MathParserTK::IInventoryCounts* counts = nullptr;
    std::function<int()> researchedTechCount;
};

State& state() {
    // Created on first use, so the setters may be called in any order, even before Initialize.
    static State current;
    return current;
}

void Send(std::shared_ptr<Events::GameEvent> event) {
    if (!state().signalBus) {
        engine::Debug::LogWarning("[ServerApi] an event came before the backend access was set up; not sent");
        return;
    }
    state().signalBus->Fire(Signals::AnalyticsSignals::SendEventRequest(std::move(event), false));
}

// Without an inventory source the count reads as 0, so a quest event can still be sent.
float CountOf(const char* id) { return state().counts ? state().counts->GetCountOf(id) : 0.0f; }

}  // namespace

void ServerApi::Initialize(INetworkDataService& networkDataService, Config::NetworkSettings& networkSettings,
                           engine::di::SignalBus& signalBus) {
    state().networkDataService = &networkDataService;
    state().networkSettings = &networkSettings;
    state().signalBus = &signalBus;
}

void ServerApi::SetPlatformGameServices(engine::sdk::IPlatformGameServices* platform) { state().platform = platform; }

bool ServerApi::Authorized() {
    const std::string loginType = SceneFlow::LoginChoice::Get();
    engine::Debug::Log("Authorized: loginType = " + loginType);
    // In offline mode the login choice alone decides: Google gives true, anything else false, and
    // the platform is not asked. Otherwise the choice is only logged and the platform's local user
    // decides.
    if (state().networkSettings && state().networkSettings->GetOfflineMode())
        return loginType == SceneFlow::LoginChoice::Google;
    if (!state().platform) return false;
    const auto user = state().platform->LocalUser();
    if (!user) return false;
    // The platform id signs the player in: only its short hash is logged.
    engine::Debug::Log("Authorized: user = " + engine::Hash::Short(user->Id));
    // A user whose id is empty counts as not signed in.
    return !user->Id.empty();
}

const std::string& ServerApi::DeviceId() { return Utils::AuthHelper::DeviceId(); }

void ServerApi::SetAnonymousState() { SceneFlow::LoginChoice::SetAnonymousState(); }

engine::ReactiveCommand<bool>& ServerApi::SendProgressToServerEvent() {
    // One command serves the whole process, so whoever fires it and whoever listens share the same
    // object.
    static engine::ReactiveCommand<bool> command;
    return command;
}

void ServerApi::SetInventoryCounts(MathParserTK::IInventoryCounts* counts) { state().counts = counts; }

void ServerApi::SetResearchedTechCount(std::function<int()> count) { state().researchedTechCount = std::move(count); }

void ServerApi::SendPurchaseKeeperEvent(const ::Data::PurchaseEventKeeper& purchase) {
    // Type "gems" and name "small" give the event "gems_small".
    Send(std::make_shared<Events::GameProgressEvent>(purchase.PurchaseType + "_" + purchase.PurchaseName));
}

void ServerApi::SendQuestCompleteEvent(const std::string& questId) {
    const int techs = state().researchedTechCount ? state().researchedTechCount() : 0;
    // Quest "q7" is sent with the label "q7_done". Time and counts are read at this moment, so
    // later inventory changes do not alter the event.
    Send(std::make_shared<Events::QuestEvent>(questId, DeviceId(), questId + "_done",
                                              engine::text::ToString(engine::Time::Current().Now(), "G"),
                                              CountOf("!library"), techs, CountOf("!Science"), CountOf("!Military"),
                                              CountOf("!Economy")));
}

void ServerApi::SendQuestCollectionEvent(const std::string& questId) {
    Send(std::make_shared<Events::GameProgressEvent>(questId + "_collect"));
}

void ServerApi::SendInstallEvent() {
    engine::Debug::Log("SendInstallEvent");
    Send(std::make_shared<Events::InstallEvent>());
}

INetworkDataService* ServerApi::NetworkDataService() { return state().networkDataService; }

void ServerApi::ResetForTests() {
    // Replacing the whole State also removes the bus, so events are dropped with a warning until
    // Initialize runs again. UseFacebookID lives outside State and needs its own reset.
    state() = State{};
    UseFacebookID = false;
}

}  // namespace Network
