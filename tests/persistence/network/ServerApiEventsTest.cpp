/*
 * Checks which analytics events ServerApi and the preload steps put on the signal bus, and what
 * those events carry. The fixture subscribes to the send requests and keeps them in order in Sent,
 * so a test calls the static ServerApi, then casts each recorded event to its concrete type.
 * Inventory counts, the researched tech count and the clock are set beforehand because the quest
 * event takes its levels and time from them. ServerApi keeps its state between calls, so the
 * second test resets it to see what the preload steps set on their own.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/FakePlatformGameServices.h"
#include "framework/formula/IInventoryCounts.h"
#include "framework/signals/AnalyticsSignals.h"
#include "persistence/analytics/GameProgressEvent.h"
#include "persistence/analytics/InstallEvent.h"
#include "persistence/analytics/QuestEvent.h"
#include "persistence/analytics/StartSessionEvent.h"
#include "persistence/network/AnonymousAuth.h"
#include "persistence/network/NetworkPreloadSteps.h"
#include "persistence/profile/ProfileRecords.h"
#include "tests/persistence/network/NetworkTestSupport.h"

namespace network_test {
namespace {

namespace Events = Network::Events;

class FakeCounts : public MathParserTK::IInventoryCounts {
public:
    // Looking the id up with count first keeps operator[] from adding an entry for an unknown id.
    float GetCountOf(const std::string& id) override { return Counts.count(id) ? Counts[id] : 0.0f; }
    std::map<std::string, float> Counts;
};

// Extends the network fixture with a recorder on its bus and an initialised ServerApi.
class ServerApiEventsTest : public NetworkLayerTest {
protected:
    void SetUp() override {
        NetworkLayerTest::SetUp();
        // Subscribed ahead of Initialize, so a request fired during it would be recorded too and
        // upset the size checks.
        bus.Subscribe<Signals::AnalyticsSignals::SendEventRequest>(
            [this](const Signals::AnalyticsSignals::SendEventRequest& r) { Sent.push_back(r); });
        Network::ServerApi::Initialize(network, networkSettings, bus);
    }
    std::vector<Signals::AnalyticsSignals::SendEventRequest> Sent;
};

TEST_F(ServerApiEventsTest, ProgressEventsGoToTheDispatcherNotAtOnce) {
    FakeCounts counts;
    // These four counts and the tech count of 5 all differ, so an event field filled from the
    // wrong source fails its check.
    counts.Counts = {{"!library", 3}, {"!Science", 12}, {"!Military", 4}, {"!Economy", 7}};
    Network::ServerApi::SetInventoryCounts(&counts);
    Network::ServerApi::SetResearchedTechCount([] { return 5; });
    clock.SetLocalOffsetSeconds(0);
    // With the local offset at 0 the time stamp equals UTC. The text form puts the month first, so
    // 03/04/2026 is the fourth of March.
    clock.SetUtcNowMilliseconds(1772600767000LL);  // 03/04/2026 05:06:07

    Data::PurchaseEventKeeper purchase;
    purchase.PurchaseType = "Building";
    purchase.PurchaseName = "farm";
    Network::ServerApi::SendPurchaseKeeperEvent(purchase);
    Network::ServerApi::SendQuestCompleteEvent("q7");
    Network::ServerApi::SendQuestCollectionEvent("q7");
    Network::ServerApi::SendInstallEvent();
    Network::ServerApi::SendIApPurchaseEvent();

    // Five sends leave four requests: the purchase, the completed quest, the collected quest and
    // the install. SendIApPurchaseEvent adds none here.
    ASSERT_EQ(Sent.size(), 4u);
    for (const auto& request : Sent) EXPECT_FALSE(request.ImmediateSending);
    auto* bought = dynamic_cast<Events::GameProgressEvent*>(Sent[0].Event.get());
    ASSERT_NE(bought, nullptr);
    // The event data joins type and name with an underscore: "Building" and "farm" give
    // "Building_farm".
    EXPECT_EQ(bought->EventData, "Building_farm");
    auto* quest = dynamic_cast<Events::QuestEvent*>(Sent[1].Event.get());
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->QuestId, "q7");
    EXPECT_EQ(quest->EventData, "q7_done");
    EXPECT_EQ(quest->UserId, TestDeviceId);
    EXPECT_EQ(quest->TimeStamp, "03/04/2026 05:06:07");
    EXPECT_EQ(quest->LibraryLevel, 3);
    EXPECT_EQ(quest->TechnologyLevel, 5);
    EXPECT_EQ(quest->KnowledgeSpentOnScience, 12);
    EXPECT_EQ(quest->KnowledgeSpentOnMilitary, 4);
    EXPECT_EQ(quest->KnowledgeSpentOnEconomy, 7);
    auto* collected = dynamic_cast<Events::GameProgressEvent*>(Sent[2].Event.get());
    ASSERT_NE(collected, nullptr);
    EXPECT_EQ(collected->EventData, "q7_collect");
    EXPECT_NE(dynamic_cast<Events::InstallEvent*>(Sent[3].Event.get()), nullptr);
}

TEST_F(ServerApiEventsTest, PreloadStepsStartTheSessionAndHandOverTheBackend) {
    // SetUp has already initialised ServerApi with the same network object. Without this reset the
    // last check could pass even if the preload steps handed nothing over.
    Network::ServerApi::ResetForTests();
    // Set to true so that the false expected below has to come from the steps.
    Network::ServerApi::UseFacebookID = true;
    engine::sdk::FakePlatformGameServices platform;
    Services::Authentication::AnonymousAuth social;
    Network::NetworkPreloadSteps steps;
    // Construct supplies the services, so it comes before the four steps, which are then called in
    // turn.
    steps.Construct(network, networkSettings, bus, social, platform);
    steps.SendStartSessionEvent();
    steps.InitializeAds();
    steps.InitializeSocialServices();
    steps.InitializeBackendAccess();

    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_FALSE(Sent[0].ImmediateSending);
    auto* session = dynamic_cast<Events::StartSessionEvent*>(Sent[0].Event.get());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->UserId, TestDeviceId);
    EXPECT_FALSE(Network::ServerApi::UseFacebookID);
    EXPECT_EQ(Network::ServerApi::NetworkDataService(), &network);
}

}  // namespace
}  // namespace network_test
