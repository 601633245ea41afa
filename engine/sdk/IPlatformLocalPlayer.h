#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine::sdk {

// The local player of a phone platform's own game centre.
class IPlatformLocalPlayer {
public:
    using AuthenticateCallback = std::function<void(bool success, const std::string& message)>;
    virtual ~IPlatformLocalPlayer() = default;
    virtual bool IsAuthenticated() const = 0;
    // Answers on the main thread.
    virtual void Authenticate(AuthenticateCallback callback) = 0;
    // Empty while nobody is signed in.
    virtual std::string PlayerId() const = 0;
    virtual std::string DisplayName() const = 0;
};

// A desktop has no game centre: sign-in works only once a player is set.
class LocalPlatformLocalPlayer final : public IPlatformLocalPlayer {
public:
    struct Player {
        std::string Id;
        std::string DisplayName;
    };
    bool IsAuthenticated() const override { return authenticated; }
    void Authenticate(AuthenticateCallback callback) override;
    std::string PlayerId() const override { return authenticated && player ? player->Id : ""; }
    std::string DisplayName() const override { return authenticated && player ? player->DisplayName : ""; }
    void SetAvailablePlayer(std::optional<Player> available) { player = std::move(available); }

private:
    std::optional<Player> player;
    bool authenticated = false;
};

}  // namespace engine::sdk
