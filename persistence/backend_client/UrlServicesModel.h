/*
 * Holds the base addresses of the backend services and declares how they are read from a JSON
 * reply, so that the generic reply code can produce them like any other record.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "persistence/backend_client/ReplyReader.h"

namespace TesselClientApi::Nimbrel::Helper {

// The service-discovery document: the base address of each backend service.
struct UrlServicesModel {
    // These addresses start as empty strings, which is also what Empty() returns and what a member
    // absent from the document leaves.
    std::string LoginService;
    std::string GameService;
    std::string GameDataService;
    std::string EventService;
    std::string PaymentService;
    std::string LeaderboardService;

    static UrlServicesModel Empty() { return {}; }
};

}  // namespace TesselClientApi::Nimbrel::Helper

namespace TesselClientApi::Nimbrel {
template <>
struct ReplyReader<Helper::UrlServicesModel> {
    static std::optional<std::string> Read(std::string_view text, Helper::UrlServicesModel& value);
};
}  // namespace TesselClientApi::Nimbrel
