/*
 * Fetches the discovery document, checks its addresses, stores it and points the service clients
 * at them. Discovery runs as a transport job, while log-out and the getters run on the caller's
 * thread, so mutex_ guards urlServices_ and cancellationTokenSource_. A login reaches the
 * transport through a handler on the account client.
 */
#include "persistence/backend_client/NimbrelService.h"

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "persistence/backend_client/Url.h"

namespace TesselClientApi::Nimbrel {
namespace {

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

NimbrelService::NimbrelService(NimbrelSettings settings)
    : settings_(std::move(settings)),
      urlServices_(Helper::UrlServicesModel::Empty()),
      cancellationTokenSource_(std::make_shared<engine::CancellationToken>()),
      httpTransport_(std::make_unique<HttpTransport>(cancellationTokenSource_, settings_)) {
    // Creates the clients, which must exist before the handler can be registered on
    // accountService_.
    initServices();
    accountService_->RegisterHandler([this](const LoginToken& token) { loggedIn(token); });
}

NimbrelService::~NimbrelService() {
    // The workers may still be running the services' jobs: stop them first.
    httpTransport_->Dispose();
}

std::future<NimbrelResponse<>> NimbrelService::InitServices() { return InitServices(settings_.ConfigurationUrl); }

std::future<NimbrelResponse<>> NimbrelService::InitServices(std::string url) {
    // url moves into the job because the parameter is gone once this function returns.
    return httpTransport_->Run<NimbrelResponse<>>([this, url = std::move(url)] { return discover(url); });
}

std::future<NimbrelResponse<>> NimbrelService::InitServices(std::string url, LoginToken loginToken) {
    // A token expiring exactly now is refused too. The stored document is dropped, so
    // IsInitialized turns false, and the returned future is already complete.
    if (!(engine::Time::Current().Now() < loginToken.Expiration)) {
        {
            std::lock_guard lock(mutex_);
            urlServices_ = Helper::UrlServicesModel::Empty();
        }
        std::promise<NimbrelResponse<>> refused;
        refused.set_value(Responses::Failure(401, "Deprecated authorization token"));
        return refused.get_future();
    }
    return httpTransport_->Run<NimbrelResponse<>>(
        [this, url = std::move(url), token = std::move(loginToken)] {
            auto result = discover(url);
            // The bearer is set only after discovery succeeds, so a failed one leaves the
            // transport's authorization as it was.
            if (result.IsSuccessed) httpTransport_->SetAuthorization(token.JwtToken);
            return result;
        });
}

NimbrelResponse<> NimbrelService::discover(const std::string& url) {
    auto reply = httpTransport_->GetRequest<Helper::UrlServicesModel>(url, false);
    if (!reply.IsSuccessed) {
        engine::Debug::LogWarning("Nimbrel: service discovery failed (" + std::to_string(reply.StatusCode) +
                                  "): " + reply.ErrorMessage);
        return NimbrelResponse<>(false, reply.ErrorMessage, reply.StatusCode, "");
    }
    const auto& model = reply.Value;
    // The token and the profile go wherever the document points.
    for (const std::string* address : {&model.LoginService, &model.GameService, &model.GameDataService,
                                       &model.EventService, &model.PaymentService, &model.LeaderboardService}) {
        // Blank addresses pass. The check runs before anything is stored, so one bad address
        // changes nothing.
        if (!isBlank(*address) && !Helper::Url::IsAllowedServiceAddress(*address)) {
            engine::Debug::LogWarning("Nimbrel: discovery document refused: an address is not https");
            return NimbrelResponse<>(false, "Discovery document refused: \"" + *address + "\" is not an https address",
                                     Responses::NotInitialisedStatus, "");
        }
    }
    {
        // The lock must end before initServices, which takes the same non-recursive mutex and
        // would deadlock.
        std::lock_guard lock(mutex_);
        urlServices_ = model;
    }
    initServices();
    return NimbrelResponse<>(true, "", 200, "");
}

// Runs in the constructor and after each successful discovery. LogOut leaves the cancellation
// token null, so a fresh one is made here and given to the transport.
void NimbrelService::initServices() {
    Helper::UrlServicesModel model;
    {
        std::lock_guard lock(mutex_);
        if (!cancellationTokenSource_) {
            cancellationTokenSource_ = std::make_shared<engine::CancellationToken>();
            httpTransport_->SetCancellationToken(cancellationTokenSource_);
        }
        model = urlServices_;
    }
    auto point = [this](auto& client, const std::string& address) {
        using Client = typename std::remove_reference_t<decltype(client)>::element_type;
        // An existing client only gets a new address: replacing it would break references handed
        // out by the getters and lose the login handler.
        if (client)
            client->SetBaseUrl(address);
        else
            client = std::make_unique<Client>(address, *httpTransport_);
    };
    point(accountService_, model.LoginService);
    point(gameService_, model.GameService);
    point(paymentsService_, model.PaymentService);
    point(gameDataService_, model.GameDataService);
    point(leaderboardsService_, model.LeaderboardService);
    point(eventsService_, model.EventService);
}

void NimbrelService::loggedIn(const LoginToken& loginToken) { httpTransport_->SetAuthorization(loginToken.JwtToken); }

// The clients keep their last addresses, as initServices is not called. The inner block frees
// mutex_ before disposeCancellationToken locks it again.
void NimbrelService::LogOut() {
    {
        std::lock_guard lock(mutex_);
        urlServices_ = Helper::UrlServicesModel::Empty();
    }
    httpTransport_->ResetAuthorization();
    disposeCancellationToken();
}

void NimbrelService::disposeCancellationToken() {
    std::lock_guard lock(mutex_);
    // A second log-out finds no token and stops here. Otherwise Cancel comes before the reset,
    // while the token can still be reached.
    if (!cancellationTokenSource_) return;
    cancellationTokenSource_->Cancel();
    cancellationTokenSource_.reset();
    httpTransport_->SetCancellationToken(nullptr);
}

// Unlike LogOut, keeps the authorization and cancels nothing.
void NimbrelService::Dispose() {
    std::lock_guard lock(mutex_);
    urlServices_ = Helper::UrlServicesModel::Empty();
}

// Looks at the login address alone, so a document with a blank one leaves this false even after
// successful discovery.
bool NimbrelService::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return !isBlank(urlServices_.LoginService);
}

// Returns a copy, since the lock ends with the call and a later discovery may replace the model.
Helper::UrlServicesModel NimbrelService::UrlServices() const {
    std::lock_guard lock(mutex_);
    return urlServices_;
}

}  // namespace TesselClientApi::Nimbrel
