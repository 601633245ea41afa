/*
 * Signs in exactly when a player is set; the flag changes at once, and the posted callback gets a
 * copy of it.
 */
#include <utility>

#include "engine/core/Threads.h"
#include "engine/sdk/IPlatformLocalPlayer.h"

namespace engine::sdk {

void LocalPlatformLocalPlayer::Authenticate(AuthenticateCallback callback) {
    authenticated = player.has_value();
    if (!callback) return;
    MainThread::Post([callback = std::move(callback), success = authenticated] {
        callback(success, success ? "" : "no game centre on this device");
    });
}

}  // namespace engine::sdk
