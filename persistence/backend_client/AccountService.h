#pragma once

#include <functional>
#include <future>

#include "persistence/backend_client/BaseService.h"
#include "persistence/backend_client/DeviceLoginModel.h"
#include "persistence/backend_client/UserContext.h"

namespace TesselClientApi::Nimbrel::Accounts {

using AccountStateHandler = std::function<void(const LoginToken&)>;

// Logs the device in. Both calls go without a bearer; a successful one hands
// the token to the account-state handler (which installs it) before the
// result completes.
class AccountService : public BaseService {
public:
    AccountService(std::string url, HttpTransport& httpTransport);

    std::future<NimbrelResponse<UserContext>> DeviceLoginAsync(DeviceLoginModel loginModel);
    std::future<NimbrelResponse<UserContext>> OAuthLoginAsync(OAuthLoginModel model);

    // Package-internal.
    void RegisterHandler(AccountStateHandler handler);

private:
    NimbrelResponse<UserContext> login(const std::string& path, const std::string& body, const std::string& deviceId);

    std::mutex handlerMutex_;
    AccountStateHandler accountStateHandler_;
};

}  // namespace TesselClientApi::Nimbrel::Accounts
