#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/session/IServerSync.h"

namespace Data {
class RemoteProgress;
}

namespace Network {

class INetworkDataService;

// Start-up's road to the server copy of the profile: signed in as ServerApi
// says; the download, the remote text and the choice between local and remote
// progress are the remote-progress service's. Without that service it
// downloads through the network layer itself and offers no choice.
class ServerProgressSync final : public Session::IServerSync {
public:
    // The remote-progress service may be absent (an empty list).
    void Construct(INetworkDataService& networkDataService, std::vector<::Data::RemoteProgress*> remoteProgress);

    bool Authorized() const override;
    void GetProgressFromServer(bool apply, std::function<void(bool)> done) override;
    std::string RemoteProgressText() const override;
    void GetRemoteProgressDate() override;

private:
    INetworkDataService* networkDataService = nullptr;
    ::Data::RemoteProgress* remoteProgress = nullptr;
    std::string remoteProgressText;
    // Answers that come after this object is gone are dropped.
    std::shared_ptr<ServerProgressSync*> self = std::make_shared<ServerProgressSync*>(this);
};

}  // namespace Network
