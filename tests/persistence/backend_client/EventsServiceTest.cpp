/*
 * Checks how SendEvents turns ready-made JSON texts into one POST and how the reply becomes a
 * result. Each test discovers and logs in before it sends. The checks cover both ends: the result
 * handed to the caller and the requests the backend recorded. A bad item stops the batch before it
 * reaches the network, while an HTTP reply passes its status on.
 */
#include <gtest/gtest.h>

#include "tests/persistence/backend_client/BackendClientFixture.h"

using namespace backend_test;
using testing_support::TestBackend;

namespace {

// Events as the event model writes them: all fifteen base members, then the subclass's own.
const std::string QuestEvent =
    R"({"EventId":"5f0c2a9e-1b7d-4c3e-9a41-0d2f6b8e7c15","EventName":"QuestEvent","EventData":"q_farm_done",)"
    R"("LocalUtcTime":134112345678901234,"EventSourceId":"00000000-0000-0000-0000-000000000000",)"
    R"("EventSourceName":null,"GameDataVersion":null,"DeviceId":"device-7f3a","DeviceName":"Desktop",)"
    R"("DeviceType":"android","Created":"0001-01-01T00:00:00","SessionId":"00000000-0000-0000-0000-000000000000",)"
    R"("ProfileId":null,"ServerName":null,"IPAddress":null,"KnowledgeSpentOnEconomy":0.0,)"
    R"("KnowledgeSpentOnMilitary":3.0,"KnowledgeSpentOnScience":12.5,"LibraryLevel":2.0,"QuestId":"q_farm",)"
    R"("TechnologyLevel":4,"UserId":"device-7f3a","TimeStamp":"12/18/2026 03:06:03"})";
const std::string EndSessionEvent =
    R"({"EventId":"9a3e1c55-0b2d-4f6e-8c71-2d4f6a8b0c13","EventName":"EndSessionEvent","EventData":"EndSessionEvent",)"
    R"("LocalUtcTime":134112345679901234,"EventSourceId":"00000000-0000-0000-0000-000000000000",)"
    R"("EventSourceName":null,"GameDataVersion":null,"DeviceId":"device-7f3a","DeviceName":"Desktop",)"
    R"("DeviceType":"android","Created":"0001-01-01T00:00:00","SessionId":"00000000-0000-0000-0000-000000000000",)"
    R"("ProfileId":null,"ServerName":null,"IPAddress":null,"SessionEndTimeStamp":"12/18/2026 03:16:03",)"
    R"("UserId":"device-7f3a"})";

}  // namespace

TEST_F(BackendClientTest, EventsArePostedAsOneJsonArrayInOrder) {
    DiscoverAndLogIn();
    // The second item has spaces before it and a newline after it. The comparison below expects
    // these to be trimmed and the rest of both texts to pass through byte for byte, so member
    // order and number forms such as 3.0 must survive.
    auto sent = Await(client->EventsService().SendEvents({QuestEvent, "  " + EndSessionEvent + "\n"}));
    ASSERT_TRUE(sent.IsSuccessed) << sent.ErrorMessage;
    ASSERT_EQ(backend.EventBatches().size(), 1u);
    EXPECT_EQ(backend.EventBatches()[0], "[" + QuestEvent + "," + EndSessionEvent + "]");

    auto request = backend.LastRequestTo("/api/SendEvents");
    EXPECT_EQ(request->Method, "POST");
    EXPECT_EQ(request->Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_TRUE(request->Header("Authorization").value_or("").starts_with("Bearer "));

    // An empty list is still posted, as an empty array, and counts as a success.
    ASSERT_TRUE(Await(client->EventsService().SendEvents({})).IsSuccessed);
    EXPECT_EQ(backend.EventBatches().back(), "[]");
}

TEST_F(BackendClientTest, ABatchWithAnItemThatIsNotAnObjectIsNotSent) {
    DiscoverAndLogIn();
    // An array, an object cut short, an empty text and a bare number: none is a complete JSON
    // object.
    for (const char* bad : {"[1]", "{\"a\":", "", "42"}) {
        SCOPED_TRACE(bad);
        auto sent = Await(client->EventsService().SendEvents({QuestEvent, bad}));
        EXPECT_FALSE(sent.IsSuccessed);
        // Status 0 marks a batch turned down without a request. The index in the message counts
        // from zero: QuestEvent is 0 and the bad item is 1.
        EXPECT_EQ(sent.StatusCode, 0);
        EXPECT_NE(sent.ErrorMessage.find("Event 1"), std::string::npos);
    }
    // The valid QuestEvent beside the bad item must not go out alone.
    EXPECT_TRUE(backend.RequestsTo("/api/SendEvents").empty());
}

TEST_F(BackendClientTest, EventReplyStatusesDecideTheOutcome) {
    DiscoverAndLogIn();
    // 204 with no body and 201 with an object both succeed with an empty message. For 503 and 400
    // the body text becomes the message.
    struct Case {
        int status;
        const char* body;
        bool success;
    } cases[] = {{204, "", true}, {201, "{}", true}, {503, "busy", false}, {400, "bad batch", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        TestBackend::Switch answer;
        answer.Status = c.status;
        answer.Body = c.body;
        backend.SetSwitch("/api/SendEvents", answer);
        auto sent = Await(client->EventsService().SendEvents({QuestEvent}));
        EXPECT_EQ(sent.IsSuccessed, c.success);
        EXPECT_EQ(sent.StatusCode, c.status);
        EXPECT_EQ(sent.ErrorMessage, c.success ? "" : c.body);
    }
}
