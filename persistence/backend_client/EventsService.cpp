/*
 * Packs event texts into one JSON array and posts it. BuildBody runs first, so one bad item stops
 * the batch before the transport is used. An empty batch goes out as [].
 */
#include "persistence/backend_client/EventsService.h"

#include "persistence/backend_client/JsonForm.h"

namespace TesselClientApi::Nimbrel::Events {

EventsService::EventsService(std::string url, HttpTransport& httpTransport)
    : BaseService(std::move(url), httpTransport) {}

std::optional<std::string> EventsService::BuildBody(const std::vector<std::string>& events, std::string& error) {
    // Upper bound with a comma per item: lengths 10 and 20 reserve 34 bytes and need 33 at most.
    std::size_t size = 2;
    for (const auto& item : events) size += item.size() + 1;
    std::string body;
    body.reserve(size);
    body.push_back('[');
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string& item = events[i];
        std::size_t first = item.find_first_not_of(" \t\r\n");
        // accept alone would also pass arrays and numbers, hence the brace test; a blank item
        // gives npos.
        if (first == std::string::npos || item[first] != '{' || !JsonForm::Json::accept(item)) {
            error = "Event " + std::to_string(i) + " is not a JSON object";
            return std::nullopt;
        }
        std::size_t last = item.find_last_not_of(" \t\r\n");
        if (i > 0) body.push_back(',');
        body.append(item, first, last - first + 1);
    }
    body.push_back(']');
    return body;
}

std::future<NimbrelResponse<>> EventsService::SendEvents(std::vector<std::string> events) {
    std::string error;
    auto body = BuildBody(events, error);
    if (!body) {
        // The returned future keeps its result after this local promise is gone.
        std::promise<NimbrelResponse<>> refused;
        refused.set_value(Responses::Failure(0, std::move(error)));
        return refused.get_future();
    }
    return Transport().PostRequestAsync(Address("/api/SendEvents"), std::move(*body), true);
}

}  // namespace TesselClientApi::Nimbrel::Events
