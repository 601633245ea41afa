/*
 * Builds the addresses of game-data queries and hands them to the shared transport, which sends
 * them on a worker and reads the reply through ReplyReader. The caller gets a future, and the
 * service keeps no state of a request. Address uses the base address current at the time of the
 * call, so a later SetBaseUrl does not affect requests already queued.
 */
#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "persistence/backend_client/BaseService.h"
#include "persistence/backend_client/GameDataModel.h"
#include "persistence/backend_client/Url.h"

namespace TesselClientApi::Nimbrel::GameData {

// Server-held game data. T is the record the caller has the reply read into
// (GameDataModel for a game-data document); it needs a ReplyReader.
// Every call is a GET that needs the bearer; query values are percent-encoded.
class GameDataService : public BaseService {
public:
    GameDataService(std::string url, HttpTransport& httpTransport);

    // The transport looks up ReplyReader for the vector type here, not for T itself, and a blank
    // 2xx body gives an empty list with success.
    template <typename T>
    std::future<NimbrelResponse<std::vector<T>>> GetGameDataListAsync() {
        return Transport().GetRequestAsync<std::vector<T>>(Address("/api/GetGameDataList"), true);
    }
    template <typename T>
    std::future<NimbrelResponse<T>> GetGameDataLastAsync() {
        return Transport().GetRequestAsync<T>(Address("/api/GetGameDataLast"), true);
    }
    // The number needs no escaping: its decimal form holds digits and perhaps a minus.
    template <typename T>
    std::future<NimbrelResponse<T>> GetGameDataByVersionAsync(std::int32_t version) {
        return Transport().GetRequestAsync<T>(Address("/api/GetGameDataByVersion?version=" + std::to_string(version)),
                                              true);
    }
    template <typename T>
    std::future<NimbrelResponse<T>> GetGameDataByHashAsync(const std::string& hash) {
        return Transport().GetRequestAsync<T>(
            Address("/api/GetGameDataByHash?hash=" + Helper::Url::EscapeDataString(hash)), true);
    }
    template <typename T>
    std::future<NimbrelResponse<T>> GetRelationClientGameDataByGDVersionAsync(std::int32_t version) {
        return Transport().GetRequestAsync<T>(
            Address("/api/GetRelationClientGameDataByGDVersion?version=" + std::to_string(version)), true);
    }
    // This route is spelled without the Get that its sibling paths begin with.
    template <typename T>
    std::future<NimbrelResponse<T>> GetGameDataChangesAsync(const std::string& appVersion) {
        return Transport().GetRequestAsync<T>(
            Address("/api/GameDataChanges?appVersion=" + Helper::Url::EscapeDataString(appVersion)), true);
    }
    std::future<NimbrelResponse<RelationClientGameDataModel>> GetGameDataByClientVersionAsync(
        const std::string& appVersion);
};

}  // namespace TesselClientApi::Nimbrel::GameData
