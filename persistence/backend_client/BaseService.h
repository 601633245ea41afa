#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "persistence/backend_client/HttpTransport.h"

namespace TesselClientApi::Nimbrel {

// The common part of the service clients: a base address, repointed by
// discovery, and the shared transport.
class BaseService {
public:
    BaseService(std::string url, HttpTransport& httpTransport);
    virtual ~BaseService() = default;
    BaseService(const BaseService&) = delete;
    BaseService& operator=(const BaseService&) = delete;

    // Package-internal.
    void SetBaseUrl(std::string baseUrl);
    std::string BaseUrl() const;

protected:
    // The base address joined with path; a bare path before discovery.
    std::string Address(std::string_view path) const;
    HttpTransport& Transport() const { return httpTransport_; }

private:
    mutable std::mutex urlMutex_;
    std::string url_;
    HttpTransport& httpTransport_;
};

}  // namespace TesselClientApi::Nimbrel
