/*
 * Drives the save rule with bus signals and a clock stepped by hand, and checks when a save is
 * written and when it is also uploaded. The record's version serves as the count of saves and the
 * fake upload's list as the count of uploads. Plain requests and the timer wait for a game tick,
 * while focus, quit and server requests act inside the signal itself.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameEvents.h"
#include "engine/di/SignalBus.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "persistence/profile/ProfileTestSupport.h"
#include "persistence/save/SavePlayerDataRule.h"

using namespace profile_test;
using Signals::ProgressSignals;

namespace {

// Frames of 0.05 s, each with one game tick, on the manual clock.
class SavePlayerDataRuleTiming : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Handler().NewProgressInit(false);
        Handler().IsProgressInit = true;
        bus.DeclareSignal<GameSignals::TimeTick>();
        clock.SetFrameStep(0.05);
        rule = std::make_unique<Services::GameRules::SavePlayerDataRule>(*manager, bus);
        rule->Initialize();
    }
    void TearDown() override {
        // The rule was built on the manager and the bus, so it goes before the base class takes
        // its own parts down.
        rule.reset();
        engine::FrameEvents::Clear();
        ProfileTest::TearDown();
    }
    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest frame, as the cast alone cuts off: 0.15 / 0.05 comes
        // out just under 3 in doubles and would give two steps.
        for (int step = 0, steps = static_cast<int>(seconds / 0.05 + 0.5); step < steps; ++step) {
            clock.BeginFrame();
            engine::FrameEvents::Raise(engine::FramePhase::Update);
            rule->GameTick(0.05f);
            FinishPeriodicSaves();
        }
    }
    // An accepted save raises the version by one and a refused one leaves it, so from a new
    // profile it counts saves.
    uint64_t Saves() const { return Record().Version; }

    engine::di::SignalBus bus;
    std::unique_ptr<Services::GameRules::SavePlayerDataRule> rule;
};

TEST_F(SavePlayerDataRuleTiming, RequestsWithinOneTickGiveOneSave) {
    for (int i = 0; i < 10; ++i) bus.Fire<ProgressSignals::SaveRequest>();
    EXPECT_EQ(Saves(), 0u);
    Play(0.05);
    EXPECT_EQ(Saves(), 1u);
    Play(0.05);
    EXPECT_EQ(Saves(), 1u);
    EXPECT_TRUE(upload.Sent.empty());
}

TEST_F(SavePlayerDataRuleTiming, TimerMarksASaveEveryThirtySecondsWithoutChanges) {
    Play(29.9);
    EXPECT_EQ(Saves(), 0u);
    // 598 frames have run; three more reach 30.05 s, one frame past the mark, which leaves room
    // for rounding in the summed steps.
    Play(0.15);
    EXPECT_EQ(Saves(), 1u);
    Play(30);
    EXPECT_EQ(Saves(), 2u);
}

TEST_F(SavePlayerDataRuleTiming, UploadRidesOnTheFirstMarkedSaveAfterTwoMinutes) {
    Play(100);
    bus.Fire<ProgressSignals::SaveRequest>();
    Play(0.05);
    EXPECT_TRUE(upload.Sent.empty());
    EXPECT_FALSE(rule->NeedRemoteSave());

    // The 120 s mark of the timer is the first marked save past two minutes.
    Play(20.1);
    ASSERT_EQ(upload.Sent.size(), 1u);
    EXPECT_EQ(upload.Sent.back(), manager->PrefsProgressCache());
    EXPECT_LT(rule->ServerTimePassed(), 1.0f);

    // The upload restarted the count, so this save stays local.
    bus.Fire<ProgressSignals::SaveRequest>();
    Play(0.05);
    EXPECT_EQ(upload.Sent.size(), 1u);
}

TEST_F(SavePlayerDataRuleTiming, ServerSaveRequestSavesAndUploadsAtOnce) {
    Play(10);
    const uint64_t before = Saves();
    bus.Fire<ProgressSignals::ServerSaveRequest>();
    EXPECT_EQ(Saves(), before + 1);
    EXPECT_EQ(upload.Sent.size(), 1u);
    EXPECT_EQ(rule->ServerTimePassed(), 0.0f);

    Play(10);
    bus.Fire<ProgressSignals::ServerSaveRequest>();
    EXPECT_EQ(upload.Sent.size(), 2u);
    EXPECT_EQ(rule->ServerTimePassed(), 0.0f);
}

TEST_F(SavePlayerDataRuleTiming, FocusLossWritesAtOnceFocusGainAlsoUploads) {
    Play(1);
    bus.Fire(GameSignals::GameFocus(false));
    EXPECT_EQ(Saves(), 1u);
    // Position 1 is right after the opening brace: the version is the first key, and a missing
    // cache would give npos.
    EXPECT_EQ(manager->PrefsProgressCache().value_or("").find("\"Version\":1,"), 1u);
    EXPECT_TRUE(upload.Sent.empty());

    bus.Fire(GameSignals::GameFocus(true));
    EXPECT_EQ(Saves(), 2u);
    ASSERT_EQ(upload.Sent.size(), 1u);
    EXPECT_NE(upload.Sent[0].find("\"Version\":2,"), std::string::npos);
}

// Closing the window used to lose everything since the last 30 s mark.
TEST_F(SavePlayerDataRuleTiming, QuittingWritesAtOnceWithoutAnUpload) {
    Play(10);
    EXPECT_EQ(Saves(), 0u);
    Record().CompletedQuests.push_back("q-before-quit");
    bus.Fire(GameSignals::GameQuit{});
    EXPECT_EQ(Saves(), 1u);
    EXPECT_NE(Data::DataManager::RawLoad().value_or("").find("q-before-quit"), std::string::npos);
    EXPECT_TRUE(upload.Sent.empty());
}

TEST_F(SavePlayerDataRuleTiming, RefusedSaveStillClearsTheMarkAndRestartsTheUploadCount) {
    Handler().IsProgressInit = false;
    // The marks at 30, 60, 90 and 120 s are all refused, yet the last still restarts the upload
    // count, leaving about 1 s.
    Play(121);
    EXPECT_EQ(Saves(), 0u);
    EXPECT_FALSE(rule->NeedSave());
    EXPECT_LT(rule->ServerTimePassed(), 2.0f);
    EXPECT_TRUE(upload.Sent.empty());
}

}  // namespace
