#pragma once

#include "framework/services/ISupportDeskAnswers.h"

#include <cstdint>
#include <functional>
#include <string>

// What the settings read and change outside the screens. The game binds them
// in its container; a popup without one leaves that part of itself idle.
namespace Settings {

// The player's switches as the profile keeps them (saved with the next profile save).
class ISettingsProfile {
public:
    virtual ~ISettingsProfile() = default;
    virtual bool AudioActive() const = 0;
    virtual void SetAudioActive(bool on) = 0;
    virtual bool PushActive() const = 0;
    virtual void SetPushActive(bool on) = 0;
};

// The backend login and the platform's game services.
class ISettingsAccount {
public:
    using Answered = std::function<void()>;
    virtual ~ISettingsAccount() = default;
    // The backend login's credential; never shown or logged as it stands.
    virtual std::string DeviceId() const = 0;
    virtual bool SignedIn() const = 0;
    // The date of the server's copy of the progress, empty when unknown.
    virtual std::string RemoteProgressSaveDate() const = 0;
    // answered runs once the services reply, whether the sign-in worked or not.
    virtual void LogIn(Answered answered) = 0;
    // Fetches the server's copy; a newer one offers the choice of progress.
    virtual void CheckRemoteProgress() = 0;
    // Opens an address in the system's browser.
    virtual void OpenAddress(const std::string& address) = 0;
};


}  // namespace Settings
