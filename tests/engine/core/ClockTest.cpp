/*
 * Tests the time and chance primitives: the manual clock's frame arithmetic, calendar dates at
 * their edges, and seeded random sources that must repeat exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(ManualClock, FramesAdvanceByStepAndQueuedTime) {
    ManualClock clock(1'000'000);
    clock.SetFrameStep(0.5);
    clock.BeginFrame();
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.5f);
    // Advance moves real time at once (0.5 + 2.0 = 2.5), but the frame delta only takes it in at
    // the next BeginFrame.
    clock.Advance(2.0);
    EXPECT_DOUBLE_EQ(clock.RealtimeSinceStartup(), 2.5);
    clock.SetTimeScale(2);
    clock.BeginFrame();
    // The step plus the queued time is 0.5 + 2.0 = 2.5 s, doubled by the scale to 5.0. Scaled time
    // totals 0.5 + 5.0 = 5.5, while real time and UTC ignore the scale and stand at 3 s.
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 2.5f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 5.0f);
    EXPECT_DOUBLE_EQ(clock.RealtimeSinceStartup(), 3.0);
    EXPECT_DOUBLE_EQ(clock.TimeSinceStartup(), 5.5);
    EXPECT_EQ(clock.FrameCount(), 2);
    EXPECT_EQ(clock.UtcNowMilliseconds(), 1'003'000);
}

TEST(DateTime, CivilRoundTripAndUnixEpoch) {
    auto epoch = DateTime::FromParts(1970, 1, 1);
    ASSERT_TRUE(epoch);
    EXPECT_EQ(epoch->Ticks(), DateTime::UnixEpochTicks);
    auto leap = DateTime::FromParts(2024, 2, 29, 23, 59, 58, 123);
    ASSERT_TRUE(leap);
    EXPECT_EQ(leap->Year(), 2024);
    EXPECT_EQ(leap->Month(), 2);
    EXPECT_EQ(leap->Day(), 29);
    EXPECT_EQ(leap->Millisecond(), 123);
    // Two seconds after 23:59:58 on 29 February is already 1 March.
    EXPECT_EQ(leap->AddSeconds(2).Month(), 3);
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_EQ(DateTime::FromUnixMilliseconds(leap->ToUnixMilliseconds()), *leap);
    // Adding past the end stays at the maximum instead of overflowing.
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::FromParts(2026, 12, 27)->DayOfWeek(), 0);
}

TEST(Random, SeededSourceRepeatsAndStaysInRange) {
    RandomSource a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int v = a.Range(3, 7);
        EXPECT_EQ(v, b.Range(3, 7));
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        float f = a.Value();
        // Drawn only to keep b in step with a, or the next Range values would differ.
        b.Value();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(a.Range(5, 5), 5);
}
