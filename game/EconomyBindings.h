#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "economy/ages/Age.h"
#include "framework/session/IAges.h"

namespace Bootstrap {
class BindingTable;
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

// The economy's services and rules: ages, loot, quests, the casino, the
// merchant and the leaders.
void BindEconomyServices(engine::di::Container& container);

// Names each economy keeper so the linker keeps its registration.
void KeepEconomyKeepersLinked();

}  // namespace Game
