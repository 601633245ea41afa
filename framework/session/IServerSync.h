#pragma once

#include <functional>
#include <string>

namespace Session {

// The server copy of the profile, as start-up asks for it.
class IServerSync {
public:
    virtual ~IServerSync() = default;

    // Signed in to the platform's game services.
    virtual bool Authorized() const = 0;
    // Downloads the server's profile; done(true) when the server returned
    // one. With apply the text is kept as the remote progress.
    virtual void GetProgressFromServer(bool apply, std::function<void(bool)> done) = 0;
    // The downloaded profile text; empty when none was found.
    virtual std::string RemoteProgressText() const = 0;
    // Downloads the server's profile again and offers the choice between
    // local and remote progress when the server's is newer.
    virtual void GetRemoteProgressDate() = 0;
};

// Until the server sync exists: never signed in, so nothing is downloaded.
class StandInServerSync : public IServerSync {
public:
    bool Authorized() const override { return false; }
    void GetProgressFromServer(bool, std::function<void(bool)> done) override {
        if (done) done(false);
    }
    std::string RemoteProgressText() const override { return {}; }
    void GetRemoteProgressDate() override {}
};

}  // namespace Session
