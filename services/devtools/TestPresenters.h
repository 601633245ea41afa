/*
 * Declares the test screens and the small output base that most of them share. A screen receives
 * its services through Construct, keeps plain pointers to those it does not own, and reports
 * through its own LogOutput, which ends in AppendOutput. NetworkTestPresenter stands apart: it
 * takes no service, has no output text and starts from OnEnable.
 */
#pragma once

#ifdef BRAMBLEHOLT_DEV_TOOLS

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/rx/Subscription.h"
#include "engine/sdk/IPlatformGameServices.h"
#include "framework/services/IAchievementsHandler.h"
#include "persistence/network/INetworkDataService.h"
#include "services/analytics/SdkAnalyticsHandlers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine::di {
class SignalBus;
}
namespace Services::Authentication {
class GoogleSocialService;
}

// Developer scenes that try one outside service each, away from the game's
// own screens. Tokens and credentials are never shown or logged.
namespace View::Presenters {

// Appends its lines to the screen's output text.
class TestPresenterBase : public engine::Component {
public:
    // May be left unbound; lines are then still collected and can be read through Output().
    engine::Handle<engine::Text> _output;

    const std::string& Output() const { return output; }

protected:
    void AppendOutput(const std::string& text);

private:
    // Everything appended since the screen was created; nothing here trims or clears it.
    std::string output;
};

// Shows the lines the handler publishes along with the result of its own login. Both take the same
// path through LogOutput.
class FacebookTestPresenter final : public TestPresenterBase {
public:
    engine::Handle<engine::Button> _loginButton;

    void Construct(Analytics::FacebookHandler& handler);
    void Login();
    void LogLogin(const std::string& text) { LogOutput("Login -> " + text); }
    void LogOutput(const std::string& text);

    static void Describe(engine::reflect::TypeBuilder<FacebookTestPresenter>& type);

protected:
    // The subscribed lambda captures this, so it has to be released before the component goes
    // away.
    void OnDestroy() override { logSubscription.Dispose(); }

private:
    // Not owned; null until Construct, and Login does nothing until then.
    Analytics::FacebookHandler* _handler = nullptr;
    engine::Subscription logSubscription;
};

// Owns the sign-in service it tests, so the service lives and dies with the screen.
class GoogleTestPresenter final : public TestPresenterBase {
public:
    engine::Handle<engine::Button> _loginButton;

    // Declared here and defaulted in the source file, because the owned service is an incomplete
    // type in this header.
    GoogleTestPresenter();
    ~GoogleTestPresenter() override;

    void Construct(Services::Authentication::IAchievementsHandler& achievementsHandler,
                   engine::sdk::IPlatformGameServices& platform);
    void Login();
    void LogLogin(const std::string& text) { LogOutput("Login -> " + text); }
    void LogOutput(const std::string& text);

    static void Describe(engine::reflect::TypeBuilder<GoogleTestPresenter>& type);

private:
    std::unique_ptr<Services::Authentication::GoogleSocialService> _handler;
    Services::Authentication::IAchievementsHandler* _achievementsHandler = nullptr;
};

// Kept as the scene has it: its login does nothing.
class NetworkTestPresenter final : public engine::Component {
public:
    engine::Handle<engine::Button> _loginButton;
    std::string _serverURL;
    // The tag in front of RequestCallback's log lines; being a described field, it can differ from
    // this default.
    std::string _senderName = "NetworkTestPresenter";

    void Initialize();
    void LogInThroughServerAPI() {}
    void LogIn() {}
    void RequestCallback(bool result, const std::string& message);

    static void Describe(engine::reflect::TypeBuilder<NetworkTestPresenter>& type);

protected:
    void OnEnable() override;

private:
    // Set on the first OnEnable and never reset, so disabling and re-enabling does not repeat
    // Initialize.
    bool initialized = false;
};

// Loads a test profile from the resources, then logs the device in to the backend. Its LogOutput
// writes to the screen only, without the debug log copy the two login screens make.
class PlayerDataSyncTestPresenter final : public TestPresenterBase {
public:
    static constexpr const char* TestPlayerDataResource = "TestPlayerData";

    std::string _address;
    engine::Handle<engine::Button> _getButton;
    engine::Handle<engine::Button> _reconnect;
    engine::Handle<engine::Button> _sendButton;

    void Construct(engine::di::SignalBus& signalBus, Network::INetworkDataService& networkDataService);
    // true when the test profile is missing.
    bool LoadResources();
    void BindButtons();
    void ConnectToBackend();
    void LoginCallback(bool) {}
    void LoadData() {}
    void SendData() {}
    // Null stands for a failed load; an empty string still counts as loaded.
    void OnDataLoadComplete(const std::string* playerData);
    void OnDataSendComplete(bool result);
    void LogOutput(const std::string& text) { AppendOutput(text); }

    const std::string& PlayerData() const { return _playerData; }

    static void Describe(engine::reflect::TypeBuilder<PlayerDataSyncTestPresenter>& type);

private:
    Network::INetworkDataService* _networkDataService = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    // Stays empty when the test profile is missing.
    std::string _playerData;
    // Lets BindButtons be called again to refresh the captions without adding the listeners twice.
    bool bound = false;
};

}  // namespace View::Presenters

#endif
