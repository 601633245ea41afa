/*
 * Checks how analytics events are filled, written as JSON for the backend and flattened into maps
 * and log text. Events take their name, id and file time on construction, so a fixed clock is
 * installed before they are built wherever the time is compared. JsonOf and Purchase serve most of
 * the JSON checks, with golden files holding the exact text. The later tests cover the Decimal
 * price and the Extensions maps, which leave out two purchase members that the JSON keeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonSerializer.h"
#include "persistence/analytics/AchivementEvent.h"
#include "persistence/analytics/Decimal.h"
#include "persistence/analytics/EndSessionEvent.h"
#include "persistence/analytics/Extensions.h"
#include "persistence/analytics/FirstBuildEvent.h"
#include "persistence/analytics/FirstTechEvent.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "persistence/analytics/InAppPurchaseEvent.h"
#include "persistence/analytics/InstallEvent.h"
#include "persistence/analytics/QuestEvent.h"
#include "persistence/analytics/StartSessionEvent.h"
#include "persistence/backend_client/EventsService.h"
#include "tests/persistence/analytics/EventTestSupport.h"

using namespace Network::Events;

namespace {

// Dereferences the parse result unchecked, so pass only text that Decimal accepts: "0.99" works,
// while "1." would leave nothing to dereference.
Decimal Price(const char* text) { return *Decimal::Parse(text); }

// Returned as the base type, so the callers also prove that the subclass members are found at run
// time. The transaction id and receipt are distinctive texts that can be searched for in a log.
std::shared_ptr<GameEvent> Purchase(Decimal price) {
    return std::make_shared<InAppPurchaseEvent>("diamonds_100", "com.brambleholt.diamonds100", "100 Diamonds", price,
                                                "USD", "local-user-1", "txn-5501", 1, "receipt-abc",
                                                "diamonds_100_def");
}

// A failed EXPECT does not stop the test, so a refused event yields an empty string here and no
// empty optional is dereferenced.
std::string JsonOf(const GameEvent& event) {
    std::string error;
    auto json = Extensions::ToJson(event, error);
    EXPECT_TRUE(json) << error;
    return json.value_or("");
}

}  // namespace

TEST(GameEventModel, ConstructionFillsNamesIdAndFileTime) {
    // Must come before the first event, since the constructor reads the current clock for
    // LocalUtcTime.
    events_test::FixedClock fixed;
    InstallEvent install;
    EXPECT_EQ(install.EventName, "InstallEvent");
    EXPECT_EQ(install.EventData, "InstallEvent");
    EXPECT_FALSE(install.EventId.IsEmpty());
    EXPECT_TRUE(install.EventSourceId.IsEmpty());
    EXPECT_TRUE(install.SessionId.IsEmpty());
    EXPECT_EQ(install.DeviceId, "");
    EXPECT_FALSE(install.DeviceName.has_value());
    // File time counts 100 ns steps from 1601, which is 11,644,473,600,000 ms before the Unix
    // epoch. So (1,797,559,563,250 + 11,644,473,600,000) * 10,000 gives 134,420,331,632,500,000.
    // The one-hour local offset plays no part in it.
    EXPECT_EQ(install.LocalUtcTime, events_test::FixedFileTime);

    GameProgressEvent progress("casino_win");
    EXPECT_EQ(progress.EventName, "GameProgressEvent");
    EXPECT_EQ(progress.EventData, "casino_win");

    // Same instant: same file time, never the same id.
    InstallEvent twin;
    EXPECT_NE(twin.EventId, install.EventId);
    EXPECT_EQ(twin.LocalUtcTime, install.LocalUtcTime);

    // The run-time class is found through a base pointer.
    std::shared_ptr<GameEvent> asBase =
        std::make_shared<QuestEvent>("q1", "dev", "q1_done", "t", 0.f, 0, 0.f, 0.f, 0.f);
    // The overload with an argument looks at the object, so a QuestEvent held as GameEvent keeps
    // its own name; the template overload needs no object at all.
    EXPECT_EQ(Extensions::GetEventName(*asBase), "QuestEvent");
    EXPECT_EQ(Extensions::GetEventName<FirstTechEvent>(), "FirstTechEvent");
}

TEST(GameEventModel, FileTimeCountsFrom1601) {
    engine::ManualClock clock(0);  // the Unix epoch
    engine::Time::SetCurrent(&clock);
    EXPECT_EQ(GameEvent::UtcNowFileTime(), GameEvent::FileTimeUnixEpoch);
    clock.SetUtcNowMilliseconds(1);
    // One millisecond is 10,000 steps of 100 ns.
    EXPECT_EQ(GameEvent::UtcNowFileTime(), GameEvent::FileTimeUnixEpoch + 10'000);
    // The clock is a local variable, so the global pointer has to be cleared before it goes out of
    // scope.
    engine::Time::SetCurrent(nullptr);
}

// One golden text per event class, on a fixed clock and a fixed id.
TEST(GameEventJson, EachClassMatchesItsGoldenText) {
    events_test::FixedClock fixed;
    struct Case {
        const char* golden;
        std::function<std::shared_ptr<GameEvent>()> make;
    };
    // The factories return the base pointer, so a single loop handles the nine classes. A new
    // event class needs one more row and a golden file of the same name.
    const std::vector<Case> cases{
        {"InstallEvent.json", [] { return std::make_shared<InstallEvent>(); }},
        {"GameProgressEvent.json", [] { return std::make_shared<GameProgressEvent>("casino_win"); }},
        {"QuestEvent.json",
         [] {
             return std::make_shared<QuestEvent>("q_farm", "device-1", "q_farm_done", GameEvent::LocalNowText(), 3.f, 7,
                                                 12.5f, 0.f, 1234567.8f);
         }},
        {"StartSessionEvent.json", [] { return std::make_shared<StartSessionEvent>("device-1"); }},
        {"EndSessionEvent.json", [] { return std::make_shared<EndSessionEvent>("device-1"); }},
        {"FirstBuildEvent.json", [] { return std::make_shared<FirstBuildEvent>("farm", "device-1"); }},
        {"FirstTechEvent.json", [] { return std::make_shared<FirstTechEvent>("tech_plough", "device-1"); }},
        {"AchivementEvent.json", [] { return std::make_shared<AchivementEvent>("ach_first_age"); }},
        {"InAppPurchaseEvent.json", [] { return Purchase(Price("0.99")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        std::shared_ptr<GameEvent> event = c.make();
        // Construction draws a new id for each event, so without this overwrite no golden text
        // could match twice.
        event->EventId = events_test::FixedEventId();
        EXPECT_EQ(JsonOf(*event), events_test::ReadGolden(c.golden));
    }
}

TEST(GameEventJson, FilledMembersKeepTheirForms) {
    events_test::FixedClock fixed;
    // The whole price "3" is chosen to show that the JSON still writes a fraction part, as 3.0.
    auto event = Purchase(Price("3"));
    event->AddDeviceId("dev-7");
    event->AddDeviceName("Pixel");
    event->AddDeviceType("android");
    event->AddSourceId(events_test::FixedEventId());
    event->Created = *engine::DateTime::FromParts(2026, 12, 18, 3, 6, 3, 0, engine::DateTimeKind::Utc);
    // The game may give its own JSON another date form; the backend still gets ISO 8601.
    engine::json::JsonSerializer::SetDateTimeConverter(
        [](const engine::DateTime&) { return std::string("local form"); }, nullptr);
    // The converter is global to the serializer. The JSON has to be made while it is set, and it
    // is reset straight afterwards so that later tests do not inherit it.
    std::string json = JsonOf(*event);
    engine::json::JsonSerializer::SetDateTimeConverter(nullptr, nullptr);
    // The text carries neither a fraction nor a zone mark, although the value is of the UTC kind.
    EXPECT_NE(json.find(R"("Created":"2026-12-18T03:06:03")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("Price":3.0,)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("EventSourceId":"3f2504e0-4f89-41d3-9a0c-0305e82c3301")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("DeviceId":"dev-7","DeviceName":"Pixel","DeviceType":"android")"), std::string::npos)
        << json;
}

TEST(GameEventJson, FeedsTheBackendBatch) {
    events_test::FixedClock fixed;
    std::string error;
    // BuildBody takes finished JSON texts, one per event, and puts them into one array, hence the
    // opening bracket.
    auto body = TesselClientApi::Nimbrel::Events::EventsService::BuildBody(
        {JsonOf(InstallEvent()), JsonOf(*Purchase(Price("0.99")))}, error);
    ASSERT_TRUE(body) << error;
    EXPECT_EQ(body->front(), '[');
    EXPECT_NE(body->find(R"("EventName":"InAppPurchaseEvent")"), std::string::npos);
}

TEST(GameEventJson, UnwritableFloatIsRefusedWithAMessage) {
    // JSON has no number form for infinity. The value goes in as LibraryLevel, and the message
    // must name both the class and that member so that the bad field can be found from a log.
    QuestEvent quest("q1", "dev", "q1_done", "t", std::numeric_limits<float>::infinity(), 0, 0.f, 0.f, 0.f);
    std::string error;
    EXPECT_FALSE(Extensions::ToJson(quest, error));
    EXPECT_NE(error.find("QuestEvent"), std::string::npos) << error;
    EXPECT_NE(error.find("LibraryLevel"), std::string::npos) << error;
}

TEST(GameEventDecimal, ParsesPlainTextOnly) {
    struct Case {
        const char* text;
        const char* back;  // nullptr: refused
        double number;
    };
    // The text form keeps trailing zeros, so "0.990" comes back unchanged while its number equals
    // 0.99. The last two rows have 20 digits, and 19 digits after the point; they are refused and
    // not rounded.
    const std::vector<Case> cases{
        {"0.99", "0.99", 0.99},
        {"3", "3", 3.0},
        {"0.990", "0.990", 0.99},
        {"-12.50", "-12.50", -12.5},
        {"0.05", "0.05", 0.05},
        {"", nullptr, 0},
        {".", nullptr, 0},
        {"1.", nullptr, 0},
        {"1.2.3", nullptr, 0},
        {"1e5", nullptr, 0},
        {"abc", nullptr, 0},
        {"99999999999999999999", nullptr, 0},
        {"0.1234567890123456789", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = Decimal::Parse(c.text);
        // An ASSERT, because the lines below dereference the result: a row that should parse but
        // does not must end the test here.
        ASSERT_EQ(parsed.has_value(), c.back != nullptr);
        if (!parsed) continue;
        EXPECT_EQ(parsed->ToString(), c.back);
        EXPECT_EQ(parsed->ToDouble(), c.number);
    }
}

TEST(GameEventExtensions, ChildParamsAreTheSubclassMembersWithText) {
    // The zero stays in the result as "0", since what counts is whether a member has text, not
    // whether its value is zero. 1234567.8f is written with seven significant digits and becomes
    // "1234568".
    QuestEvent quest("", "device-1", "_done", "12/18/2026 03:06:03", 1234567.8f, 7, 12.5f, 0.f, 2.f);
    EventParams expected{
        {"KnowledgeSpentOnEconomy", "2"},    {"KnowledgeSpentOnMilitary", "0"}, {"KnowledgeSpentOnScience", "12.5"},
        {"LibraryLevel", "1234568"},         {"TechnologyLevel", "7"},          {"UserId", "device-1"},
        {"TimeStamp", "12/18/2026 03:06:03"}};
    EXPECT_EQ(Extensions::GetChildEventParams(quest), expected);
    // Neither class yields an entry: the text given to GameProgressEvent is stored in EventData, a
    // member of the base class.
    EXPECT_TRUE(Extensions::GetChildEventParams(InstallEvent()).empty());
    EXPECT_TRUE(Extensions::GetChildEventParams(GameProgressEvent("casino_win")).empty());
}

TEST(GameEventExtensions, DictionaryListsEveryMemberOrDropsTheEmptyOnes) {
    events_test::FixedClock fixed;
    InstallEvent install;
    install.EventId = events_test::FixedEventId();
    const std::string zeros = "00000000-0000-0000-0000-000000000000";
    // The fifteen base members in their listed order. A null text and an empty text are different
    // entries here: DeviceName is null, while DeviceId is empty.
    EventTextMap all{{"EventId", "3f2504e0-4f89-41d3-9a0c-0305e82c3301"},
                     {"EventName", "InstallEvent"},
                     {"EventData", "InstallEvent"},
                     {"LocalUtcTime", "134420331632500000"},
                     {"EventSourceId", zeros},
                     {"EventSourceName", std::nullopt},
                     {"GameDataVersion", std::nullopt},
                     {"DeviceId", ""},
                     {"DeviceName", std::nullopt},
                     {"DeviceType", std::nullopt},
                     {"Created", "01/01/0001 00:00:00"},
                     {"SessionId", zeros},
                     {"ProfileId", std::nullopt},
                     {"ServerName", std::nullopt},
                     {"IPAddress", std::nullopt}};
    EXPECT_EQ(Extensions::GetDictionary(install, false), all);

    EventTextMap filled;
    // Seven nulls and the empty DeviceId drop out, leaving seven entries. All-zero ids and the
    // year-1 date do have text, so they stay.
    for (const auto& entry : all)
        if (entry.second && !entry.second->empty()) filled.push_back(entry);
    EXPECT_EQ(Extensions::GetDictionary(install, true), filled);

    // The value form drops nulls only: the empty DeviceId stays.
    EventValueMap values = Extensions::GetDictionaryWithObjectValue(install, true);
    // Fifteen members less the seven nulls. Dropping EventSourceName and GameDataVersion is what
    // moves DeviceId from index 7 to index 5.
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values[3].first, "LocalUtcTime");
    // The value form keeps the member's own type, so the file time is compared as a 64-bit integer
    // and not as text.
    EXPECT_EQ(values[3].second, engine::reflect::Value(int64_t{events_test::FixedFileTime}));
    EXPECT_EQ(values[5].first, "DeviceId");
    EXPECT_EQ(values[5].second, engine::reflect::Value(std::string()));
    EXPECT_EQ(Extensions::GetDictionaryWithObjectValue(install, false).size(), 15u);
}

TEST(GameEventExtensions, PurchaseSecretsStayOutOfEveryMapAndLogText) {
    events_test::FixedClock fixed;
    auto purchase = Purchase(Price("0.99"));
    // Generic, because the maps it is given hold different value types; only the names matter for
    // this check.
    auto names = [](const auto& map) {
        std::vector<std::string> out;
        for (const auto& entry : map) out.push_back(entry.first);
        return out;
    };
    for (const auto& list : {names(Extensions::GetDictionary(*purchase, false)),
                             names(Extensions::GetDictionaryWithObjectValue(*purchase, false)),
                             names(Extensions::GetChildEventParams(*purchase))}) {
        for (const char* secret : {"TransactionId", "Receipt"})
            EXPECT_EQ(std::count(list.begin(), list.end(), secret), 0) << secret;
        // Finding Price once proves that the purchase members were listed at all. Without it, an
        // empty map would pass the checks for absent names.
        EXPECT_EQ(std::count(list.begin(), list.end(), "Price"), 1);
    }
    std::string log = Extensions::GetLog(Extensions::GetDictionary(*purchase, true));
    EXPECT_EQ(log.find("txn-5501"), std::string::npos);
    EXPECT_EQ(log.find("receipt-abc"), std::string::npos);
    EXPECT_NE(log.find("Price: 0.99, "), std::string::npos) << log;
    // The backend still gets both.
    std::string json = JsonOf(*purchase);
    EXPECT_NE(json.find(R"("TransactionId":"txn-5501","Receipt":"receipt-abc")"), std::string::npos) << json;
}

TEST(GameEventExtensions, LogTexts) {
    // Each pair is followed by a comma and a space, the last one included, so text joined after it
    // needs no separator.
    EXPECT_EQ(Extensions::GetLog(EventParams{{"a", "1"}, {"b", "2"}}), "a: 1, b: 2, ");
    EXPECT_EQ(Extensions::GetLog(EventParams{}), "");
    // A null entry is left out with its name, while an empty one keeps its name and prints nothing
    // after the colon.
    EXPECT_EQ(Extensions::GetLog(EventTextMap{{"a", "1"}, {"n", std::nullopt}, {"b", ""}}), "a: 1, b: , ");

    // List items end in a comma without a space, and zeros are kept. Floats again get seven
    // significant digits, and pairs are wrapped in square brackets.
    EXPECT_EQ(Extensions::Log(std::vector<int>{3, 5, 0}), "3,5,0,");
    EXPECT_EQ(Extensions::Log(std::vector<int>{}), "");
    EXPECT_EQ(Extensions::Log(std::vector<float>{0.5f, 1234567.8f}), "0.5,1234568,");
    EXPECT_EQ(Extensions::Log(std::vector<std::pair<std::string, int>>{{"gold", 3}, {"wood", 5}}),
              "[gold, 3],[wood, 5],");
}
