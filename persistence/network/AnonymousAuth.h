/*
 * Provides a sign-in that needs no platform or network: the user exists from construction, and
 * logging in just reports success.
 */
#pragma once

#include "persistence/network/AbstractSocial.h"

namespace Services::Authentication {

// Signs in as nobody in particular.
class AnonymousAuth final : public AbstractSocial {
public:
    AnonymousAuth();

    Authentication::AuthSystem AuthSystem() const override { return AuthSystem::anonymous; }
    void Initialize() override {}
    // The callback runs before LogIn returns, so callers must be ready for it at once.
    void LogIn(LogInCallback callback) override {
        if (callback) callback(true);
    }
    void LogOut() override {}
};

}  // namespace Services::Authentication
