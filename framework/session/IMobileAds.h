#pragma once

#include <string>

namespace Session {

// The mobile-ads SDK, a platform interface.
class IMobileAds {
public:
    virtual ~IMobileAds() = default;
    virtual void Initialize(const std::string& applicationId) = 0;
};

}  // namespace Session
