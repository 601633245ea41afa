#pragma once

#include <future>
#include <string>
#include <vector>

#include "persistence/backend_client/BaseService.h"
#include "persistence/backend_client/OfferModel.h"

namespace TesselClientApi::Nimbrel::Payments {

// Store offers and their packs; GETs that need the bearer.
class PaymentsService : public BaseService {
public:
    PaymentsService(std::string url, HttpTransport& httpTransport);

    // A failed call gives an empty list, with the transport's status fields.
    std::future<NimbrelResponse<std::vector<OfferModel>>> GetOffersAsync();
    // bundleId is percent-encoded as one path segment.
    std::future<NimbrelResponse<std::vector<PackModel>>> GetOfferPacksAsync(const std::string& bundleId);
};

}  // namespace TesselClientApi::Nimbrel::Payments
