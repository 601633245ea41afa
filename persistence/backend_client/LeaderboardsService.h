#pragma once

#include <future>
#include <string>

#include "persistence/backend_client/BaseService.h"

namespace TesselClientApi::Nimbrel::Leaderboards {

// The backend's ranking; T is the caller's record (it needs a ReplyReader).
class LeaderboardsService : public BaseService {
public:
    LeaderboardsService(std::string url, HttpTransport& httpTransport);

    template <typename T>
    std::future<NimbrelResponse<T>> GetRanking() {
        return Transport().GetRequestAsync<T>(Address("/api/leaderboards/GetRanking"), true);
    }
};

}  // namespace TesselClientApi::Nimbrel::Leaderboards
