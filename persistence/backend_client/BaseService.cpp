/*
 * Joins request paths to a base address that can change at run time; Address reads it through
 * BaseUrl, which locks the non-recursive urlMutex_, so Address must not hold that lock itself.
 */
#include "persistence/backend_client/BaseService.h"

#include "persistence/backend_client/Url.h"

namespace TesselClientApi::Nimbrel {

BaseService::BaseService(std::string url, HttpTransport& httpTransport)
    : url_(std::move(url)), httpTransport_(httpTransport) {}

void BaseService::SetBaseUrl(std::string baseUrl) {
    std::lock_guard lock(urlMutex_);
    url_ = std::move(baseUrl);
}

std::string BaseService::BaseUrl() const {
    std::lock_guard lock(urlMutex_);
    return url_;
}

std::string BaseService::Address(std::string_view path) const {
    return Helper::Url::ToUri(Helper::Url::Combine(BaseUrl(), path));
}

}  // namespace TesselClientApi::Nimbrel
