/*
 * Drives the connection service with a fake device, a manual clock and hand-raised frames, so no
 * real time or network is involved. Construct hands over the settings and the fake; after that
 * GetInternetStatus answers directly, while the observable flag changes only when a timed check
 * runs during Update frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/Threads.h"
#include "engine/di/SignalBus.h"
#include "framework/config/NetworkSettings.h"
#include "framework/config/RegistryLoader.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/context/IInternetReachability.h"

namespace {

class FakeReachability : public Services::IInternetReachability {
public:
    bool IsInternetReachable() override {
        ++asked;
        return reachable;
    }
    // Tests flip this to change the device state; the counter next to it shows whether the service
    // is still polling.
    bool reachable = true;
    int asked = 0;
};

class InternetCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // A quarter second per frame makes four frames one second, and 0.25 is exact in binary, so
        // the sums carry no rounding error.
        clock.SetFrameStep(0.25);
        engine::Time::SetCurrent(&clock);
        engine::MainThread::BindToCurrentThread();
    }
    void TearDown() override {
        // The service goes first, while the frame events and clock it works with are still in
        // place. The clock pointer is then reset before the clock member is destroyed.
        service.Dispose();
        engine::FrameEvents::Clear();
        engine::MainThread::Clear();
        engine::Time::SetCurrent(nullptr);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Time advances before Update is raised, so listeners see the new frame's time.
            clock.BeginFrame();
            engine::FrameEvents::Raise(engine::FramePhase::Update);
        }
    }

    engine::ManualClock clock;
    engine::di::SignalBus bus;
    Config::NetworkSettings settings;
    FakeReachability reachability;
    // Declared last and thus destroyed first, before the objects passed to Construct.
    Services::CheckInternetConnectionService service;
};

}  // namespace

TEST_F(InternetCheck, FlagFollowsTheDeviceOncePerCheckInterval) {
    service.Construct(bus, settings, reachability);
    std::vector<bool> seen;
    // The returned subscription is discarded and later values still arrive, so dropping it does
    // not unsubscribe.
    service.GetInternetStatusAsObservable().Subscribe([&](bool online) { seen.push_back(online); });
    EXPECT_EQ(seen, (std::vector<bool>{true}));  // set at once, told at once

    reachability.reachable = false;
    EXPECT_FALSE(service.GetInternetStatus());  // the direct test does not wait
    // Three frames make 0.75 s, short of the interval; the next one reaches 1 s and triggers the
    // check.
    Frames(3);
    EXPECT_EQ(seen, (std::vector<bool>{true}));  // the flag waits for the 1 s check
    Frames(1);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    Frames(4);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));  // no change, no news
    reachability.reachable = true;
    Frames(4);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));

    service.Dispose();
    int asked = reachability.asked;
    // Eight frames are 2 s, time enough for two more checks if polling had survived Dispose.
    Frames(8);
    EXPECT_EQ(reachability.asked, asked);
}

TEST_F(InternetCheck, OfflineModeReportsNoConnectionEvenWithOne) {
    ASSERT_TRUE(Config::RegistryLoader::ReadText(R"({"_isOfflineMode": true, "_connectionCheckTimerInSeconds": 2.0})",
                                                 settings, "test"));
    service.Construct(bus, settings, reachability);
    EXPECT_TRUE(reachability.reachable);
    EXPECT_FALSE(service.GetInternetStatus());
    EXPECT_FALSE(service._internetStatus());
    // Starts as true so that false below proves the callback ran on subscribing.
    bool last = true;
    service.GetInternetStatusAsObservable().Subscribe([&](bool online) { last = online; });
    EXPECT_FALSE(last);
}
