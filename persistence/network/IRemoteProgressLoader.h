#pragma once

namespace Network {

// Asks the backend for its copy of the profile after login (the data
// manager's download, which compares it with the local one).
class IRemoteProgressLoader {
public:
    virtual ~IRemoteProgressLoader() = default;
    virtual void GetRemoteProgressDate() = 0;
};

}  // namespace Network
