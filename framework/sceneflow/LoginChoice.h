#pragma once

#include <string>

namespace SceneFlow {

// The player's login choice, kept in the player preferences.
struct LoginChoice {
    static constexpr const char* Key = "is_login_choise";
    static constexpr const char* Guest = "guestLogin";
    static constexpr const char* Google = "googleLogin";

    static std::string Get();
    // After the login prompt was declined.
    static void SetAnonymousState();
    static void Clear();
};

}  // namespace SceneFlow
