/*
 * Stores the addresses of its arguments in the one bundle that battles hold by reference, so those
 * arguments must stay alive as long as the bundle is used.
 */
#include "combat/CombatContext.h"

void CombatContext::Construct(engine::di::SignalBus& signalBus, HeirloomRepository& heirlooms,
                              Session::ISessionEvents& events, IBattleSounds& sounds, ICombatProfile& profile,
                              Services::ITutorial& tutorial) {
    services.SignalBus = &signalBus;
    services.Heirlooms = &heirlooms;
    services.Events = ProgressEventSender(&signalBus, &events);
    services.Sounds = &sounds;
    services.Profile = &profile;
    services.Tutorial = &tutorial;
}
