/*
 * Wraps a named progress event in a send request and fires it on the signal bus when both pointers
 * are set.
 */
#include "economy/analytics/ProgressEventSender.h"

#include "engine/di/SignalBus.h"
#include "framework/session/ISessionEvents.h"
#include "framework/signals/AnalyticsSignals.h"

void ProgressEventSender::Send(const std::string& eventName, bool immediate) const {
    if (!signalBus || !events) return;
    signalBus->TryFire(Signals::AnalyticsSignals::SendEventRequest(events->GameProgress(eventName), immediate));
}
