#pragma once

#include <cstdint>
#include <future>
#include <string>

#include "engine/json/JsonSerializer.h"
#include "persistence/backend_client/BaseService.h"
#include "persistence/backend_client/PlayerDataContext.h"

namespace TesselClientApi::Nimbrel::Game {

// Uploads the profile (gzip of its UTF-8 text, beside a version) and downloads
// the stored copy. Both need the bearer of a completed login.
class GameService : public BaseService {
public:
    GameService(std::string url, HttpTransport& httpTransport);

    // Reads the context once, when called.
    std::future<NimbrelResponse<>> Save(const PlayerDataContext& playerData);
    std::future<NimbrelResponse<>> SaveRaw(std::uint32_t version, std::string rawData);
    // Save with the JSON text of a described profile record; one that cannot be
    // written is not sent (status 0).
    template <typename T>
    std::future<NimbrelResponse<>> Save(std::uint32_t version, const T& profile) {
        PlayerDataContext context;
        context.PlayerDataVersion = version;
        if (!engine::json::JsonSerializer::Write(profile, context.RawPlayerData)) {
            std::promise<NimbrelResponse<>> refused;
            refused.set_value(Responses::Failure(0, "The profile could not be written as JSON"));
            return refused.get_future();
        }
        return Save(context);
    }
    std::future<NimbrelResponse<PlayerDataContext>> Load();
    // The server's UTC time: the reply body read as a decimal 64-bit integer.
    std::future<NimbrelResponse<std::int64_t>> UtcTime();
};

}  // namespace TesselClientApi::Nimbrel::Game
