#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Threads.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"

namespace {

struct Ping {};

// Main-thread-only services stop a debug build at once when another thread
// calls them, instead of corrupting their state now and then.
TEST(MainThreadChecks, SignalsAndResolvesFromAnotherThreadStopADebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "checked in debug builds only";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::MainThread::BindToCurrentThread();
            engine::di::SignalBus bus;
            bus.DeclareSignal<Ping>();
            std::thread([&] { bus.Fire(Ping{}); }).join();
        },
        "SignalBus::Fire called off the main thread");
    EXPECT_DEATH(
        {
            engine::MainThread::BindToCurrentThread();
            engine::di::Container container;
            std::thread([&] { container.TryResolve<Ping>(); }).join();
        },
        "Container::TryResolve called off the main thread");

    // On the main thread both go on as usual.
    engine::MainThread::BindToCurrentThread();
    engine::di::SignalBus bus;
    bus.DeclareSignal<Ping>().OptionalSubscriber();
    bus.Fire(Ping{});
    engine::di::Container container;
    EXPECT_EQ(container.TryResolve<Ping>(), nullptr);
}

}  // namespace
