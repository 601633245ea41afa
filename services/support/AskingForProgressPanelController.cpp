/*
 * Turns a call into a SendLogRequest signal, or does nothing before Construct.
 */
#include "services/support/AskingForProgressPanelController.h"

#include "engine/di/SignalBus.h"
#include "framework/signals/ViewSignals.h"

void AskingForProgressPanelController::SendLog() {
    if (signalBus) signalBus->Fire(Signals::ViewSignals::SendLogRequest{});
}
