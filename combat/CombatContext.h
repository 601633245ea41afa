#pragma once

#include "combat/CombatServices.h"

namespace Session {
class ISessionEvents;
}

// The one set of outside services every battle, expedition and expansion of
// the session is made with.
class CombatContext {
public:
    void Construct(engine::di::SignalBus& signalBus, HeirloomRepository& heirlooms, Session::ISessionEvents& events,
                   IBattleSounds& sounds, ICombatProfile& profile, Services::ITutorial& tutorial);

    CombatServices& Services() { return services; }

private:
    CombatServices services;
};
