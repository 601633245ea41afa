#pragma once

#include <cstdint>
#include <typeindex>
#include <typeinfo>

// The handle of one typed data subscription of EventController.
class EventHandler {
public:
    EventHandler() = default;

    // The data type subscribed to.
    std::type_index Type = typeid(void);

    std::uint64_t Id() const { return id; }
    bool operator==(const EventHandler& other) const { return id == other.id && Type == other.Type; }

private:
    friend class EventController;
    EventHandler(std::type_index type, std::uint64_t id) : Type(type), id(id) {}

    std::uint64_t id = 0;
};
