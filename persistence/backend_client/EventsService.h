#pragma once

#include <future>
#include <string>
#include <vector>

#include "persistence/backend_client/BaseService.h"

namespace TesselClientApi::Nimbrel::Events {

// Posts a batch of analytics events to the backend as one JSON array.
class EventsService : public BaseService {
public:
    EventsService(std::string url, HttpTransport& httpTransport);

    // Each item is the JSON object of one event, as the event model writes it;
    // they are posted in order, unchanged. A batch holding an item that is not
    // a JSON object is not sent (status 0, the message names the item).
    std::future<NimbrelResponse<>> SendEvents(std::vector<std::string> events);

    // The request body for a batch, or nothing (and error set) for a bad item.
    static std::optional<std::string> BuildBody(const std::vector<std::string>& events, std::string& error);
};

}  // namespace TesselClientApi::Nimbrel::Events
