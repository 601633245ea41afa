/*
 * Answers sign-in calls locally: LogIn reports success before it returns, LogOut only logs, and
 * neither changes any state.
 */
#include "persistence/network/StandAloneSocialService.h"

#include "engine/core/Debug.h"
#include "framework/services/IAchievementsHandler.h"

namespace Services::Authentication {

void StandAloneSocialService::Initialize() {
    // The container and the preloading both call this; the achievements start once.
    if (initialized) return;
    // Set before the call, so an Initialize reached again from inside it returns at once.
    initialized = true;
    achievementsHandler.InitializeAchievements();
}

void StandAloneSocialService::LogIn(LogInCallback callback) {
    LogInfo("Login() -> Success!");
    if (callback) callback(true);
}

void StandAloneSocialService::LogOut() { LogInfo("Logout() -> Success!"); }

void StandAloneSocialService::LogInfo(const std::string& text) const {
    engine::Debug::Log("[StandAloneSocialService] -> " + text);
}

}  // namespace Services::Authentication
