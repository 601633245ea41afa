/*
 * Wires the game clock into a container as one eagerly built service whose stepping is triggered
 * by the start signal.
 */
#include "framework/time/InstallTimeService.h"

#include "engine/di/Container.h"
#include "framework/signals/GameSignals.h"
#include "framework/time/TimeService.h"

void InstallTimeService(engine::di::Container& container) {
    container.Bind<TimeService>().AsSingleNonLazy();
    container.BindSignal<GameSignals::StartGameSignal>().ToMethod(&TimeService::OnGameStarted);
}
