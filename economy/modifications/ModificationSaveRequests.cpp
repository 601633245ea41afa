/*
 * Turns the buy path's save requests into a signal on the bus.
 */
#include "economy/modifications/ModificationSaveRequests.h"

#include "engine/di/SignalBus.h"
#include "framework/signals/ProgressSignals.h"

ModificationSaveRequests::ModificationSaveRequests(engine::di::SignalBus& signalBus) : signalBus(signalBus) {
    ModificationServices::BindSaveRequests(this);
}

ModificationSaveRequests::~ModificationSaveRequests() {
    // Unbinds only if still the bound one, so a newer instance keeps its binding.
    if (ModificationServices::SaveRequests() == this) ModificationServices::BindSaveRequests(nullptr);
}

void ModificationSaveRequests::FireSaveRequest() { signalBus.Fire<Signals::ProgressSignals::SaveRequest>(); }
