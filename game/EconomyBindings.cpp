/*
 * Connects the economy's singletons to the session and the signal bus. AgesSessionAdapter works
 * both ways: session calls go through it to Age, and Age's reports come back through it as
 * signals. EconomyReports sends quest, casino and respec reports to the profile or the bus. Both
 * get the bus in Construct, and until then their signals are dropped.
 */
#include "game/EconomyBindings.h"

#include <memory>
#include <tuple>

#include "economy/merchant/MerchantManager.h"
#include "economy/modifications/IModificationServices.h"
#include "economy/modifications/Modification.h"
#include "economy/quests/QuestsKeeper.h"
#include "economy/rewards/RewardsKeeper.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "persistence/profile/PlayerData.h"
#include "persistence/profile/PlayerDataHandler.h"

namespace Game {

// Age outlives this adapter or may already be gone, so it is touched only while an instance
// exists. Clearing the reports keeps Age from calling a destroyed adapter.
AgesSessionAdapter::~AgesSessionAdapter() {
    if (!Age::HasInstance()) return;
    Age& age = Age::Instance();
    age.SetReports(nullptr);
    // Unbinds only if the bound ages are still this Age; another binding is left alone.
    if (ModificationServices::Ages() == &age) ModificationServices::BindAges(nullptr);
}

// The bus is stored before Age learns of this adapter, so a report that comes straight away can
// already be sent.
void AgesSessionAdapter::Construct(engine::di::SignalBus& bus) {
    signalBus = &bus;
    Age& age = Age::Instance();
    age.SetReports(this);
    ModificationServices::BindAges(&age);
}

// Turns the age row into its id for the session: a row with the id "Bronze" passes "Bronze", a
// null row passes an empty string. Keep the returned number, as RemoveAgeChanged needs it.
uint64_t AgesSessionAdapter::AddAgeChanged(AgeChangedHandler handler) {
    return Age::Instance().AgeChanged.AddListener([handler = std::move(handler)](const Age::AgeRow& row) {
        if (handler) handler(row ? row->Id : std::string());
    });
}

void AgesSessionAdapter::RemoveAgeChanged(uint64_t id) {
    if (Age::HasInstance()) Age::Instance().AgeChanged.RemoveListener(id);
}

void AgesSessionAdapter::Init() { Age::Instance().Init(); }

std::string AgesSessionAdapter::CurrentAgeId() const {
    const Age::AgeRow& row = Age::Instance().CurrentAge();
    return row ? row->Id : std::string();
}

void AgesSessionAdapter::FireAgeUpdated() {
    if (signalBus) signalBus->TryFire(GameSignals::AgeUpdated{});
}

void AgesSessionAdapter::SendProgressEvent(const std::string& name) {
    if (!signalBus) return;
    signalBus->TryFire(Signals::AnalyticsSignals::SendEventRequest(
        std::make_shared<Network::Events::GameProgressEvent>(name), false));
}

void EconomyReports::Construct(engine::di::SignalBus& bus) { signalBus = &bus; }

// Only writes to the log: three of "Wood" give "[Quests] reward Wood x3".
void EconomyReports::FlyRewardIcons(const std::string& resourceId, int count) {
    engine::Debug::Log("[Quests] reward " + resourceId + " x" + std::to_string(count));
}

// Goes straight to the profile, so it does not depend on the bus.
void EconomyReports::SendQuestCollected(const std::string& questId) {
    PlayerDataHandler::Instance().AddQuestCollectionEvent(questId);
}

void EconomyReports::SendProgressEvent(const std::string& name) {
    if (!signalBus) return;
    signalBus->TryFire(Signals::AnalyticsSignals::SendEventRequest(
        std::make_shared<Network::Events::GameProgressEvent>(name), false));
}

void EconomyReports::FireSaveRequest() {
    if (signalBus) signalBus->TryFire(Signals::ProgressSignals::SaveRequest{});
}

// The running total takes the whole part and the event the unchanged amount: 20.0 adds 20 and
// reports 20.0.
void EconomyReports::RecordRespec(float diamonds) {
    PlayerDataHandler& handler = PlayerDataHandler::Instance();
    handler.PlayerData().HCRespec += static_cast<int32_t>(diamonds);
    handler.AddHCPurchaseEvent("HCRespec", diamonds, "");
}

void AddEconomySceneObjects(engine::Scene& scene) {
    scene.CreateGameObject("MerchantManager").AddComponent<MerchantManager>();
}

void BindEconomyServices(engine::di::Container& c) {
    c.Bind<Session::IAges>().To<AgesSessionAdapter>().AsSingle();
    // One object answers all three interfaces, so they share the bus given to it in Construct.
    c.Bind<EconomyReports>().WithInterfaces<IQuestFeedback, ICasinoReports, IRespecReports>().AsSingle();
}

void KeepEconomyKeepersLinked() {
    // Takes the addresses without calling them, so neither keeper is created here.
    [[maybe_unused]] static const auto keepers = std::make_tuple(&RewardsKeeper::Instance, &QuestsKeeper::Instance);
}

}  // namespace Game
