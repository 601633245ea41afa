/*
 * Gives start-up one interface to the server copy, whether or not the remote-progress service
 * exists. With the service, downloads, text and the choice are delegated to it; without it, the
 * download goes straight to the network layer and the text is kept in a member here. Construct
 * settles which route is taken, so it has to run before the other calls.
 */
#include "persistence/progress/ServerProgressSync.h"

#include <utility>

#include "engine/core/Debug.h"
#include "persistence/network/INetworkDataService.h"
#include "persistence/network/ServerApi.h"
#include "persistence/progress/PlayerProgressService.h"
#include "persistence/progress/RemoteProgress.h"

namespace Network {

void ServerProgressSync::Construct(INetworkDataService& dataService, std::vector<::Data::RemoteProgress*> remote) {
    networkDataService = &dataService;
    // Only the first entry is used; an empty list selects the direct route.
    remoteProgress = remote.empty() ? nullptr : remote.front();
}

bool ServerProgressSync::Authorized() const { return ServerApi::Authorized(); }

void ServerProgressSync::GetProgressFromServer(bool apply, std::function<void(bool)> done) {
    if (remoteProgress) {
        remoteProgress->GetProgressFromServer(apply, std::move(done));
        return;
    }
    if (!networkDataService) {
        if (done) done(false);
        return;
    }
    std::weak_ptr<ServerProgressSync*> alive = self;
    networkDataService->GetPlayerData(
        [alive, apply, done = std::move(done)](std::shared_ptr<::Data::PlayerData>, std::optional<std::string> raw) {
            auto owner = alive.lock();
            if (!owner) return;
            // An answer with no text is a failed download; an empty text is "no copy on the server".
            const bool answered = raw.has_value();
            // An empty answer overwrites earlier text and still reports true; a missing one leaves
            // the earlier text and reports false. The parsed record is not consulted on this
            // route.
            if (answered && apply) (*owner)->remoteProgressText = *raw;
            if (done) done(answered);
        });
}

std::string ServerProgressSync::RemoteProgressText() const {
    // Reads from the same place the chosen route writes to, so a caller need not know which one
    // ran.
    return remoteProgress ? ::Data::PlayerProgressService::PlayerRemoteProgressJson() : remoteProgressText;
}

void ServerProgressSync::GetRemoteProgressDate() {
    if (remoteProgress) {
        remoteProgress->GetRemoteProgressDate();
        return;
    }
    engine::Debug::Log("[ServerProgressSync] no choice between local and remote progress in this build");
}

}  // namespace Network
