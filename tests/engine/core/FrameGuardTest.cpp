#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreFixture.h"
#include "engine/core/World.h"
#include "engine/rx/Rx.h"

using namespace engine;

namespace core_test {
namespace {

// One throwing callback of each kind, registered before a healthy one of the same kind.
class FrameGuards : public CoreTest {
protected:
    // Outlives the probes, which write to it until the fixture's reset ends them.
    std::vector<std::string> journal;
};

TEST_F(FrameGuards, AThrowingCallbackSilencesNoOtherCallback) {
    int frameEvents = 0, lateEvents = 0, ticks = 0, endOfFrame = 0, updates = 0;
    FrameEvents::Add(FramePhase::Update, [] { throw 42; });
    FrameEvents::Add(FramePhase::Update, [&] { ++frameEvents; });
    FrameEvents::Add(FramePhase::LateUpdate, [] { throw std::runtime_error("late"); });
    FrameEvents::Add(FramePhase::LateUpdate, [&] { ++lateEvents; });
    auto badTick = rx::Interval(0.25).Subscribe([](int64_t) { throw std::logic_error("tick"); });
    auto goodTick = rx::Interval(0.25).Subscribe([&](int64_t) { ++ticks; });
    loop.SetInputHook([] { throw "not an exception class"; });
    auto& probe = GameObject::Create("P").AddComponent<Probe>(journal, "p");
    probe.OnUpdate = [&](Probe&) {
        ++updates;
        auto& world = detail::World::Get();
        world.RunWhenSafe([] { throw 7; });
        world.RunWhenSafe([&] { ++endOfFrame; });
    };

    Frames(3);
    EXPECT_EQ(updates, 3) << "the input hook's throw ends nothing";
    EXPECT_EQ(frameEvents, 3);
    EXPECT_EQ(lateEvents, 3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(endOfFrame, 3);
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("unknown exception")));
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("tick")));
    probe.OnUpdate = nullptr;
    badTick.Dispose();
    goodTick.Dispose();
}

// Work held back while lifecycle callbacks run used to run from a destructor,
// where a throw ends the process.
TEST_F(FrameGuards, WorkHeldBackByACascadeRunsGuardedOnceItEnds) {
    int after = 0;
    auto& go = GameObject::Create("Host");
    auto& probe = go.AddComponent<Probe>(journal, "p");
    probe.OnDisabled = [&](Probe&) {
        auto& world = detail::World::Get();
        world.RunWhenSafe([] { throw std::runtime_error("held back"); });
        world.RunWhenSafe([&] { ++after; });
        EXPECT_EQ(after, 0) << "held until the cascade ends";
    };
    go.SetActive(false);
    probe.OnDisabled = nullptr;
    EXPECT_EQ(after, 1);
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("held back")));
}

}  // namespace
}  // namespace core_test
