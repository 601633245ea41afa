/*
 * Turns game events and store purchases into records for five analytics platforms, one handler
 * class each. Events arrive through SendEvent, which applies the event filter and writes a record;
 * purchases take a separate path through a signal subscription made in the constructor. Flurry,
 * Tenjin and AppMetrica find the purchase inside a SendEventRequest, while Tessel and Facebook
 * take the store product from an IapPurchaseEvent. Facebook alone starts late: the start-game
 * signal runs Initialize, and until the SDK reports itself initialized its events and purchases
 * are dropped, not queued.
 */
#include "services/analytics/SdkAnalyticsHandlers.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/crypto/Hash.h"
#include "engine/reflect/Fields.h"
#include "engine/sdk/IAnalyticsPlatform.h"
#include "engine/sdk/ISocialSdk.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/GameSignals.h"
#include "persistence/analytics/Extensions.h"
#include "persistence/analytics/GameEvent.h"
#include "persistence/analytics/InAppPurchaseEvent.h"
#include "persistence/network/AuthHelper.h"
#include "services/analytics/IAPHelper.h"
#include "services/iap/StoreProduct.h"

namespace Analytics {

namespace {

using Network::Events::Extensions;
using Network::Events::GameEvent;
using Network::Events::InAppPurchaseEvent;
using Params = std::vector<std::pair<std::string, std::string>>;
using SendEventRequest = Signals::AnalyticsSignals::SendEventRequest;
using IapPurchaseEvent = Signals::AnalyticsSignals::IapPurchaseEvent;

// The purchase in a request, if it carries one.
const InAppPurchaseEvent* PurchaseIn(const SendEventRequest& request) {
    // The cast gives null both for a request without an event and for an event of another class,
    // so callers need a single check.
    return dynamic_cast<const InAppPurchaseEvent*>(request.Event.get());
}

// Keeps the order of the parameters, and repeated names too, since the result is a list of pairs
// and not a map.
Params WithoutPrivate(const Network::Events::EventParams& params) {
    Params out;
    for (const auto& [name, value] : params)
        if (!AbstractAnalyticsHandler::IsPrivateMember(name)) out.emplace_back(name, value);
    return out;
}

std::string Text(double value) { return engine::text::ToString(value); }

}  // namespace

// ---- Flurry

FlurryHandler::FlurryHandler(Config::AnalyticsRegistry& registry, engine::di::SignalBus& bus,
                             Data::DebugSettings* debugSettings, engine::sdk::IAnalyticsPlatform& platform)
    : AbstractAnalyticsHandler(registry, Config::AnalyticsPlatform::Flurry, bus, debugSettings, platform) {
    LogInfo("Initialization...");
    _apiKey = registry.SDKKey(Config::AnalyticsPlatform::Flurry);
    Record("start", "Flurry", {{"ApiKey", _apiKey}, {"CrashReporting", "true"}, {"Messaging", "true"}});
    Record("user", "setUserId", {{"UserId", Utils::AuthHelper::DeviceId()}});
    // Set once the start and user records are written; SendEvent turns events away while it is
    // false.
    _initialized = true;
    // Hears each SendEventRequest and passes over those that carry no purchase. The event filter
    // is not asked here, only CanSendAnyEvent. The handler captures a bare this, so the
    // subscription is kept as a member and must not outlive the object.
    purchaseSubscription = engine::di::ScopedSignalSubscription(bus.Subscribe<SendEventRequest>([this](const SendEventRequest& request) {
        const InAppPurchaseEvent* purchase = PurchaseIn(request);
        if (!purchase || !CanSendAnyEvent()) return;
        Record("payment", purchase->ProductName,
               {{"ProductId", purchase->IapId},
                {"Quantity", std::to_string(purchase->Quantity)},
                {"Price", Text(purchase->Price.ToDouble())},
                {"Currency", purchase->CurrencyName},
                {"TransactionId", purchase->TransactionId}});
        LogInfo("Log Payment = " + purchase->ProductName);
    }));
}

void FlurryHandler::SendEvent(std::shared_ptr<GameEvent> eventItem) {
    if (!IsEventAllowed(eventItem.get())) return;
    if (!_initialized) {
        LogWarning("[ERROR] SendEvent -> Flurry is not initialized!");
        return;
    }
    if (!eventItem) {
        LogWarning("[ERROR] SendEvent -> Tried to send empty event!");
        return;
    }
    const Params params = WithoutPrivate(Extensions::GetChildEventParams(*eventItem));
    Record("event", eventItem->EventData, params);
    // Text for the log line only. Parameters level=3 and coins=10 come out as "level: 3, coins:
    // 10, " with the last separator left in place.
    std::string names;
    for (const auto& [name, value] : params) names += name + ": " + value + ", ";
    LogInfo("Log event " + eventItem->EventData + " with parameters " + names + " status: Recorded");
}

// ---- Tenjin

TenjinAnalyticsHandler::TenjinAnalyticsHandler(Config::AnalyticsRegistry& registry, engine::di::SignalBus& bus,
                                               Data::DebugSettings* debugSettings,
                                               engine::sdk::IAnalyticsPlatform& platform)
    : AbstractAnalyticsHandler(registry, Config::AnalyticsPlatform::Tenjin, bus, debugSettings, platform) {
    Record("start", "Tenjin", {{"ApiKey", registry.SDKKey(Config::AnalyticsPlatform::Tenjin)}});
    Record("connect", DeepLink);
    purchaseSubscription = engine::di::ScopedSignalSubscription(bus.Subscribe<SendEventRequest>([this](const SendEventRequest& request) {
        const InAppPurchaseEvent* purchase = PurchaseIn(request);
        if (!purchase || !CanSendAnyEvent()) return;
        // A purchase is recorded only when its receipt yields a "json" value. An empty receipt, or
        // one that does not parse, makes GetPurchaseData return the empty text, and the purchase
        // is left out.
        if (IAPHelper::GetPurchaseData(purchase->Receipt, IAPHelper::JSON).empty()) return;
        // Written as text and read back, in the invariant form.
        const double unitPrice =
            engine::text::ParseDouble(purchase->Price.ToString()).value_or(purchase->Price.ToDouble());
        // The receipt goes out whole, next to the signature read from its payload. A missing
        // signature does not hold the transaction back; it is sent as empty text.
        Record("transaction", purchase->IapId,
               {{"Currency", purchase->CurrencyName},
                {"Quantity", std::to_string(purchase->Quantity)},
                {"UnitPrice", Text(unitPrice)},
                {"Receipt", purchase->Receipt},
                {"Signature", IAPHelper::GetPurchaseData(purchase->Receipt, IAPHelper::SIGNATURE)}});
        engine::Debug::Log("[TenjinAnalyticsHandler] price " + Text(unitPrice) + ", currency " + purchase->CurrencyName +
                           ", product " + purchase->IapId + ", quantity " + std::to_string(purchase->Quantity));
        LogInfo("Log IAP " + purchase->IapId);
    }));
}

// Only the event's text is recorded; its parameters appear in the log line and nowhere else.
void TenjinAnalyticsHandler::SendEvent(std::shared_ptr<GameEvent> eventItem) {
    if (!eventItem || !IsEventAllowed(eventItem.get())) return;
    Record("event", eventItem->EventData);
    LogInfo("Log Event " + eventItem->EventData + " with parameters " + PropertiesLog(*eventItem));
}

// ---- the engine's analytics

TesselAnalyticsHandler::TesselAnalyticsHandler(Config::AnalyticsRegistry& registry, engine::di::SignalBus& bus,
                                               Data::DebugSettings* debugSettings,
                                               engine::sdk::IAnalyticsPlatform& platform)
    : AbstractAnalyticsHandler(registry, Config::AnalyticsPlatform::Tessel, bus, debugSettings, platform) {
    // Works from the store's product and not from a game event, so a signal without a product is
    // ignored. Unlike the Tenjin handler it does not require a readable receipt: the transaction
    // is recorded in either case, with an empty signature when none is found.
    purchaseSubscription = engine::di::ScopedSignalSubscription(bus.Subscribe<IapPurchaseEvent>([this](const IapPurchaseEvent& signal) {
        if (!signal.Product || !CanSendAnyEvent()) return;
        const StoreProduct& product = *signal.Product;
        Record("transaction", product.Definition.StoreSpecificId,
               {{"Amount", product.Metadata.LocalizedPrice},
                {"Currency", product.Metadata.IsoCurrencyCode},
                {"Receipt", product.Receipt},
                {"Signature", IAPHelper::GetPurchaseData(product.Receipt, IAPHelper::SIGNATURE)},
                {"Source", "store"}});
    }));
    LogInfo("Initialization...");
}

void TesselAnalyticsHandler::SendEvent(std::shared_ptr<GameEvent> eventItem) {
    if (!eventItem || !IsEventAllowed(eventItem.get())) return;
    Record("custom", eventItem->EventData);
    LogInfo("Log Event " + eventItem->EventData + " with parameters " + PropertiesLog(*eventItem));
}

// ---- AppMetrica

AppMetricaHandler::AppMetricaHandler(Config::AnalyticsRegistry& registry, engine::di::SignalBus& bus,
                                     Data::DebugSettings* debugSettings, engine::sdk::IAnalyticsPlatform& platform)
    : AbstractAnalyticsHandler(registry, Config::AnalyticsPlatform::AppMetrica, bus, debugSettings, platform) {
    LogInfo("Initialization...");
    _apiKey = registry.SDKKey(Config::AnalyticsPlatform::AppMetrica);
    const std::string& deviceId = Utils::AuthHelper::DeviceId();
    Record("start", "AppMetrica", {{"ApiKey", _apiKey}, {"LocationTracking", "false"}});
    Record("user", "crashReporterMetadata", {{"local_device_id", deviceId}});
    Record("user", "userProfile", {{"UserProfileId", deviceId}, {"local_device_id", deviceId}});
    purchaseSubscription = engine::di::ScopedSignalSubscription(bus.Subscribe<SendEventRequest>([this](const SendEventRequest& request) {
        const InAppPurchaseEvent* purchase = PurchaseIn(request);
        if (!purchase || !CanSendAnyEvent()) return;
        Params params{{"Price", purchase->Price.ToString()}, {"Currency", purchase->CurrencyName}};
        // A purchase without a receipt still counts as revenue, with price and currency alone.
        // Once there is a receipt both fields are added, and they are empty when ReadPayload finds
        // nothing in it.
        if (!purchase->Receipt.empty()) {
            const std::optional<PayloadAndroid> payload = ReadPayload(purchase->Receipt);
            params.emplace_back("ReceiptData", payload ? payload->Json : "");
            params.emplace_back("ReceiptSignature", payload ? payload->Signature : "");
        }
        Record("revenue", purchase->ProductName, std::move(params));
        LogInfo("Log Payment = " + purchase->ProductName);
    }));
}

// Gives no value when the receipt yields no details, which includes a payload that is an empty
// object. Otherwise a result comes back even if neither member is present, with the missing texts
// left empty.
std::optional<AppMetricaHandler::PayloadAndroid> AppMetricaHandler::ReadPayload(const std::string& receipt) {
    const auto details = IAPHelper::GetDetails(receipt);
    if (details.empty()) return std::nullopt;
    auto lower = [](std::string text) {
        // The character is taken as unsigned char because std::tolower is undefined for negative
        // values, which a plain char can hold for bytes outside ASCII.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    PayloadAndroid out;
    // The map is walked in key order, where capitals sort before small letters. With both "Json"
    // and "json" present, "Json" is stored first and "json" then overwrites it, so the lower-case
    // spelling wins.
    for (const auto& [key, value] : details) {
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        if (lower(key) == "json") out.Json = text;
        if (lower(key) == "signature") out.Signature = text;
    }
    return out;
}

void AppMetricaHandler::SendEvent(std::shared_ptr<GameEvent> eventItem) {
    if (!IsEventAllowed(eventItem.get())) return;
    if (!eventItem) {
        LogWarning("[ERROR] SendEvent -> Tried to send empty event!");
        return;
    }
    // The record carries no parameters, only the event's text.
    Record("event", eventItem->EventData);
    LogInfo("Log event: " + eventItem->EventData);
}

// ---- the social network

FacebookHandler::FacebookHandler(Config::AnalyticsRegistry& registry, engine::di::SignalBus& bus,
                                 Data::DebugSettings* debugSettings, engine::sdk::IAnalyticsPlatform& platform,
                                 engine::sdk::ISocialSdk& socialSdk, bool isMobilePlatform)
    : AbstractAnalyticsHandler(registry, Config::AnalyticsPlatform::Facebook, bus, debugSettings, platform),
      sdk(socialSdk),
      mobilePlatform(isMobilePlatform) {
    // The SDK is not started in the constructor but on the start-game signal; Initialize can also
    // be called from outside and guards itself against a second run.
    startSubscription = engine::di::ScopedSignalSubscription(bus.Subscribe<GameSignals::StartGameSignal>([this] { Initialize(); }));
    purchaseSubscription = engine::di::ScopedSignalSubscription(bus.Subscribe<IapPurchaseEvent>([this](const IapPurchaseEvent& signal) {
        // The SDK must be initialized by the time the purchase arrives, as nothing is kept for
        // later. The mobile platform flag is not checked here, unlike in SendEvent, so purchases
        // are recorded on other platforms as well.
        if (!signal.Product || !sdk.IsInitialized() || !CanSendAnyEvent()) return;
        const StoreProduct& product = *signal.Product;
        // The transaction id and the receipt stay out of the generic parameters.
        Record("purchase", product.Metadata.LocalizedPrice,
               {{"Currency", product.Metadata.IsoCurrencyCode},
                {"DefinitionId", product.Definition.Id},
                {"StoreSpecificId", product.Definition.StoreSpecificId},
                {"Type", engine::sdk::ToString(product.Definition.Type)},
                {"LocalizedTitle", product.Metadata.LocalizedTitle},
                {"LocalizedPriceString", product.Metadata.LocalizedPriceString},
                {"AvailableToPurchase", product.AvailableToPurchase ? "True" : "False"},
                {"HasReceipt", product.HasReceipt ? "True" : "False"}});
    }));
    // Covers activations that come once the SDK is up. The one belonging to the start itself is
    // recorded by the callback that Initialize queues, and a signal that arrives before the SDK is
    // ready is dropped.
    activateSubscription = engine::di::ScopedSignalSubscription(bus.Subscribe<Signals::AnalyticsSignals::ActivateApp>([this] {
        if (IsReady()) Record("activate", "ActivateApp");
    }));
}

// Only lines that go through here reach LogObservable; those written straight to engine::Debug do
// not.
void FacebookHandler::Log(const std::string& text) {
    engine::Debug::Log("[FacebookHandler] -> " + text);
    LogObservable.OnNext(text);
}

bool FacebookHandler::IsInitialized() const { return sdk.IsInitialized(); }
bool FacebookHandler::IsAuthorized() const { return sdk.IsLoggedIn(); }

// Writes a log line each time the answer is no, so the first Initialize logs one as well.
// IsInitialized gives the same answer silently.
bool FacebookHandler::IsReady() const {
    const bool ready = sdk.IsInitialized();
    if (!ready) engine::Debug::Log("IsReady() -> Facebook is not ready!");
    return ready;
}

void FacebookHandler::Initialize() {
    // The flag is tested first, so a second call during a running start neither calls Init again
    // nor queues a second activation record.
    if (isInitializingNow || IsReady()) return;
    engine::Debug::Log("[FacebookHandler] app is started");
    isInitializingNow = true;
    // Queued before Init is called, so it is already in the list if the SDK answers at once from
    // inside that call.
    onInitialized.push_back([this] { Record("activate", "ActivateApp"); });
    sdk.Init([this, weak = std::weak_ptr<int>(alive)] {
        // The SDK may answer after this handler is gone. The weak pointer expires together with
        // the alive member, so this check has to come before anything that touches this.
        if (!weak.lock()) return;
        engine::Debug::Log(std::string("[FacebookHandler] is initialized ") + (sdk.IsInitialized() ? "True" : "False"));
        // Reset whatever the outcome, so after a failed attempt a later call to Initialize can try
        // again.
        isInitializingNow = false;
        // The list is moved out before it is run, so a callback that queues another one does not
        // change the vector being walked. The clear puts the moved-from member into a known empty
        // state.
        std::vector<std::function<void()>> once = std::move(onInitialized);
        onInitialized.clear();
        for (auto& callback : once) callback();
    });
}

void FacebookHandler::LogIn(Services::Authentication::ISocialGameService::LogInCallback callback) {
    // The answer comes later through the lambda, which uses the same weak pointer guard as
    // Initialize. If the handler has been destroyed by then, the caller's callback is not run at
    // all.
    sdk.LogInWithReadPermissions(_permissions, [this, callback, weak = std::weak_ptr<int>(alive)](
                                                   const engine::sdk::SocialLoginResult& result) {
        if (!weak.lock()) return;
        // Only a login that succeeded is a success: an error is not.
        const bool success = !result.Cancelled && result.Error.empty() && sdk.IsLoggedIn();
        if (success) {
            Log("User accepted login");
            _accessToken = result.AccessToken;
            // This line goes to the log and to LogObservable, so it carries a short hash in place
            // of the id.
            Log("UserId = " + engine::Hash::Short(result.UserId));
            for (const std::string& permission : result.GrantedPermissions) Log(permission);
        } else if (result.Cancelled) {
            Log("User cancelled login");
        } else {
            // Also reached when there is no error text but the SDK does not count the user as
            // logged in; the line then ends after the colon.
            Log("Login failed: " + result.Error);
        }
        // Runs for success, cancellation and failure alike, after the token has been stored. An
        // empty callback is allowed.
        if (callback) callback(success);
    });
}

void FacebookHandler::LogOut() { sdk.LogOut(); }

void FacebookHandler::SendEvent(std::shared_ptr<GameEvent> eventItem) {
    // An event that fails one of these checks is dropped without a log line. The null test stands
    // before the filter, which is given the raw pointer.
    if (!sdk.IsInitialized() || !mobilePlatform || !eventItem || !IsEventAllowed(eventItem.get())) return;
    Params params;
    for (const auto& [name, value] : Extensions::GetDictionaryWithObjectValue(*eventItem, true)) {
        // A parameter that holds no value is left out altogether, while one whose value has no
        // text form is still sent, as empty text.
        if (IsPrivateMember(name) || std::holds_alternative<std::monostate>(value)) continue;
        params.emplace_back(name, engine::reflect::ToText(value).value_or(""));
    }
    Record("event", eventItem->EventData, std::move(params));
}

}  // namespace Analytics
