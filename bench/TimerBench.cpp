// One 0.25 s tick of Timer with 200 pending custom timers: the per-frame check,
// the Tick event to one listener and the custom-timer pass. Pending: none of
// them is due. Rolling: each tick one timer expires and its callback sets a
// new one, as the merchant and the trade do.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/time/Timer.h"

namespace {

// Lets the benchmark call the per-frame check without a frame loop around it.
class BenchTimer : public Timer {
public:
    void RunFrameCheck() { Update(); }
};

struct Fixture {
    Fixture() {
        engine::Debug::SetStderrEnabled(false);
        engine::SceneManager::ResetForTests();
        engine::Time::SetCurrent(&clock);
        engine::PlayerPrefs::SetStore(&prefs);
        timer = &engine::GameObject::Create("Timer").AddComponent<BenchTimer>();
        timer->SubscribeForEvent(TimerEventType::Tick, [this](const TimerEventArgs& args) { produced += args.DeltaTime; });
        timer->StartTimer();
    }
    ~Fixture() {
        engine::SceneManager::ResetForTests();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Time::SetCurrent(nullptr);
        engine::Debug::SetStderrEnabled(true);
    }
    engine::ManualClock clock;
    engine::PlayerPrefsStore prefs;
    BenchTimer* timer = nullptr;
    double produced = 0;
};

constexpr int TimerCount = 200;
constexpr double TickSeconds = 0.26;

void BM_TimerTickPendingTimers(benchmark::State& state) {
    Fixture f;
    for (int i = 0; i < TimerCount; ++i) f.timer->InvokeByTimer(1e7f, "pending", [](const TimerEventArgs&) {});
    for (auto _ : state) {
        f.clock.Advance(TickSeconds);
        f.timer->RunFrameCheck();
    }
    benchmark::DoNotOptimize(f.produced);
    if (f.timer->CustomTimerCount() != TimerCount) state.SkipWithError("a timer expired");
}
BENCHMARK(BM_TimerTickPendingTimers);

void BM_TimerTickOneTimerRollsOver(benchmark::State& state) {
    Fixture f;
    for (int i = 0; i < TimerCount - 1; ++i) f.timer->InvokeByTimer(1e7f, "pending", [](const TimerEventArgs&) {});
    std::function<void(const TimerEventArgs&)> again;
    again = [&](const TimerEventArgs&) { f.timer->InvokeByTimer(0.0f, "merchant", again); };
    f.timer->InvokeByTimer(0.0f, "merchant", again);
    for (auto _ : state) {
        f.clock.Advance(TickSeconds);
        f.timer->RunFrameCheck();
    }
    if (f.timer->CustomTimerCount() != TimerCount) state.SkipWithError("the rolling timer was lost");
}
BENCHMARK(BM_TimerTickOneTimerRollsOver);

}  // namespace

BENCHMARK_MAIN();
