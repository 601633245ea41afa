/*
 * Maps profile and clock calls to transport requests, with SaveRaw and the templated Save both
 * ending in the Save that takes a context.
 */
#include "persistence/backend_client/GameService.h"

namespace TesselClientApi::Nimbrel::Game {

GameService::GameService(std::string url, HttpTransport& httpTransport) : BaseService(std::move(url), httpTransport) {}

std::future<NimbrelResponse<>> GameService::Save(const PlayerDataContext& playerData) {
    return Transport().PostDataRequestAsync(Address("/api/Player/Save"), playerData.PlayerDataVersion,
                                            playerData.RawPlayerData, true);
}

std::future<NimbrelResponse<>> GameService::SaveRaw(std::uint32_t version, std::string rawData) {
    // The temporary context may go when Save returns, since the profile text was copied into the
    // job by then.
    return Save(PlayerDataContext{version, std::move(rawData)});
}

std::future<NimbrelResponse<PlayerDataContext>> GameService::Load() {
    // No flag is passed because the download demands the bearer by itself.
    return Transport().GetDataRequestAsync(Address("/api/Player/Load"));
}

std::future<NimbrelResponse<std::int64_t>> GameService::UtcTime() {
    return Transport().GetRequestAsync<std::int64_t>(Address("/api/Time/utcTime"), true);
}

}  // namespace TesselClientApi::Nimbrel::Game
