#pragma once

#include <functional>
#include <string>

namespace Data {

// The upload half of the profile store, served by the game's network layer.
class IProfileUploadService {
public:
    virtual ~IProfileUploadService() = default;
    // Uploads a profile text; answers once, on the main thread (the callback
    // may be empty).
    virtual void SendPlayerData(const std::string& profileJson, std::function<void(bool)> callback) = 0;
};

}  // namespace Data
