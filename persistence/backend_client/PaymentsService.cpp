/*
 * Fetches store offers and the packs of one bundle over the shared transport. Packs are handed on
 * as read, while offers arrive in the server's form and are converted on the way, which is why
 * that call runs its own task.
 */
#include "persistence/backend_client/PaymentsService.h"

#include "persistence/backend_client/Url.h"

namespace TesselClientApi::Nimbrel::Payments {

PaymentsService::PaymentsService(std::string url, HttpTransport& httpTransport)
    : BaseService(std::move(url), httpTransport) {}

std::future<NimbrelResponse<std::vector<OfferModel>>> PaymentsService::GetOffersAsync() {
    using Result = NimbrelResponse<std::vector<OfferModel>>;
    // The task captures this, so the service has to outlive the returned future's work. Inside it
    // the request is the blocking form, since the task is already off the caller's path.
    return Transport().Run<Result>([this] {
        auto reply = Transport().GetRequest<std::vector<OfferModelInternal>>(Address("/api/offer/list"), true);
        std::vector<OfferModel> offers;
        if (reply.IsSuccessed) {
            offers.reserve(reply.Value.size());
            for (const auto& model : reply.Value) offers.push_back(Convert::ToOfferModel(model));
        }
        // Built from the reply as well as the list, so the status of a failed call still reaches
        // the caller.
        return Result(reply, std::move(offers));
    });
}

std::future<NimbrelResponse<std::vector<PackModel>>> PaymentsService::GetOfferPacksAsync(const std::string& bundleId) {
    return Transport().GetRequestAsync<std::vector<PackModel>>(
        Address("/api/offer/pack/" + Helper::Url::EscapePathSegment(bundleId) + "/list"), true);
}

}  // namespace TesselClientApi::Nimbrel::Payments
