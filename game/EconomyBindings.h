#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "economy/ages/Age.h"
#include "economy/casino/ICasinoReports.h"
#include "economy/leaders/Leaders.h"
#include "economy/quests/QuestList.h"
#include "framework/session/IAges.h"

namespace Bootstrap {
class BindingTable;
}
namespace engine {
class Scene;
}
namespace engine::di {
class Container;
class SignalBus;
}  // namespace engine::di

namespace Game {

// The ages as the session sees them, over the Age singleton; the age signal
// and the progress event go out on the signal bus.
class AgesSessionAdapter final : public Session::IAges, public IAgeReports {
public:
    AgesSessionAdapter() = default;
    ~AgesSessionAdapter() override;
    AgesSessionAdapter(const AgesSessionAdapter&) = delete;
    AgesSessionAdapter& operator=(const AgesSessionAdapter&) = delete;

    void Construct(engine::di::SignalBus& signalBus);

    uint64_t AddAgeChanged(AgeChangedHandler handler) override;
    void RemoveAgeChanged(uint64_t id) override;
    void Init() override;
    std::string CurrentAgeId() const override;

    void FireAgeUpdated() override;
    void SendProgressEvent(const std::string& name) override;

private:
    engine::di::SignalBus* signalBus = nullptr;
};

// What the quest, casino and leaders screens report beyond the model: the
// profile's events and records, analytics and save requests.
class EconomyReports final : public IQuestFeedback, public ICasinoReports, public IRespecReports {
public:
    void Construct(engine::di::SignalBus& signalBus);

    // IQuestFeedback: the icons and the sound belong to the quest screen.
    void FlyRewardIcons(const std::string& resourceId, int count) override;
    void SendQuestCollected(const std::string& questId) override;
    void PlayClickSound() override {}
    // ICasinoReports
    void SendProgressEvent(const std::string& name) override;
    void FireSaveRequest() override;
    // IRespecReports
    void RecordRespec(float diamonds) override;

private:
    engine::di::SignalBus* signalBus = nullptr;
};

// The merchant, on the game scene beside the clock it arms.
void AddEconomySceneObjects(engine::Scene& scene);

// The economy's services and rules: ages, loot, quests, the casino, the
// merchant and the leaders.
void BindEconomyServices(engine::di::Container& container);

// Names each economy keeper so the linker keeps its registration.
void KeepEconomyKeepersLinked();

}  // namespace Game
