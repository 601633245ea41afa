/*
 * Checks how EventController delivers events: named ones to subscribers of that name and then to
 * the catch-all subscribers, typed data events to callbacks of the same type. Recorders append
 * their label and the event name to a shared journal, so one comparison checks both who ran and in
 * what order. The controller is a shared instance, so the fixture resets it before and after each
 * test to keep subscriptions from leaking into the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/signals/EventController.h"

namespace {

using Journal = std::vector<std::string>;

class Recorder : public IEventSubscriber {
public:
    Recorder(Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}

    // The entry is written before Then runs, so a handler that throws or posts again has already
    // left its mark.
    void OnEvent(const std::string& eventName) override {
        journal.push_back(label + ":" + eventName);
        if (Then) Then(eventName);
    }

    std::function<void(const std::string&)> Then;

private:
    // Held by reference, so the journal must outlive the recorder; the fixture declares it ahead
    // of its recorders for that reason.
    Journal& journal;
    std::string label;
};

class EventControllerTest : public ::testing::Test {
protected:
    void TearDown() override { EventController::ResetInstance(); }

    // The comma operator runs the reset first, then binds bus to the instance fetched after it.
    EventController& bus = (EventController::ResetInstance(), EventController::Instance());
    Journal journal;
    Recorder a{journal, "A"};
    Recorder b{journal, "B"};
    Recorder all{journal, "All"};
};

TEST_F(EventControllerTest, NamedSubscribersRunInOrderThenTheCatchAll) {
    // Subscribed first yet expected last: the catch-all's place doesn't depend on when it was
    // subscribed.
    bus.SubscribeToAllEvents(all);
    bus.Subscribe("GameReset", a);
    bus.Subscribe("GameReset", b);
    bus.Subscribe("GameReset", a);  // twice: runs twice

    bus.PostEvent("GameReset");
    EXPECT_EQ(journal, (Journal{"A:GameReset", "B:GameReset", "A:GameReset", "All:GameReset"}));

    journal.clear();
    bus.PostEvent("TabsUpdated");  // nobody subscribed the name
    EXPECT_EQ(journal, (Journal{"All:TabsUpdated"}));

    journal.clear();
    bus.PostEvent("gamereset");  // names are compared exactly
    EXPECT_EQ(journal, (Journal{"All:gamereset"}));
}

TEST_F(EventControllerTest, UnsubscribeRemovesTheLastOccurrenceOnly) {
    bus.Subscribe("GameReset", a);
    bus.Subscribe("GameReset", b);
    bus.Subscribe("GameReset", a);
    // The list is A, B, A here. Dropping the last A leaves A, B, while dropping the first would
    // leave B, A and fail the comparison.
    bus.Unsubscribe("GameReset", a);

    bus.PostEvent("GameReset");
    EXPECT_EQ(journal, (Journal{"A:GameReset", "B:GameReset"}));
}

TEST_F(EventControllerTest, UnsubscribeFromEveryNameLeavesTheCatchAll) {
    bus.Subscribe("AgeUnlock", a);
    bus.Subscribe("ItemCrafted", a);
    bus.Subscribe("ItemCrafted", b);
    bus.SubscribeToAllEvents(a);

    // Without a name, this takes a out of both pairs but not out of the catch-all list, which is
    // why A:ItemCrafted now comes after B:ItemCrafted.
    bus.Unsubscribe(a);
    bus.PostEvent("AgeUnlock");
    bus.PostEvent("ItemCrafted");
    EXPECT_EQ(journal, (Journal{"A:AgeUnlock", "B:ItemCrafted", "A:ItemCrafted"}));

    // Emptied pairs stay, in first-subscribed order.
    ASSERT_EQ(bus.Pairs().size(), 2u);
    EXPECT_EQ(bus.Pairs()[0].Name, "AgeUnlock");
    EXPECT_EQ(bus.Pairs()[1].Name, "ItemCrafted");

    journal.clear();
    bus.UnsubscribeToAllEvents(a);
    bus.PostEvent("AgeUnlock");
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventControllerTest, UnsubscribingUnknownNamesChangesNothing) {
    bus.Subscribe("GameReset", a);
    bus.Unsubscribe("TabsUpdated", a);
    bus.Unsubscribe("GameReset", b);
    bus.UnsubscribeToAllEvents(a);

    EXPECT_EQ(bus.Pairs().size(), 1u);
    bus.PostEvent("GameReset");
    EXPECT_EQ(journal, (Journal{"A:GameReset"}));
}

TEST_F(EventControllerTest, ChangesDuringAPostTakeEffectFromTheNextPost) {
    Recorder late{journal, "Late"};
    // The first post still reaches b, although a has just unsubscribed it, and doesn't reach late.
    // The second post finds only late under GameReset.
    a.Then = [&](const std::string&) {
        bus.Unsubscribe("GameReset", a);
        bus.Unsubscribe("GameReset", b);
        bus.Subscribe("GameReset", late);
        bus.Subscribe("CraftedItemSelected", late);  // a new name grows the pairs mid-post
    };
    bus.Subscribe("GameReset", a);
    bus.Subscribe("GameReset", b);

    bus.PostEvent("GameReset");
    EXPECT_EQ(journal, (Journal{"A:GameReset", "B:GameReset"}));

    journal.clear();
    bus.PostEvent("GameReset");
    EXPECT_EQ(journal, (Journal{"Late:GameReset"}));
}

TEST_F(EventControllerTest, AHandlerMayPostAgain) {
    a.Then = [&](const std::string& name) {
        if (name == "AgeUnlock") bus.PostEvent("TabsUpdated");
    };
    bus.Subscribe("AgeUnlock", a);
    bus.Subscribe("TabsUpdated", b);
    bus.SubscribeToAllEvents(all);

    bus.PostEvent("AgeUnlock");
    // The nested post finishes inside A's handler, so both TabsUpdated entries come before the
    // outer post gets to All:AgeUnlock.
    EXPECT_EQ(journal, (Journal{"A:AgeUnlock", "B:TabsUpdated", "All:TabsUpdated", "All:AgeUnlock"}));
}

TEST_F(EventControllerTest, AThrowingHandlerStopsThePostAndReachesThePoster) {
    a.Then = [](const std::string&) { throw std::runtime_error("boom"); };
    bus.Subscribe("GameReset", a);
    bus.Subscribe("GameReset", b);
    bus.SubscribeToAllEvents(all);

    EXPECT_THROW(bus.PostEvent("GameReset"), std::runtime_error);
    // A is journalled before it throws; B and the catch-all never get their turn.
    EXPECT_EQ(journal, (Journal{"A:GameReset"}));
}

TEST_F(EventControllerTest, ADestroyedSubscriberIsSkippedNotCalled) {
    auto gone = std::make_unique<Recorder>(journal, "Gone");
    auto dropped = std::make_unique<Recorder>(journal, "Dropped");
    bus.Subscribe("GameReset", *gone);
    bus.Subscribe("GameReset", a);
    bus.Subscribe("GameReset", *dropped);
    bus.SubscribeToAllEvents(*gone);
    // Destroyed while still subscribed both by name and as a catch-all, with no unsubscribe call,
    // so the post has to skip it in both places.
    gone.reset();
    // One handler destroys a later one in the middle of the post.
    a.Then = [&](const std::string&) { dropped.reset(); };

    bus.PostEvent("GameReset");
    EXPECT_EQ(journal, (Journal{"A:GameReset"}));
}

TEST_F(EventControllerTest, DataEventsReachSubscribersOfExactlyTheirType) {
    struct Crafted {
        std::string Id;
    };
    std::vector<std::string> seen;
    EventHandler first = bus.SubscribeDataEvent<Crafted>([&](const Crafted& c) { seen.push_back("1:" + c.Id); });
    bus.SubscribeDataEvent<Crafted>([&](const Crafted& c) { seen.push_back("2:" + c.Id); });
    bus.SubscribeDataEvent<int>([&](const int& n) { seen.push_back("int:" + std::to_string(n)); });
    EXPECT_EQ(first.Type, std::type_index(typeid(Crafted)));

    bus.PostDataEvent(Crafted{"planks"});
    // The type must match exactly: were 2.5 converted for the int callback, seen would also hold
    // "int:2".
    bus.PostDataEvent(2.5);  // nobody subscribed double
    EXPECT_EQ(seen, (std::vector<std::string>{"1:planks", "2:planks"}));

    seen.clear();
    bus.UnsubscribeFromDataEvent(first);
    bus.UnsubscribeFromDataEvent(first);  // twice is harmless
    bus.PostDataEvent(Crafted{"bricks"});
    bus.PostDataEvent(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"2:bricks", "int:7"}));
}

TEST_F(EventControllerTest, ADataCallbackUnsubscribedDuringAPostIsNotCalled) {
    std::vector<int> seen;
    // Declared ahead of the first callback, which captures it by reference, and assigned only
    // after that callback is subscribed. By the time of the post it holds the second
    // subscription's handle.
    EventHandler second;
    bus.SubscribeDataEvent<int>([&](const int& n) {
        seen.push_back(n);
        bus.UnsubscribeFromDataEvent(second);
    });
    second = bus.SubscribeDataEvent<int>([&](const int& n) { seen.push_back(-n); });

    bus.PostDataEvent(3);
    // A call to the second callback would have added -3. Unlike named subscribers, which still run
    // in the current post after being unsubscribed, a data callback drops out at once.
    EXPECT_EQ(seen, (std::vector<int>{3}));
}

// Uses no fixture, so it resets the controller itself at both ends.
TEST(EventControllerSingletonTest, OneInstanceUntilReset) {
    EventController::ResetInstance();
    Journal journal;
    Recorder a{journal, "A"};
    EventController& first = EventController::Instance();
    first.Subscribe("GameReset", a);
    EXPECT_EQ(&EventController::Instance(), &first);

    EventController::ResetInstance();
    // The instance fetched after the reset no longer has a's subscription, so the post leaves the
    // journal empty.
    EventController::Instance().PostEvent("GameReset");
    EXPECT_TRUE(journal.empty());
    EventController::ResetInstance();
}

}  // namespace
