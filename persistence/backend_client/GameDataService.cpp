/*
 * Holds the one query whose reply type is fixed, so it needs no template; appVersion is escaped so
 * that a character such as & cannot end the query value early.
 */
#include "persistence/backend_client/GameDataService.h"

namespace TesselClientApi::Nimbrel::GameData {

GameDataService::GameDataService(std::string url, HttpTransport& httpTransport)
    : BaseService(std::move(url), httpTransport) {}

std::future<NimbrelResponse<RelationClientGameDataModel>> GameDataService::GetGameDataByClientVersionAsync(
    const std::string& appVersion) {
    return Transport().GetRequestAsync<RelationClientGameDataModel>(
        Address("/api/GetGameDataByClientVersion?clientVersion=" + Helper::Url::EscapeDataString(appVersion)), true);
}

}  // namespace TesselClientApi::Nimbrel::GameData
