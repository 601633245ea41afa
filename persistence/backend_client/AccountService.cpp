/*
 * Runs the two login calls through one shared routine on the transport. That routine posts the
 * model as JSON, turns the reply into a user context and, on success, passes the new token to the
 * registered handler. The handler is the only state guarded by the mutex.
 */
#include "persistence/backend_client/AccountService.h"

#include "engine/core/Debug.h"
#include "engine/crypto/Hash.h"

namespace TesselClientApi::Nimbrel::Accounts {

AccountService::AccountService(std::string url, HttpTransport& httpTransport)
    : BaseService(std::move(url), httpTransport) {}

void AccountService::RegisterHandler(AccountStateHandler handler) {
    std::lock_guard lock(handlerMutex_);
    accountStateHandler_ = std::move(handler);
}

// The model is moved into the task, so the caller's copy need not outlive the call. The service
// itself is captured by pointer and must outlive the task.
std::future<NimbrelResponse<UserContext>> AccountService::DeviceLoginAsync(DeviceLoginModel loginModel) {
    return Transport().Run<NimbrelResponse<UserContext>>([this, model = std::move(loginModel)] {
        return login("/api/Account/DeviceLogin", ToJson(model), model.DeviceId);
    });
}

std::future<NimbrelResponse<UserContext>> AccountService::OAuthLoginAsync(OAuthLoginModel model) {
    return Transport().Run<NimbrelResponse<UserContext>>([this, model = std::move(model)] {
        return login("/api/Account/OAuthLogin", ToJson(model), model.DeviceId);
    });
}

NimbrelResponse<UserContext> AccountService::login(const std::string& path, const std::string& body,
                                                   const std::string& deviceId) {
    auto reply = Transport().PostRequest<UserLoggedModel>(Address(path), body, false);
    if (!reply.IsSuccessed) {
        engine::Debug::LogWarning("Nimbrel: login of device #" + engine::Hash::Short(deviceId) + " failed (" +
                                  std::to_string(reply.StatusCode) + ")");
        // A failed login still yields a context, with an empty token and the reply's text; the
        // handler is not called.
        UserContext context(LoginToken("", ""), reply.ResultText, std::nullopt);
        return NimbrelResponse<UserContext>(reply, std::move(context));
    }
    // Without a token there is nothing to log in with; installing an empty
    // bearer would report a login that did not happen.
    if (reply.Value.Token.empty()) {
        engine::Debug::LogWarning("Nimbrel: login reply without a token");
        return NimbrelResponse<UserContext>(
            Responses::Failure(Responses::ExceptionStatus, "The login reply holds no token"),
            UserContext(LoginToken("", ""), "", std::nullopt));
    }
    LoginToken token(reply.ResultText, reply.Value.Token);
    UserContext context(token, reply.ResultText, reply.Value.AppInfo);
    NimbrelResponse<UserContext> result(reply, std::move(context));
    // Only short hashes of the device id and the token are logged, not their values.
    engine::Debug::Log("Nimbrel: device #" + engine::Hash::Short(deviceId) + " logged in, token #" +
                       engine::Hash::Short(token.JwtToken));
    // The handler is copied under the lock and called after its release, so it may call
    // RegisterHandler without deadlock. A handler registered after the copy takes effect from the
    // next login.
    AccountStateHandler handler;
    {
        std::lock_guard lock(handlerMutex_);
        handler = accountStateHandler_;
    }
    if (handler) handler(token);
    return result;
}

}  // namespace TesselClientApi::Nimbrel::Accounts
