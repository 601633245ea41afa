// Per-frame cost of the engine's frame loop: empty, with 10,000 active
// components doing trivial work, and with 10,000 routines waiting a frame.

#include <benchmark/benchmark.h>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

namespace {

class Spinner : public engine::Component {
public:
    // Written by both Update and Tick, so it is one running total for whichever of them the
    // benchmark drives.
    int Count = 0;
    // Never returns: each resume adds one to Count and suspends again, so the number of waiting
    // routines stays the same from frame to frame.
    engine::Routine Tick() {
        for (;;) {
            ++Count;
            co_await engine::NextFrame();
        }
    }

protected:
    void Update() override { ++Count; }
};

struct Fixture {
    Fixture() {
        engine::SceneManager::ResetForTests();
        engine::Time::SetCurrent(&clock);
    }
    // The destructor body runs before the members are destroyed, so the current time is unset
    // while clock still exists.
    ~Fixture() {
        engine::SceneManager::ResetForTests();
        engine::Time::SetCurrent(nullptr);
    }
    engine::ManualClock clock;
    engine::FrameLoop loop;
};

void BM_FrameLoopEmpty(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.loop.RunFrame();
}
BENCHMARK(BM_FrameLoopEmpty);

// range(0) components, range(1) of them per game object.
void BM_FrameLoopComponents(benchmark::State& state) {
    Fixture f;
    const int count = static_cast<int>(state.range(0));
    const int perObject = static_cast<int>(state.range(1));
    // Each pass fills a whole object, so count should be a multiple of perObject: 10,000 by 100
    // gives 100 objects, but 10,000 by 300 would create 10,200 components and skew the counter
    // below.
    for (int i = 0; i < count; i += perObject) {
        auto& go = engine::GameObject::Create("Spinner");
        for (int j = 0; j < perObject; ++j) go.AddComponent<Spinner>();
    }
    f.loop.RunFrame();  // Start for all
    for (auto _ : state) f.loop.RunFrame();
    // Rate divides the total by the elapsed time and invert turns that over: 10,000 components
    // over 1,000 frames in 0.1 s is 1e8 per second, shown as 10 ns.
    state.counters["ns/component"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoopComponents)->Args({10'000, 1})->Args({10'000, 100})->Unit(benchmark::kMicrosecond);

void BM_FrameLoopRoutines(benchmark::State& state) {
    Fixture f;
    const int count = static_cast<int>(state.range(0));
    auto& go = engine::GameObject::Create("Host");
    auto& host = go.AddComponent<Spinner>();
    host.SetEnabled(false);  // only the routines work
    for (int i = 0; i < count; ++i) host.StartCoroutine(host.Tick());
    for (auto _ : state) f.loop.RunFrame();
    benchmark::DoNotOptimize(host.Count);
}
BENCHMARK(BM_FrameLoopRoutines)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
