// Per-frame cost of animation: 1,000 concurrent tweens (plain values, UI
// rectangles, and sequences of four), 2,000 live particles (simulated, and
// steered through GetParticles/SetParticles as the resource flight does), and
// both together in a full engine frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenExtensions.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"

namespace {

// The step handed to tween updates and particle simulation, and in the full-frame benchmark to the
// clock, so results don't depend on how fast the machine runs.
constexpr float frame = 1.0f / 60.0f;

// Puts the engine's shared state into a known condition around one benchmark call. The library may
// call a benchmark function several times while it settles on an iteration count, so leftovers
// from one call would otherwise add to the next one's load. Declare it first in a benchmark:
// objects and tweens made before it would be reset away.
struct Fixture {
    Fixture() {
        engine::SceneManager::ResetForTests();
        engine::TweenManager::ResetForTests();
        engine::FrameEvents::Clear();
        // The members are already built when this body runs, so the address is valid; the
        // destructor takes it back before the clock dies.
        engine::Time::SetCurrent(&clock);
        engine::Random::Seed(1);
    }
    ~Fixture() {
        // Tweens go before the scene, since the UI ones act on components that the scene's objects
        // own.
        engine::TweenManager::ResetForTests();
        engine::SceneManager::ResetForTests();
        engine::FrameEvents::Clear();
        engine::Time::SetCurrent(nullptr);
    }
    engine::ManualClock clock;
    engine::FrameLoop loop;
};

void BM_ValueTweens1000(benchmark::State& state) {
    Fixture f;
    std::vector<float> values(1000);
    // The callbacks keep a reference to one element each, so the vector must not be resized once
    // the tweens exist. Endless loops keep the load at 1,000 however many iterations are run.
    for (auto& v : values) {
        engine::Tween::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 100, 2)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        // Calling the manager directly leaves the rest of the frame loop out of the measurement.
        engine::TweenManager::Update(frame, frame);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = engine::TweenManager::ActiveCount();
}
BENCHMARK(BM_ValueTweens1000);

void BM_UiTweens1000(benchmark::State& state) {
    Fixture f;
    auto& root = engine::GameObject::Create("Root");
    root.AddComponent<engine::RectTransform>();
    for (int i = 0; i < 1000; ++i) {
        auto& go = engine::GameObject::Create("Cell", &root);
        auto& rect = go.AddComponent<engine::RectTransform>();
        // Even cells move and odd cells scale, 500 of each, so both kinds of rectangle change are
        // in the figure.
        if (i % 2 == 0) {
            engine::DOAnchorPos(rect, {300, 200}, 2).SetLoops(-1, engine::LoopType::Yoyo);
        } else {
            engine::DOScale(rect, 1.2f, 1).SetEase(engine::Ease::InOutBack).SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
    for (auto _ : state) engine::TweenManager::Update(frame, frame);
    state.counters["tweens"] = engine::TweenManager::ActiveCount();
}
BENCHMARK(BM_UiTweens1000);

// 250 sequences of 4 parts: 1,000 tweens inside timelines.
void BM_Sequences250x4(benchmark::State& state) {
    Fixture f;
    std::vector<float> values(1000);
    for (int i = 0; i < 250; ++i) {
        auto& seq = engine::Sequence::Create();
        for (int k = 0; k < 4; ++k) {
            // Gives each part its own float: sequence 249, part 3 uses element 999, the last one.
            float& v = values[i * 4 + k];
            auto& t = engine::Tween::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1, 0.5f);
            // Parts 0 and 2 are appended, parts 1 and 3 join the one before, so a sequence is two
            // steps of two tweens. With 0.5 s a step and the 0.25 s pause, one pass lasts 1.25 s,
            // or 75 frames.
            k % 2 ? seq.Join(t) : seq.Append(t);
        }
        seq.AppendInterval(0.25f).SetLoops(-1, engine::LoopType::Restart);
    }
    for (auto _ : state) engine::TweenManager::Update(frame, frame);
    state.counters["tweens"] = 1000;
}
BENCHMARK(BM_Sequences250x4);

// Emits the whole count at once and leaves the rate at zero, so the population stays constant
// while timing runs. The object is inactive while its fields are set, so they are in place when it
// becomes active. The returned reference belongs to the scene and ends with the caller's Fixture.
engine::ParticleSystem& MakeParticles(int count) {
    auto& go = engine::GameObject::Create("Particles");
    go.SetActive(false);
    go.AddComponent<engine::RectTransform>();
    auto& system = go.AddComponent<engine::ParticleSystem>();
    system.MaxParticles = count;
    system.StartLifetime = 1e9f;  // they stay alive for the whole run
    system.RateOverTime = 0;
    system.PlayOnAwake = false;
    go.SetActive(true);
    system.Play();
    system.Emit(count);
    return system;
}

void BM_Particles2000(benchmark::State& state) {
    Fixture f;
    auto& system = MakeParticles(2000);
    for (auto _ : state) system.Simulate(frame);
    state.counters["particles"] = system.ParticleCount();
}
BENCHMARK(BM_Particles2000);

// Simulation plus a steering pass over every particle each frame.
void BM_Particles2000Steered(benchmark::State& state) {
    Fixture f;
    auto& system = MakeParticles(2000);
    // Sized to the particle limit and allocated once, so the timed loop reuses the same storage.
    std::vector<engine::Particle> buffer(system.MaxParticles);
    const engine::Vector3 target{500, 900, 0};
    for (auto _ : state) {
        system.Simulate(frame);
        int count = system.GetParticles(buffer);
        for (int i = 0; i < count; ++i) {
            // Closes one percent of the remaining gap and drops five percent of the velocity. A
            // particle at the origin moves by (5, 9, 0) in its first pass.
            engine::Vector3 toTarget = target - buffer[i].Position;
            buffer[i].Position += toTarget * 0.01f;
            buffer[i].Velocity = buffer[i].Velocity * 0.95f;
        }
        // The edits were made in the buffer, so they reach the system only through this call.
        system.SetParticles(buffer, count);
    }
    state.counters["particles"] = system.ParticleCount();
}
BENCHMARK(BM_Particles2000Steered);

// A whole engine frame with 1,000 tweens and 2,000 particles.
void BM_FrameWithTweensAndParticles(benchmark::State& state) {
    Fixture f;
    // RunFrame takes no time step, so the length of a frame has to come from the clock.
    f.clock.SetFrameStep(frame);
    std::vector<float> values(1000);
    for (auto& v : values) {
        engine::Tween::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 100, 2).SetLoops(-1, engine::LoopType::Yoyo);
    }
    auto& system = MakeParticles(2000);
    // One untimed frame first keeps the work of starting up new objects out of the average.
    f.loop.RunFrame();
    for (auto _ : state) f.loop.RunFrame();
    state.counters["tweens"] = engine::TweenManager::ActiveCount();
    state.counters["particles"] = system.ParticleCount();
}
BENCHMARK(BM_FrameWithTweensAndParticles);

}  // namespace

BENCHMARK_MAIN();
