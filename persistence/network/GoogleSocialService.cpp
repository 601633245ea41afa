/*
 * Signs the player in through the platform's game services. Initialize configures and activates
 * the platform; LogIn then authenticates, collects the server auth code and the id token, builds
 * the user from them and starts the achievements before it answers the caller. A failed login
 * leaves the stored user and credentials as they were.
 */
#include "persistence/network/GoogleSocialService.h"

#include "engine/crypto/Hash.h"
#include "engine/sdk/IPlatformGameServices.h"
#include "framework/services/IAchievementsHandler.h"

namespace Services::Authentication {

GoogleSocialService::GoogleSocialService(IAchievementsHandler& achievementsHandler,
                                         engine::sdk::IPlatformGameServices& platform)
    : AbstractSocial(&platform), achievementsHandler(achievementsHandler), platform(platform) {}

void GoogleSocialService::Initialize() {
    // The container also calls Initialize at start; the platform is set up once.
    if (initialized) return;
    // Set before the platform calls, so a call made from within them returns at once too.
    initialized = true;
    LogInfo("GoogleSocialService", "Initialize()");
    engine::sdk::PlatformGameServicesConfig config;
    // The server auth code and the id token that LogIn reads later are both requested here.
    config.RequestServerAuthCode = true;
    config.ForceRefresh = false;
    config.RequestIdToken = true;
    platform.Initialize(config);
    // The platform's own debug log can show sign-in details: development builds only.
#ifdef BRAMBLEHOLT_DEV_TOOLS
    platform.SetDebugLogEnabled(true);
#else
    platform.SetDebugLogEnabled(false);
#endif
    platform.Activate();
    LogInfo("GoogleSocialService", "Google SetupPlatform() -> Process...");
}

void GoogleSocialService::LogIn(LogInCallback callback) {
    // The answer captures this, so the service must still exist when it comes.
    platform.Authenticate([this, callback = std::move(callback)](bool success, const std::string& message) {
        if (success) {
            const auto local = platform.LocalUser();
            // Success does not guarantee a local user: id, name and token then become empty
            // strings.
            const std::string id = local ? local->Id : "";
            const std::string name = local ? local->UserName : "";
            LogInfo("GoogleSocialService", "Google Login() -> Success");
            LogInfo("GoogleSocialService",
                    "Google Login() -> UserId = " + engine::Hash::Short(id) + "\n UserName = " + name);
            serverAuthCode = platform.GetServerAuthCode();
            // The code may not be at hand yet. The request stores it whenever it arrives, and the
            // callback below does not wait for it, so ServerAuthCode() can still be empty when the
            // caller hears of success.
            if (serverAuthCode.empty()) {
                platform.RequestServerAuthCode(false, [this](const std::string& code) { serverAuthCode = code; });
            }
            idToken = local ? local->IdToken : "";
            user = CreateUser(TokenType::idToken, idToken, name);
            achievementsHandler.InitializeAchievements();
        } else {
            LogInfo("GoogleSocialService", "Google Login() -> Error = " + message);
        }
        if (callback) callback(success);
    });
}

void GoogleSocialService::LogOut() { platform.SignOut(); }

}  // namespace Services::Authentication
