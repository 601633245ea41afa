#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/session/IServerSync.h"

namespace Network {

class INetworkDataService;
class IRemoteProgressLoader;

// Start-up's road to the server copy of the profile: signed in as ServerApi
// says, the download through the network layer. Which copy the player keeps
// is the remote-progress loader's choice; without one nothing is offered.
class ServerProgressSync final : public Session::IServerSync {
public:
    // The loader may be absent (an empty list).
    void Construct(INetworkDataService& networkDataService, std::vector<IRemoteProgressLoader*> remoteProgress);

    bool Authorized() const override;
    void GetProgressFromServer(bool apply, std::function<void(bool)> done) override;
    std::string RemoteProgressText() const override { return remoteProgressText; }
    void GetRemoteProgressDate() override;

private:
    INetworkDataService* networkDataService = nullptr;
    IRemoteProgressLoader* remoteProgress = nullptr;
    std::string remoteProgressText;
    // Answers that come after this object is gone are dropped.
    std::shared_ptr<ServerProgressSync*> self = std::make_shared<ServerProgressSync*>(this);
};

}  // namespace Network
