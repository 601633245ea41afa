/*
 * Takes local notifications from settings rows to the list a recording platform keeps, with no
 * device involved. A test turns rows into a rule with Make and fires the pause signal on the bus;
 * the rule, given the handler pool and the service, then schedules through the Android handler
 * onto the platform, and the resume signal cancels it all. Pending turns the recorded fire times
 * back into delays on the manual clock, and these are compared with the expected lists. The last
 * test uses no rule and follows the mock handler's log lines frame by frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/sdk/RecordingLocalNotifications.h"
#include "framework/config/GeneralSettingsRegistry.h"
#include "framework/config/LocalPushNotificationSettingsRegistry.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/InstallSignals.h"
#include "services/push/AndroidPushNotificationHandler.h"
#include "services/push/LocalPushNotificationService.h"
#include "services/push/MockPushNotificationHandler.h"
#include "engine/core/FrameEvents.h"
#include "services/push/ScheduleLocalPushNotificationsRule.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using namespace Services::PushNotifications;
using Data::LocalPushNotificationSettings;
using Data::PushNotificationType;

// The handler named full is built over one such object, so a test changes Seconds between cases
// instead of building a new handler.
class FixedFullTime final : public Handlers::IRawResourcesFullTime {
public:
    int64_t SecondsToFullRawResources() override { return Seconds; }
    int64_t Seconds = 0;
};

// An aggregate, so a test names just the fields it cares about. Designated initializers must
// follow the declaration order here, so moving a field breaks the calls that use it.
struct RowShape {
    PushNotificationType Type = PushNotificationType::ReturnToGame;
    int DelayBefore = 0;
    int DelayAfter = 0;
    int Interval = 0;
    int RepeatTimes = 1;
    int Priority = 0;
    std::string Title = "title";
};

LocalPushNotificationSettings Row(RowShape shape) {
    LocalPushNotificationSettings row;
    row.Type = shape.Type;
    row.DelayBefore = shape.DelayBefore;
    row.DelayAfter = shape.DelayAfter;
    row.Interval = shape.Interval;
    row.RepeatTimes = shape.RepeatTimes;
    row.Priority = shape.Priority;
    row.TitleLocId = shape.Title;
    // The body key differs from the title key, \"title\" against \"title_body\", so a mix-up of
    // the two shows in the test that reads both texts.
    row.BodyLocId = shape.Title + "_body";
    return row;
}

// The real service and platform handler over the recording platform.
class Notifications : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Signals::InstallSignals(bus);
        for (auto* h : std::initializer_list<Handlers::AbstractPushNotificationDataHandler*>{&full, &back1, &back2, &back3})
            h->Construct(general);
        pool.Add(PushNotificationType::AllResourcesFull, full);
        pool.Add(PushNotificationType::ReturnToGame, back1);
        pool.Add(PushNotificationType::ReturnToGame2, back2);
        pool.Add(PushNotificationType::ReturnToGame3, back3);
    }
    // The two lambdas stand in for the player's switch and for localization. The first reads
    // pushActive through this at the time of the call, so a test can flip it after Make; the
    // second puts brackets round the key, so \"[title]\" proves that the text went through it.
    void Make(std::vector<LocalPushNotificationSettings> rows) {
        rule = std::make_unique<ScheduleLocalPushNotificationsRule>(
            service, pool, std::move(rows), bus, [this] { return pushActive; },
            [](const std::string& key) { return "[" + key + "]"; });
        rule->Initialize();
    }
    void Pause(bool pause) { bus.Fire(GameSignals::GamePause(pause)); }
    // Delays in seconds of what is pending on the platform, per channel in order.
    std::vector<std::pair<std::string, int64_t>> Pending() const {
        std::vector<std::pair<std::string, int64_t>> out;
        // No frame runs between a pause and this reading, so the difference from now is the delay
        // as scheduled, in whole seconds.
        for (const auto& n : platform.Pending())
            out.emplace_back(n.ChannelId, (n.FireAtUtcMs - clock.UtcNowMilliseconds()) / 1000);
        return out;
    }

    engine::di::SignalBus bus;
    Data::GeneralSettings general;
    engine::sdk::RecordingLocalNotifications platform;
    AndroidPushNotificationHandler android{platform};
    LocalPushNotificationService service{android};
    FixedFullTime production;
    Handlers::SendAllResourcesFullDataHandler full{production};
    Handlers::SendReturnToGameDataHandler back1;
    Handlers::SendReturnToGameDataHandler2 back2;
    Handlers::SendReturnToGameDataHandler3 back3;
    LocalPushNotificationHandlerPool pool;
    // Declared after the bus, service and pool it is built with, so it is destroyed before them.
    std::unique_ptr<ScheduleLocalPushNotificationsRule> rule;
    bool pushActive = true;
};

using Schedule = std::vector<std::pair<std::string, int64_t>>;

TEST_F(Notifications, TheThreeRemindersRepeatAtTheirIntervalsAfterTheirOffsets) {
    Make({Row({.Type = PushNotificationType::ReturnToGame, .DelayAfter = 86400, .Interval = 3600, .RepeatTimes = 3}),
          Row({.Type = PushNotificationType::ReturnToGame2, .DelayAfter = 86400, .Interval = 0, .RepeatTimes = 3,
               .Priority = 1}),
          Row({.Type = PushNotificationType::ReturnToGame3, .DelayAfter = 604800, .RepeatTimes = 1, .Priority = 2})});
    Pause(true);
    // A reminder fires one second past its DelayAfter, and repeats add the interval: 86400 gives
    // 86401, then 90001 and 93601. With an interval of 0 the three repeats share one moment.
    EXPECT_EQ(Pending(), (Schedule{{"ReturnToGame", 86401},
                                   {"ReturnToGame", 90001},
                                   {"ReturnToGame", 93601},
                                   {"ReturnToGame2", 86401},
                                   {"ReturnToGame2", 86401},
                                   {"ReturnToGame2", 86401},
                                   {"ReturnToGame3", 604801}}));
    ASSERT_FALSE(platform.Pending().empty());
    EXPECT_EQ(platform.Pending()[0].Title, "[title]");
    EXPECT_EQ(platform.Pending()[0].Text, "[title_body]");
    EXPECT_EQ(platform.Channels().at("ReturnToGame").Name, "ReturnToGame");
    // Three, three and one notifications make seven registrations, although there are just three
    // channels.
    EXPECT_EQ(platform.ChannelRegistrations(), 7) << "a channel is made afresh for each notification";
}

TEST_F(Notifications, TheFullStorageMomentComesFromTheProductionFiguresLessItsLeadTime) {
    struct Case {
        const char* Name;
        int64_t FullIn;
        int DelayBefore;
        int Interval;
        int RepeatTimes;
        Schedule Expected;
    };
    // The delay is FullIn less DelayBefore, without the extra second of the reminders: 3600 - 600
    // = 3000, and a repeat 1000 later gives 4000. In the third case 300 - 600 is negative, which
    // ends the row, although a repeat at 700 would lie ahead.
    const std::vector<Case> cases{
        {"ten minutes before full", 3600, 600, 0, 1, {{"AllResourcesFull", 3000}}},
        {"repeats an interval apart", 3600, 600, 1000, 2, {{"AllResourcesFull", 3000}, {"AllResourcesFull", 4000}}},
        {"full sooner than the lead: nothing, later repeats not tried", 300, 600, 1000, 3, {}},
        {"no production step yet", 0, 0, 0, 1, {}},
        {"at the moment itself", 1234, 0, 0, 1, {{"AllResourcesFull", 1234}}},
    };
    for (const Case& c : cases) {
        production.Seconds = c.FullIn;
        Make({Row({.Type = PushNotificationType::AllResourcesFull, .DelayBefore = c.DelayBefore,
                   .Interval = c.Interval, .RepeatTimes = c.RepeatTimes})});
        Pause(true);
        EXPECT_EQ(Pending(), c.Expected) << c.Name;
        // Resuming empties the platform, so the next case's list holds its own notifications
        // alone. The rule is then disposed because Make builds the next one while this one still
        // exists.
        Pause(false);
        rule->Dispose();
    }
}

TEST_F(Notifications, AReminderWithALeadTimeClampsToNothing) {
    // The lead of one second uses up the second a reminder adds, 0 + 1 - 1 = 0, and a delay of
    // zero schedules nothing. The interval is 0 too, so the repeat fares no better.
    Make({Row({.Type = PushNotificationType::ReturnToGame, .DelayBefore = 1, .RepeatTimes = 2})});
    Pause(true);
    EXPECT_TRUE(platform.Pending().empty());
}

TEST_F(Notifications, NothingIsScheduledWhenThePlayerSwitchedThemOffButResumingStillCancels) {
    Make({Row({.DelayAfter = 100})});
    Pause(true);
    ASSERT_EQ(platform.Pending().size(), 1u);
    Pause(false);
    pushActive = false;
    Pause(true);
    EXPECT_TRUE(platform.Pending().empty());
    Pause(false);
    // One cancel for each of the two resumes, including the second, which had nothing scheduled
    // before it.
    EXPECT_EQ(platform.ScheduledCancels(), 2);
    EXPECT_EQ(platform.DisplayedCancels(), 2) << "displayed ones go too";
}

TEST_F(Notifications, ResumingCancelsEverythingAndASecondPauseAddsNoMoreThanTheRowAllows) {
    LogCapture log;
    Make({Row({.DelayAfter = 100, .RepeatTimes = 2}), Row({.DelayAfter = 500, .RepeatTimes = 3, .Priority = 1})});
    Pause(true);
    EXPECT_EQ(Pending(), (Schedule{{"ReturnToGame", 101}, {"ReturnToGame", 101}, {"ReturnToGame", 501}}))
        << "the channel holds three: the second row adds one and logs the rest";
    Pause(true);
    EXPECT_EQ(platform.Pending().size(), 3u) << "no resume in between: nothing more";
    Pause(false);
    EXPECT_TRUE(platform.Pending().empty());
    // The service keeps its own record of what is scheduled, which must empty together with the
    // platform's list.
    EXPECT_FALSE(service.IsAnyNotificationDataScheduled());
    int sameType = 0;
    bool cleared = false;
    for (const auto& [level, line] : log.Lines()) {
        sameType += line.find("Trying to push more notification of the same type = ReturnToGame") != std::string::npos;
        cleared |= line.find("Cleared 3 notifications") != std::string::npos;
    }
    // The first pause asks for 2 + 3 = 5 with room for three, so two are refused; the second finds
    // the channel full and all five are refused.
    EXPECT_EQ(sameType, 2 + 5);
    EXPECT_TRUE(cleared);
}

TEST_F(Notifications, RowsGoInPriorityOrderKeepingTheRegistryOrderForTies) {
    Make({Row({.Type = PushNotificationType::ReturnToGame3, .DelayAfter = 3, .Priority = 2}),
          Row({.Type = PushNotificationType::ReturnToGame2, .DelayAfter = 2, .Priority = 1}),
          Row({.Type = PushNotificationType::ReturnToGame, .DelayAfter = 1, .Priority = 1})});
    Pause(true);
    // The delays, each one second over its row's, tell the rows apart. The two rows of priority 1
    // stay as listed, 3 before 2, so a sort that also looked at the delay would fail here.
    EXPECT_EQ(Pending(), (Schedule{{"ReturnToGame2", 3}, {"ReturnToGame", 2}, {"ReturnToGame3", 4}}));
}

TEST_F(Notifications, WithoutLocalNotificationsTheLastOneIsLoggedAfterItsDelayAndEveryDelayAfter) {
    LogCapture log;
    MockPushNotificationHandler mock;
    // Both calls use one channel. The second, with the shorter delay, must replace this one, so
    // its title may never appear in the log.
    mock.Schedule({"ReturnToGame", "Come back", "The kingdom waits", 2});
    mock.Schedule({"ReturnToGame", "Your", "storehouses are full", 1});
    // Counts over the whole captured log on every call, so the expected numbers are running
    // totals.
    auto lines = [&] {
        int n = 0;
        for (const auto& [level, line] : log.Lines()) {
            n += line == "<color=#0022aa>Your storehouses are full</color>";
            EXPECT_EQ(line.find("Come back"), std::string::npos) << "the earlier timer was not replaced";
        }
        return n;
    };
    // Three frames of 0.25 s stop just short of the one-second delay; the fourth frame reaches it,
    // and two more seconds bring the total to three.
    RunFor(0.75);
    EXPECT_EQ(lines(), 0);
    RunFor(0.25);
    EXPECT_EQ(lines(), 1);
    RunFor(2);
    EXPECT_EQ(lines(), 3);
    mock.ClearNotifications();
    RunFor(1);
    EXPECT_EQ(lines(), 4) << "clearing does not stop it, as on a system without notifications";
}

}  // namespace
