#pragma once

#include "economy/modifications/IModificationServices.h"

namespace engine::di {
class SignalBus;
}

// Save requests of the buy path as ProgressSignals::SaveRequest on the bus.
// Binds itself while it lives.
class ModificationSaveRequests final : public IModificationSaveRequests {
public:
    explicit ModificationSaveRequests(engine::di::SignalBus& signalBus);
    ~ModificationSaveRequests() override;
    ModificationSaveRequests(const ModificationSaveRequests&) = delete;
    ModificationSaveRequests& operator=(const ModificationSaveRequests&) = delete;

    void FireSaveRequest() override;

private:
    engine::di::SignalBus& signalBus;
};
