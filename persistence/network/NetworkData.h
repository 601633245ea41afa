#pragma once

#include <string>
#include <vector>

namespace Network::Data {

// The events of one upload, each the JSON object text of one event.
struct SendEventsData {
    std::vector<std::string> Events;
};

}  // namespace Network::Data
