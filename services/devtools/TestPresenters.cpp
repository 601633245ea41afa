/*
 * Drives four test screens whose buttons, where they do anything, start a login, and whose results
 * come back as text. The Construct methods hand in the services and hook up the buttons; the
 * network screen instead sets itself up when first enabled. Login callbacks may arrive after a
 * screen is gone, so they carry a handle to the component and check it before touching the screen.
 * Three of the presenters share the output buffer in TestPresenterBase, while the network one
 * writes to the debug log alone.
 */
#include "services/devtools/TestPresenters.h"

#ifdef BRAMBLEHOLT_DEV_TOOLS

#include <fmt/format.h>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "persistence/network/AuthHelper.h"
#include "persistence/network/GoogleSocialService.h"
#include "persistence/network/NetworkDataBuilder.h"
#include "persistence/network/INetworkDataService.h"
#include "services/analytics/SdkAnalyticsHandlers.h"

namespace View::Presenters {

namespace {

// Gives the capitalised words; fmt would print a bool as "true" or "false".
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// A missing button, or one with no text beneath it, is skipped silently, so a scene may leave
// buttons out.
void SetLabel(const engine::Handle<engine::Button>& button, const std::string& caption) {
    if (engine::Button* b = button.Get())
        if (auto* label = b->GetGameObject().GetComponentInChildren<engine::Text>(true)) label->SetText(caption);
}

}  // namespace

// The newline goes in front, so after "a" and "b" the buffer holds "\na\nb". The label gets the
// whole buffer each time, and the buffer grows even when no label is bound.
void TestPresenterBase::AppendOutput(const std::string& text) {
    output += "\n" + text;
    if (engine::Text* label = _output.Get()) label->SetText(output);
}

// ---------------------------------------------------------------- social-network login

void FacebookTestPresenter::Construct(Analytics::FacebookHandler& handler) {
    // Set before the button is hooked up, because Login returns at once while this is null.
    _handler = &handler;
    // Each call adds another listener, so Construct should run once per screen; after a second
    // call one click would log in twice.
    if (engine::Button* button = _loginButton.Get()) button->OnClick.AddListener([this] { Login(); });
    // The lambda holds a bare this, which is why OnDestroy disposes the subscription.
    logSubscription = handler.LogObservable.Subscribe([this](const std::string& line) { LogOutput(line); });
}

void FacebookTestPresenter::Login() {
    if (!_handler) return;
    // The login may finish after this screen is destroyed; the handle lets the callback notice
    // that and drop the result.
    engine::Handle<engine::Component> alive(this);
    _handler->LogIn([this, alive](bool result) {
        if (alive) LogLogin(fmt::format("result: {0}", TrueFalse(result)));
    });
}

// The screen gets the bare line and the debug log a tagged one: a successful login shows "Login ->
// result: True" and logs "[FacebookTestPresenter] -> Login -> result: True".
void FacebookTestPresenter::LogOutput(const std::string& text) {
    AppendOutput(text);
    engine::Debug::Log("[FacebookTestPresenter] -> " + text);
}

void FacebookTestPresenter::Describe(engine::reflect::TypeBuilder<FacebookTestPresenter>& type) {
    // _output is inherited but must be listed here too, or the description would lack it. The
    // names are plain strings, so renaming a member does not change them.
    type.Field("_loginButton", &FacebookTestPresenter::_loginButton).Field("_output", &FacebookTestPresenter::_output);
}

// ---------------------------------------------------------------- game-services sign-in

GoogleTestPresenter::GoogleTestPresenter() = default;
// Defined here, where GoogleSocialService is a complete type; the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
GoogleTestPresenter::~GoogleTestPresenter() = default;

void GoogleTestPresenter::Construct(Services::Authentication::IAchievementsHandler& achievementsHandler,
                                    engine::sdk::IPlatformGameServices& platform) {
    _achievementsHandler = &achievementsHandler;
    if (engine::Button* button = _loginButton.Get()) button->OnClick.AddListener([this] { Login(); });
    // This screen builds and owns its own service object, unlike the Facebook one, which is handed
    // a handler. Initialize follows at once, before a click can reach LogIn.
    _handler = std::make_unique<Services::Authentication::GoogleSocialService>(achievementsHandler, platform);
    _handler->Initialize();
}

void GoogleTestPresenter::Login() {
    if (!_handler) return;
    // Guards against a result that arrives after the screen is destroyed, as in the Facebook
    // login.
    engine::Handle<engine::Component> alive(this);
    _handler->LogIn([this, alive](bool result) {
        if (alive) LogLogin(fmt::format("result: {0}", TrueFalse(result)));
    });
}

void GoogleTestPresenter::LogOutput(const std::string& text) {
    AppendOutput(text);
    engine::Debug::Log("[GoogleTestPresenter] -> " + text);
}

void GoogleTestPresenter::Describe(engine::reflect::TypeBuilder<GoogleTestPresenter>& type) {
    type.Field("_loginButton", &GoogleTestPresenter::_loginButton).Field("_output", &GoogleTestPresenter::_output);
}

// ---------------------------------------------------------------- backend check

void NetworkTestPresenter::OnEnable() {
    // OnEnable can run again each time the component is re-enabled; the flag keeps the setup to
    // the first time, so listeners do not pile up.
    if (initialized) return;
    initialized = true;
    Initialize();
}

void NetworkTestPresenter::Initialize() {
    if (engine::Button* button = _loginButton.Get()) button->OnClick.AddListener([] {});
}

// With the default sender name, a true result and the message "ok", this logs
// "[NetworkTestPresenter] -> RequestCallback -> success: True; message = ok".
void NetworkTestPresenter::RequestCallback(bool result, const std::string& message) {
    engine::Debug::Log(fmt::format("[{0}] -> RequestCallback -> success: {1}; message = {2}", _senderName,
                                   TrueFalse(result), message));
}

void NetworkTestPresenter::Describe(engine::reflect::TypeBuilder<NetworkTestPresenter>& type) {
    type.Field("_loginButton", &NetworkTestPresenter::_loginButton)
        .Field("_serverURL", &NetworkTestPresenter::_serverURL)
        .Field("_senderName", &NetworkTestPresenter::_senderName);
}

// ---------------------------------------------------------------- profile sync

void PlayerDataSyncTestPresenter::Construct(engine::di::SignalBus& signalBus,
                                            Network::INetworkDataService& networkDataService) {
    _signalBus = &signalBus;
    // Must be set before ConnectToBackend, which does nothing without it.
    _networkDataService = &networkDataService;
    // The result is not used: a missing test profile only adds a line to the screen, and the
    // buttons and the login still go ahead.
    LoadResources();
    BindButtons();
    ConnectToBackend();
}

bool PlayerDataSyncTestPresenter::LoadResources() {
    const std::shared_ptr<engine::TextAsset> data = engine::Resources::Load<engine::TextAsset>(TestPlayerDataResource);
    if (!data) {
        LogOutput("Player data not found!");
        return true;
    }
    // Keeps its own copy of the text, so the asset need not outlive this call.
    _playerData = data->Text;
    return false;
}

void PlayerDataSyncTestPresenter::BindButtons() {
    // Captions are refreshed on every call, whereas the listeners below are added only on the
    // first.
    SetLabel(_sendButton, "Try to send data");
    SetLabel(_getButton, "Try to get data");
    SetLabel(_reconnect, "Try to reconnect to " + _address);
    if (bound) return;
    bound = true;
    if (engine::Button* button = _sendButton.Get()) button->OnClick.AddListener([this] { SendData(); });
    if (engine::Button* button = _getButton.Get()) button->OnClick.AddListener([this] { LoadData(); });
    if (engine::Button* button = _reconnect.Get()) button->OnClick.AddListener([this] { ConnectToBackend(); });
}

// Serves both the first login from Construct and the reconnect button. The address is not passed
// on here; it appears only in that button's caption.
void PlayerDataSyncTestPresenter::ConnectToBackend() {
    if (!_networkDataService) return;
    engine::Handle<engine::Component> alive(this);
    _networkDataService->SendDeviceLogin(Network::NetworkDataBuilder::CreateDeviceLogInData(Utils::AuthHelper::DeviceId()),
                                         [this, alive](bool result) {
                                             if (alive) LoginCallback(result);
                                         });
}

// A null pointer means the load failed. Only success or failure is printed, not the profile text.
void PlayerDataSyncTestPresenter::OnDataLoadComplete(const std::string* playerData) {
    LogOutput(fmt::format("Player data loading result: {0}", TrueFalse(playerData != nullptr)));
}

void PlayerDataSyncTestPresenter::OnDataSendComplete(bool result) {
    // The std::string is needed because two C strings cannot be joined with +.
    LogOutput(std::string("Player data save result: ") + TrueFalse(result));
}

void PlayerDataSyncTestPresenter::Describe(engine::reflect::TypeBuilder<PlayerDataSyncTestPresenter>& type) {
    type.Field("_address", &PlayerDataSyncTestPresenter::_address)
        .Field("_getButton", &PlayerDataSyncTestPresenter::_getButton)
        .Field("_output", &PlayerDataSyncTestPresenter::_output)
        .Field("_reconnect", &PlayerDataSyncTestPresenter::_reconnect)
        .Field("_sendButton", &PlayerDataSyncTestPresenter::_sendButton);
}

}  // namespace View::Presenters

// The macros sit outside the namespace, hence the fully qualified names.
REGISTER_TEMPLATE_COMPONENT(View::Presenters::FacebookTestPresenter);
REGISTER_TEMPLATE_COMPONENT(View::Presenters::GoogleTestPresenter);
REGISTER_TEMPLATE_COMPONENT(View::Presenters::NetworkTestPresenter);
REGISTER_TEMPLATE_COMPONENT(View::Presenters::PlayerDataSyncTestPresenter);

#endif
