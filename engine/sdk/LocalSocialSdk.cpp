/*
 * Becomes initialised when the posted task runs, not when Init returns, and answers each login
 * with an error.
 */
#include "engine/core/Threads.h"
#include "engine/sdk/ISocialSdk.h"

namespace engine::sdk {

void LocalSocialSdk::Init(std::function<void()> done) {
    MainThread::Post([this, done = std::move(done)] {
        initialized = true;
        if (done) done();
    });
}

void LocalSocialSdk::LogInWithReadPermissions(const std::vector<std::string>&,
                                              std::function<void(const SocialLoginResult&)> done) {
    MainThread::Post([done = std::move(done)] {
        // The fields other than Error keep their defaults; the result lives until done returns.
        SocialLoginResult result;
        result.Error = "no social network on this platform";
        if (done) done(result);
    });
}

}  // namespace engine::sdk
