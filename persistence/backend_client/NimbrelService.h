#pragma once

#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "engine/net/CancellationToken.h"
#include "persistence/backend_client/AccountService.h"
#include "persistence/backend_client/EventsService.h"
#include "persistence/backend_client/GameDataService.h"
#include "persistence/backend_client/GameService.h"
#include "persistence/backend_client/HttpTransport.h"
#include "persistence/backend_client/LeaderboardsService.h"
#include "persistence/backend_client/LoginToken.h"
#include "persistence/backend_client/NimbrelSettings.h"
#include "persistence/backend_client/PaymentsService.h"
#include "persistence/backend_client/UrlServicesModel.h"

namespace TesselClientApi::Nimbrel {

// The one way into the backend: owns the transport, points the six service
// clients at the addresses of the discovery document and installs the login's
// token as the bearer. The clients keep their identity for the whole run.
class NimbrelService {
public:
    explicit NimbrelService(NimbrelSettings settings = {});
    ~NimbrelService();
    NimbrelService(const NimbrelService&) = delete;
    NimbrelService& operator=(const NimbrelService&) = delete;

    // Discovery from the configured address.
    std::future<NimbrelResponse<>> InitServices();
    // Discovery from url. A document naming an address that is neither https
    // nor loopback is refused as a whole; the previous one stays.
    std::future<NimbrelResponse<>> InitServices(std::string url);
    // Discovery that reuses a kept login: an expired token is refused
    // (401 "Deprecated authorization token") without sending anything.
    std::future<NimbrelResponse<>> InitServices(std::string url, LoginToken loginToken);
    void LogOut();
    // Forgets the document; requests still running finish.
    void Dispose();

    bool IsInitialized() const;
    bool IsAuthorized() const { return httpTransport_->IsAuthorized(); }

    Accounts::AccountService& AccountService() const { return *accountService_; }
    Game::GameService& GameService() const { return *gameService_; }
    Payments::PaymentsService& PaymentsService() const { return *paymentsService_; }
    GameData::GameDataService& GameDataService() const { return *gameDataService_; }
    Leaderboards::LeaderboardsService& LeaderboardsService() const { return *leaderboardsService_; }
    Events::EventsService& EventsService() const { return *eventsService_; }

    HttpTransport& Transport() const { return *httpTransport_; }
    Helper::UrlServicesModel UrlServices() const;
    const NimbrelSettings& Settings() const { return settings_; }

private:
    NimbrelResponse<> discover(const std::string& url);
    void initServices();
    void loggedIn(const LoginToken& loginToken);
    void disposeCancellationToken();

    NimbrelSettings settings_;
    mutable std::mutex mutex_;
    Helper::UrlServicesModel urlServices_;
    std::shared_ptr<engine::CancellationToken> cancellationTokenSource_;
    std::unique_ptr<HttpTransport> httpTransport_;
    std::unique_ptr<Accounts::AccountService> accountService_;
    std::unique_ptr<Game::GameService> gameService_;
    std::unique_ptr<Payments::PaymentsService> paymentsService_;
    std::unique_ptr<GameData::GameDataService> gameDataService_;
    std::unique_ptr<Leaderboards::LeaderboardsService> leaderboardsService_;
    std::unique_ptr<Events::EventsService> eventsService_;
};

}  // namespace TesselClientApi::Nimbrel
