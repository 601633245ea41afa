/*
 * Runs the SDK analytics handlers against one recording platform and checks which calls each of
 * them makes for an event, a purchase or a change of user role. Events go straight to SendEvent,
 * while purchases and roles travel as signals on the bus; the recorded calls are then picked out
 * by SDK or by kind. Make has to run before Dispatch or FireRevenue, because it builds the
 * handlers and throws away what they record while starting. The last tests need no fixture: one
 * unpacks store receipts, the other checks that tracking calls reach the registered services.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/ISocialSdk.h"
#include "engine/sdk/RecordingAnalyticsPlatform.h"
#include "framework/config/AnalyticsRegistry.h"
#include "framework/services/Tracking.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/InstallSignals.h"
#include "framework/signals/NetworkSignals.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "persistence/analytics/InAppPurchaseEvent.h"
#include "persistence/analytics/QuestEvent.h"
#include "persistence/backend_client/DeviceLoginModel.h"
#include "services/analytics/IAPHelper.h"
#include "services/analytics/SdkAnalyticsHandlers.h"
#include "services/iap/StoreProduct.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using engine::sdk::AnalyticsCall;
using Network::Events::GameProgressEvent;
using Network::Events::InAppPurchaseEvent;
using Network::Events::QuestEvent;
using Role = TesselClientApi::Nimbrel::Accounts::Role;

constexpr const char* AccountId = "local-user-44c1";
constexpr const char* TransactionId = "GPA.3312-8841-1177";
// JSON nested three deep: Payload is a string that holds an object, and that object's json member
// is again a string that holds an object. Each level has to be unescaped before the next one can
// be read, which gives {"orderId":"GPA.3312-8841-1177"} as the data and c2lnbmVk as the signature.
const std::string Receipt =
    R"({"Store":"GooglePlay","TransactionID":"GPA.3312-8841-1177","Payload":"{\"json\":\"{\\\"orderId\\\":\\\"GPA.3312-8841-1177\\\"}\",\"signature\":\"c2lnbmVk\"}"})";

using services_test::FakeSocialSdk;

class AnalyticsSinks : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Runs before each test body, so the signals are installed by the time Make builds
        // handlers on this bus and fires the start signal.
        Signals::InstallSignals(bus);
    }
    // The registry is filled first, so the handlers find their rows in it from construction on.
    // All five share one registry, bus and platform, which lets a single signal reach them
    // together and keeps their calls in one ordered list.
    void Make(const std::string& registryJson) {
        services_test::Populate(registry, registryJson);
        flurry = std::make_unique<Analytics::FlurryHandler>(registry, bus, nullptr, platform);
        tenjin = std::make_unique<Analytics::TenjinAnalyticsHandler>(registry, bus, nullptr, platform);
        tessel = std::make_unique<Analytics::TesselAnalyticsHandler>(registry, bus, nullptr, platform);
        appMetrica = std::make_unique<Analytics::AppMetricaHandler>(registry, bus, nullptr, platform);
        // The last argument is true here; the desktop test passes false and expects the handler to
        // drop its events.
        facebook = std::make_unique<Analytics::FacebookHandler>(registry, bus, nullptr, platform, social, true);
        // Starts the handlers, then wipes what the start recorded, so the counts in the tests
        // begin at zero.
        bus.Fire(GameSignals::StartGameSignal{});
        platform.Clear();
    }
    // Hands the same event object to each handler directly, without the bus. A null event is
    // passed on as it is, which leaves the null check to the handlers.
    void Dispatch(const std::shared_ptr<Network::Events::GameEvent>& event) {
        for (Analytics::IAnalyticsHandler* sink : Sinks()) sink->SendEvent(event);
    }
    // The pointers are borrowed from the fixture and are null until Make has run, so Dispatch
    // before Make would call through null.
    std::vector<Analytics::IAnalyticsHandler*> Sinks() {
        return {flurry.get(), facebook.get(), tenjin.get(), tessel.get(), appMetrica.get()};
    }
    // The event names each SDK was sent as plain events.
    std::vector<std::string> EventsOf(const std::string& sdk) const {
        std::vector<std::string> names;
        for (const AnalyticsCall& call : platform.CallsTo(sdk))
            if (call.Kind == "event" || call.Kind == "custom") names.push_back(call.Name);
        return names;
    }
    // Looks across all SDKs at once, so a test that expects a size of 1 also proves that no second
    // SDK made such a call.
    std::vector<AnalyticsCall> KindOf(const std::string& kind) const {
        std::vector<AnalyticsCall> out;
        for (const AnalyticsCall& call : platform.Calls())
            if (call.Kind == kind) out.push_back(call);
        return out;
    }
    // The ids, price and currency match the product that FireRevenue builds, so both describe one
    // purchase. The receipt is a parameter so that a test can swap in a damaged one.
    static std::shared_ptr<InAppPurchaseEvent> Purchase(const std::string& receipt = Receipt) {
        auto event = std::make_shared<InAppPurchaseEvent>("pack_diamonds_small", "com.tessel.pack_small",
                                                          "Pouch of diamonds", *Network::Events::Decimal::Parse("0.99"),
                                                          "USD", AccountId, TransactionId, 1, receipt, "def_small");
        event->AddDeviceId(services_test::DeviceId);
        return event;
    }
    // The third argument, quest_1_done, is the name the sinks send. The second is the device id,
    // which the event exposes as its UserId and which therefore must not leave as a parameter.
    static std::shared_ptr<QuestEvent> Quest() {
        return std::make_shared<QuestEvent>("quest_1", services_test::DeviceId, "quest_1_done", "12/18/2026 03:06:03", 2,
                                            3, 0, 0, 0);
    }
    // Reports one purchase in two steps: first the analytics event, then the store's product.
    // Which handler reacts to which signal does not matter to the callers, since they get both.
    void FireRevenue(const std::shared_ptr<InAppPurchaseEvent>& event) {
        bus.Fire(Signals::AnalyticsSignals::SendEventRequest(event, true));
        StoreProduct product;
        product.Definition.Id = "def_small";
        product.Definition.StoreSpecificId = "com.tessel.pack_small";
        product.Metadata.LocalizedPrice = "0.99";
        product.Metadata.IsoCurrencyCode = "USD";
        product.TransactionId = TransactionId;
        product.HasReceipt = true;
        // Copied from the event, so a damaged receipt given to Purchase reaches the handlers by
        // either signal.
        product.Receipt = event->Receipt;
        // The product is a local variable, so the pointer in the signal is valid only until this
        // method returns.
        bus.Fire(Signals::AnalyticsSignals::IapPurchaseEvent(&product));
    }

    LogCapture log;
    engine::di::SignalBus bus;
    Config::AnalyticsRegistry registry;
    engine::sdk::RecordingAnalyticsPlatform platform;
    FakeSocialSdk social;
    // Declared after the bus, registry, platform and social SDK, so the handlers are destroyed
    // before the objects they were given.
    std::unique_ptr<Analytics::FlurryHandler> flurry;
    std::unique_ptr<Analytics::TenjinAnalyticsHandler> tenjin;
    std::unique_ptr<Analytics::TesselAnalyticsHandler> tessel;
    std::unique_ptr<Analytics::AppMetricaHandler> appMetrica;
    std::unique_ptr<Analytics::FacebookHandler> facebook;
};

// Flurry lists quests, Tenjin lists nothing, Tessel's row has no list, AppMetrica has no row.
constexpr const char* MixedLists = R"({"RegistryItems":[
    {"Id":"Flurry","Events":["QuestEvent"]},
    {"Id":"Tenjin","Events":[]},
    {"Id":"Tessel"},
    {"Id":"Facebook","Events":["GameProgressEvent"]}]})";

// Only a list with entries filters; an empty list, a row without a list and a missing row let
// everything through. Flurry lists QuestEvent, so it records quest_1_done and not tab_open, while
// Tenjin with [] records both.
TEST_F(AnalyticsSinks, EachSinkRecordsExactlyWhatItsAllowedListLetsThrough) {
    Make(MixedLists);
    Dispatch(Quest());
    Dispatch(std::make_shared<GameProgressEvent>("tab_open"));
    // The expected lists below have no entry for this one, so every sink must ignore a null event.
    Dispatch(nullptr);

    struct Case {
        const char* Sdk;
        std::vector<std::string> Events;
    };
    const std::vector<Case> cases{
        {"Flurry", {"quest_1_done"}},
        {"Facebook", {"tab_open"}},
        {"Tenjin", {"quest_1_done", "tab_open"}},
        {"Tessel", {"quest_1_done", "tab_open"}},
        {"AppMetrica", {"quest_1_done", "tab_open"}},
    };
    for (const Case& c : cases) EXPECT_EQ(EventsOf(c.Sdk), c.Events) << c.Sdk;

    // Collected with |= over all lines, so a later line that does not match cannot reset the flag.
    // The row without a list still lets events through, but it has to be reported.
    bool missingListReported = false;
    for (const auto& [level, line] : log.Lines())
        missingListReported |= line == "There is no allowed events for Tessel. Add it to Analytics Registry!";
    EXPECT_TRUE(missingListReported);
}

// Covers direct events as well as both purchase signals, since a tester's purchase must not count
// as revenue either.
TEST_F(AnalyticsSinks, ATesterReachesNoSdkSinkUntilThePlayerRoleComesBack) {
    Make(R"({"RegistryItems":[]})");
    bus.Fire(Signals::NetworkSignals::SetUserRole(Role::Tester));
    Dispatch(std::make_shared<GameProgressEvent>("tab_open"));
    FireRevenue(Purchase());
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(platform.Calls().empty()) << platform.Calls().front().Sdk << " " << platform.Calls().front().Kind;

    bus.Fire(Signals::NetworkSignals::SetUserRole(Role::Player));
    Dispatch(std::make_shared<GameProgressEvent>("tab_open"));
    FireRevenue(Purchase());
    // Exactly one tab_open, one payment and one revenue call: what was sent under the Tester role
    // was dropped, not queued for later.
    EXPECT_EQ(EventsOf("Tenjin"), std::vector<std::string>{"tab_open"});
    EXPECT_EQ(KindOf("payment").size(), 1u);
    EXPECT_EQ(KindOf("revenue").size(), 1u);
}

TEST_F(AnalyticsSinks, FlurrySendsAProgressEventByItsTextAndAQuestWithItsOwnMembers) {
    Make(R"({"RegistryItems":[]})");
    flurry->SendEvent(std::make_shared<GameProgressEvent>("casino_win"));
    flurry->SendEvent(Quest());
    const auto calls = platform.CallsTo("Flurry");
    // An ASSERT, because the lines below index both calls and would read past the end if one were
    // absent.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Name, "casino_win");
    // A progress event has no members beyond its text, and the text already went out as the name.
    EXPECT_TRUE(calls[0].Params.empty());
    EXPECT_EQ(calls[1].Name, "quest_1_done");
    auto has = [&](const std::string& name) {
        return std::any_of(calls[1].Params.begin(), calls[1].Params.end(), [&](const auto& p) { return p.first == name; });
    };
    EXPECT_TRUE(has("QuestId"));
    EXPECT_TRUE(has("LibraryLevel"));
    EXPECT_FALSE(has("UserId")) << "a quest's UserId is the device id";
    EXPECT_FALSE(has("EventName")) << "members of the base event are not the event's own";
}

// Two checks work together: generic events may carry neither a private member's name nor a private
// value under another name, and no log line may contain such a value.
TEST_F(AnalyticsSinks, PrivateMembersStayOutOfGenericParametersAndEveryLogLine) {
    Make(R"({"_verboseLog":true,"RegistryItems":[]})");
    // With the registry's _verboseLog and the platform's call logging both on, there is as much
    // log text as possible to search.
    platform.SetLogCalls(true);
    const auto purchase = Purchase();
    // The purchase goes out twice, here as a generic event and below through the revenue signals,
    // so both routes are searched.
    Dispatch(purchase);
    Dispatch(Quest());
    FireRevenue(purchase);

    const std::vector<std::string> secrets{services_test::DeviceId, AccountId, TransactionId, Receipt, "c2lnbmVk"};
    for (const AnalyticsCall& call : platform.Calls()) {
        // Revenue kinds are skipped because they carry the transaction id or the receipt on
        // purpose, as the payment in the next test shows.
        if (call.Kind != "event" && call.Kind != "custom") continue;
        for (const auto& [name, value] : call.Params) {
            EXPECT_FALSE(Analytics::AbstractAnalyticsHandler::IsPrivateMember(name)) << call.Sdk << " " << name;
            for (const std::string& secret : secrets) EXPECT_EQ(value.find(secret), std::string::npos) << call.Sdk;
        }
    }
    int lines = 0;
    for (const auto& [level, line] : log.Lines()) {
        ++lines;
        // No kind is exempt here: even a value that an SDK may receive must stay out of the log.
        for (const std::string& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    EXPECT_GT(lines, 5) << "verbose logging was on; the check above must have lines to look at";
}

TEST_F(AnalyticsSinks, AGrantedPurchaseIsReportedAsRevenueByEverySinkThatReportsIt) {
    Make(R"({"RegistryItems":[]})");
    FireRevenue(Purchase());

    // Flurry's payment is named by the product's title, and the store id travels as a parameter.
    // The whole vector is compared, so a changed order or an added parameter fails as well.
    const auto payment = KindOf("payment");
    ASSERT_EQ(payment.size(), 1u);
    EXPECT_EQ(payment[0].Sdk, "Flurry");
    EXPECT_EQ(payment[0].Name, "Pouch of diamonds");
    EXPECT_EQ(payment[0].Params, (std::vector<std::pair<std::string, std::string>>{
                                     {"ProductId", "com.tessel.pack_small"},
                                     {"Quantity", "1"},
                                     {"Price", "0.99"},
                                     {"Currency", "USD"},
                                     {"TransactionId", TransactionId}}));

    // The order is the one in which Make builds the handlers, Tenjin before Tessel. Tenjin gets
    // the complete receipt next to the signature taken out of it.
    const auto transactions = KindOf("transaction");
    ASSERT_EQ(transactions.size(), 2u);
    EXPECT_EQ(transactions[0].Sdk, "Tenjin");
    EXPECT_EQ(transactions[0].Params.at(3), (std::pair<std::string, std::string>{"Receipt", Receipt}));
    EXPECT_EQ(transactions[0].Params.at(4), (std::pair<std::string, std::string>{"Signature", "c2lnbmVk"}));
    EXPECT_EQ(transactions[1].Sdk, "Tessel");
    EXPECT_EQ(transactions[1].Name, "com.tessel.pack_small");

    // ReceiptData is the innermost JSON with its escapes resolved, not the receipt as the store
    // delivered it.
    const auto revenue = KindOf("revenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].Params, (std::vector<std::pair<std::string, std::string>>{
                                     {"Price", "0.99"},
                                     {"Currency", "USD"},
                                     {"ReceiptData", R"({"orderId":"GPA.3312-8841-1177"})"},
                                     {"ReceiptSignature", "c2lnbmVk"}}));
    const auto purchase = KindOf("purchase");
    ASSERT_EQ(purchase.size(), 1u);
    EXPECT_EQ(purchase[0].Sdk, "Facebook");
    // Facebook gets the purchase without the parameters that would identify the transaction.
    for (const auto& [name, value] : purchase[0].Params) {
        EXPECT_NE(name, "TransactionId");
        EXPECT_NE(name, "Receipt");
    }
}

TEST_F(AnalyticsSinks, TenjinSkipsAPurchaseWhoseReceiptCarriesNoSignedData) {
    Make(R"({"RegistryItems":[]})");
    // Three ways to have no signed data: text that does not parse, a payload whose json is empty
    // and has no signature, and an object without a payload.
    for (const std::string receipt : {std::string("not json"), std::string(R"({"Payload":"{\"json\":\"\"}"})"),
                                      std::string(R"({"Store":"x"})")}) {
        FireRevenue(Purchase(receipt));
    }
    EXPECT_TRUE(platform.CallsTo("Tenjin").empty());
    EXPECT_EQ(KindOf("payment").size(), 3u) << "the other sinks still report the revenue";
}

// Each round sets the same UserId, even for the cancel and the error, so a handler that looked
// only at the id would wrongly report success there.
TEST_F(AnalyticsSinks, TheSocialLoginSucceedsOnlyWhenTheSdkReportsALoggedInUser) {
    Make(R"({"RegistryItems":[]})");
    struct Case {
        const char* Name;
        bool Cancelled;
        const char* Error;
        bool Expected;
    };
    for (const Case& c : {Case{"success", false, "", true}, Case{"cancel", true, "", false},
                          Case{"error", false, "network unreachable", false}}) {
        social.Result = {};
        social.Result.Cancelled = c.Cancelled;
        social.Result.Error = c.Error;
        social.Result.UserId = "fb-user-9";
        // A list instead of a bool, so that a missing or a second answer fails too. It is compared
        // right after LogIn, so the answer has to come before LogIn returns.
        std::vector<bool> answers;
        facebook->LogIn([&](bool ok) { answers.push_back(ok); });
        EXPECT_EQ(answers, std::vector<bool>{c.Expected}) << c.Name;
    }
    for (const auto& [level, line] : log.Lines()) EXPECT_EQ(line.find("fb-user-9"), std::string::npos) << line;
}

// Builds its own handler instead of calling Make, so no other sink can add calls. No start signal
// is fired, which is why the registry is filled and Initialize is called by hand.
TEST_F(AnalyticsSinks, FacebookDropsEventsOffMobilePlatforms) {
    services_test::Populate(registry, R"({"RegistryItems":[]})");
    Analytics::FacebookHandler desktop(registry, bus, nullptr, platform, social, false);
    desktop.Initialize();
    platform.Clear();
    desktop.SendEvent(std::make_shared<GameProgressEvent>("tab_open"));
    EXPECT_TRUE(platform.Calls().empty());
}

// Anything that does not unpack gives an empty string and no exception. That includes [1,2], which
// is valid JSON but not an object and so has no members to look up.
TEST(IAPHelper, ReadsThePayloadOfAReceiptAndNothingFromAnythingElse) {
    struct Case {
        std::string Receipt;
        std::string Json;
        std::string Signature;
    };
    const std::vector<Case> cases{
        {Receipt, R"({"orderId":"GPA.3312-8841-1177"})", "c2lnbmVk"},
        {"", "", ""},
        {"not json", "", ""},
        {R"({"Store":"x"})", "", ""},
        {R"({"Payload":"plain text"})", "", ""},
        {R"({"Payload":"[1,2]"})", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IAPHelper::GetPurchaseData(c.Receipt, IAPHelper::JSON), c.Json) << c.Receipt;
        EXPECT_EQ(IAPHelper::GetPurchaseData(c.Receipt, IAPHelper::SIGNATURE), c.Signature) << c.Receipt;
    }
}

// Writes each call as a short text into one list, so a single comparison covers which calls came,
// their arguments and their order.
class RecordingTracking final : public Services::ITrackingService {
public:
    void TutorialEvent(const std::string& step) override { calls.push_back("tutorial:" + step); }
    void SocialConnect() override { calls.push_back("connect"); }
    void SocialFriendInvite() override { calls.push_back("invite"); }
    void FifteenMinutesPlayed() override { calls.push_back("15min"); }
    void ThreeDaysPlayed() override { calls.push_back("3days"); }
    void Purchase(const std::string& amount, const std::string& currency) override {
        calls.push_back("purchase:" + amount + " " + currency);
    }
    void SocialShare() override { calls.push_back("share"); }
    void BoughtFirstHouse() override { calls.push_back("house"); }
    void BoughtFirstLibrary() override { calls.push_back("library1"); }
    void BoughtFifthLibrary() override { calls.push_back("library5"); }
    std::vector<std::string> calls;
};

TEST(TrackingHub, ForwardsEveryMilestoneToEachRegisteredServiceAndNothingOnceCleared) {
    RecordingTracking first;
    RecordingTracking second;
    // The services are locals passed by pointer, so the list has to be emptied before this test
    // ends; otherwise later calls would reach destroyed objects.
    Tracking::AddServices({&first, &second});
    Tracking::BoughtFirstHouse();
    Tracking::BoughtFirstLibrary();
    Tracking::BoughtFifthLibrary();
    // The amount is forwarded unchanged, even with a currency in it, hence "purchase:0.99 USD USD"
    // below.
    Tracking::SendPurchaseEvent("0.99 USD", "USD");
    Tracking::SendTutorialEvent("intro");
    // An empty list replaces the registered services instead of adding nothing to them, so the
    // next call appears in neither record.
    Tracking::AddServices({});
    Tracking::BoughtFirstHouse();
    const std::vector<std::string> expected{"house", "library1", "library5", "purchase:0.99 USD USD", "tutorial:intro"};
    EXPECT_EQ(first.calls, expected);
    EXPECT_EQ(second.calls, expected);
}

}  // namespace
