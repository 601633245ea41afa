#pragma once

#include "engine/core/Component.h"

namespace engine::di {
class SignalBus;
}

// The support panel's button: asks the support desk to send the log.
class AskingForProgressPanelController : public engine::Component {
public:
    void Construct(engine::di::SignalBus& signalBus) { this->signalBus = &signalBus; }
    void SendLog();

private:
    engine::di::SignalBus* signalBus = nullptr;
};
