/*
 * Exercises helpers that depend on the engine's frames and scene objects. Tests create objects
 * with a tagged component, move time on through Frames, and then look at counters or captured log
 * lines. Delayed calls and coroutines make no progress until frames are run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CoreFixture.h"
#include "framework/helpers/ProfilingExtensions.h"
#include "framework/helpers/TesselExtensions.h"
#include "framework/log/LogCapture.h"

namespace {

class Marker : public engine::Component {
public:
    explicit Marker(int tag) : Tag(tag) {}
    int Tag;
};

class EngineHelpers : public core_test::CoreTest {};

}  // namespace

// The count is still 1 after all five frames, so the delayed call isn't repeated. Without a delay
// the call waits for the next frame and doesn't run at once.
TEST_F(EngineHelpers, DoLaterWaitsGameTimeThenCallsOnce) {
    auto& host = engine::GameObject::Create("Host").AddComponent<Marker>(0);
    int calls = 0;
    Utils::TesselExtensions::DoLater(host, 0.5f, [&] { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 0);
    Frames(4);
    EXPECT_EQ(calls, 1);

    int nextFrame = 0;
    Utils::TesselExtensions::DoLater(host, [&] { ++nextFrame; });
    EXPECT_EQ(nextFrame, 0);
    Frames(1);
    EXPECT_EQ(nextFrame, 1);
}

// Tag 1 fails the condition and tag 3 sits on an inactive object, which is passed over even when
// it is the only match.
TEST_F(EngineHelpers, FindComponentOfTypeTakesTheFirstMatchingActiveOne) {
    engine::GameObject::Create("A").AddComponent<Marker>(1);
    auto& b = engine::GameObject::Create("B").AddComponent<Marker>(2);
    auto& hidden = engine::GameObject::Create("C").AddComponent<Marker>(3);
    hidden.GetGameObject().SetActive(false);
    EXPECT_EQ(Utils::TesselExtensions::FindComponentOfType<Marker>([](const Marker& m) { return m.Tag >= 2; }), &b);
    EXPECT_EQ(Utils::TesselExtensions::FindComponentOfType<Marker>([](const Marker& m) { return m.Tag == 3; }), nullptr);
}

TEST_F(EngineHelpers, ProfileWritesTheTimingLine) {
    LogCapture log;
    bool ran = false;
    Utils::Misc::ProfilingExtensions::Profile([&] { ran = true; }, "load");
    EXPECT_TRUE(ran);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].first, engine::LogLevel::Warning);
    // A find limited to position 0 tests for a prefix.
    EXPECT_EQ(log.Lines()[0].second.rfind("load: ", 0), 0u);
    EXPECT_EQ(log.Lines()[0].second.substr(log.Lines()[0].second.size() - 3), " ms");

    auto& host = engine::GameObject::Create("Host").AddComponent<Marker>(0);
    host.StartCoroutine(Utils::Misc::ProfilingExtensions::Profile(engine::WaitFrames(2), "wait"));
    // The wrapped routine waits two frames, and its line appears only once it has ended.
    Frames(3);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[1].first, engine::LogLevel::Info);
    EXPECT_EQ(log.Lines()[1].second.rfind("wait: ", 0), 0u);
}
