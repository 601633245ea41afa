/*
 * Signs the player in through the platform's local player object and reports the outcome to the
 * caller's callback. A player who is already authenticated is answered at once; otherwise the
 * platform answers through a lambda, which on success also starts the achievements.
 */
#include "persistence/network/AppleSocialService.h"

#include <utility>

#include "engine/crypto/Hash.h"
#include "engine/sdk/IPlatformLocalPlayer.h"
#include "framework/services/IAchievementsHandler.h"

namespace Services::Authentication {

AppleSocialService::AppleSocialService(IAchievementsHandler& achievementsHandler, engine::di::SignalBus& signalBus,
                                       engine::sdk::IPlatformLocalPlayer& localPlayer)
    : achievementsHandler(achievementsHandler), signalBus(signalBus), localPlayer(localPlayer) {}

void AppleSocialService::LogIn(LogInCallback callback) {
    if (localPlayer.IsAuthenticated()) {
        // This path answers inside the call itself and does not initialise the achievements again.
        if (callback) callback(true);
        return;
    }
    // The lambda holds this and owns the callback, so the service must still exist when the
    // platform answers.
    localPlayer.Authenticate([this, callback = std::move(callback)](bool success, const std::string& message) {
        if (success) {
            // The player id signs the player in: only its short hash is logged.
            LogInfo("AppleSocialService", "Login() -> Success " + message + " " +
                                              engine::Hash::Short(localPlayer.PlayerId()) + " " +
                                              localPlayer.DisplayName());
            // Done before the callback, so the achievements have been told to initialise by the
            // time the caller hears of the success.
            achievementsHandler.InitializeAchievements();
        } else {
            LogInfo("AppleSocialService", "Login() -> Error = " + message);
        }
        if (callback) callback(success);
    });
}

void AppleSocialService::LogOut() { LogInfo("AppleSocialService", "LogOut() -> Not implemented for platform apple"); }

}  // namespace Services::Authentication
