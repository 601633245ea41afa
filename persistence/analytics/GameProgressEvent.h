#pragma once

#include <string>

#include "persistence/analytics/GameEvent.h"

namespace Network::Events {

// A step of play; its text, not its class, says which ("casino_win").
class GameProgressEvent : public GameEvent {
public:
    explicit GameProgressEvent(std::string eventData);

    static void Describe(engine::reflect::TypeBuilder<GameProgressEvent>& type);
};

}  // namespace Network::Events
