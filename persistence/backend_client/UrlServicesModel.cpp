/*
 * Reads the service-discovery document by walking a table that pairs each JSON member name with
 * the field it fills.
 */
#include "persistence/backend_client/UrlServicesModel.h"

#include "persistence/backend_client/JsonForm.h"

namespace TesselClientApi::Nimbrel {

std::optional<std::string> ReplyReader<Helper::UrlServicesModel>::Read(std::string_view text,
                                                                        Helper::UrlServicesModel& value) {
    return JsonForm::ReadRecord(text, "UrlServicesModel", [&](const JsonForm::Json& json) -> JsonForm::Error {
        Helper::UrlServicesModel model;
        // A new service needs a pair here as well as a field in the struct, or its address stays
        // empty. The pointers aim into the local model, so the loop fills it in place.
        for (auto [name, field] : {std::pair{"LoginService", &model.LoginService},
                                   std::pair{"GameService", &model.GameService},
                                   std::pair{"GameDataService", &model.GameDataService},
                                   std::pair{"EventService", &model.EventService},
                                   std::pair{"PaymentService", &model.PaymentService},
                                   std::pair{"LeaderboardService", &model.LeaderboardService}})
            if (auto error = JsonForm::Read(json, name, *field)) return error;
        // Reached only when all members were read; after an error the caller keeps the addresses
        // it already had.
        value = std::move(model);
        return std::nullopt;
    });
}

}  // namespace TesselClientApi::Nimbrel
