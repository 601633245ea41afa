/*
 * Hands the address and the caller's transport to BaseService; the request itself is a header
 * template.
 */
#include "persistence/backend_client/LeaderboardsService.h"

namespace TesselClientApi::Nimbrel::Leaderboards {

LeaderboardsService::LeaderboardsService(std::string url, HttpTransport& httpTransport)
    : BaseService(std::move(url), httpTransport) {}

}  // namespace TesselClientApi::Nimbrel::Leaderboards
