/*
 * Fails each login by posting false to the callback; without a callback nothing is posted.
 */
#include <utility>

#include "engine/core/Threads.h"
#include "engine/sdk/ISocialNetworkLogin.h"

namespace engine::sdk {

void LocalSocialNetworkLogin::LogIn(std::function<void(bool success)> callback) {
    if (callback) MainThread::Post([callback = std::move(callback)] { callback(false); });
}

}  // namespace engine::sdk
