/*
 * A sign-in with no outside step: the constructor sets the user, LogIn answers true before it
 * returns, and LogOut leaves the user in place.
 */
#pragma once

#include "persistence/network/AbstractSocial.h"

namespace Services::Authentication {

// Signs in as this device.
class DeviceAuth final : public AbstractSocial, public IAuthProvider {
public:
    DeviceAuth();

    Authentication::AuthSystem AuthSystem() const override { return AuthSystem::device; }
    const std::optional<SocialUser>& User() const override { return user; }
    void Initialize() override {}
    void LogIn(LogInCallback callback) override {
        if (callback) callback(true);
    }
    void LogOut() override {}
};

}  // namespace Services::Authentication
