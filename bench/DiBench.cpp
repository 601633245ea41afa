#include <benchmark/benchmark.h>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"

namespace {

struct Service {
    int Value = 1;
};
struct Consumer {
    Service* service = nullptr;
    void Construct(Service& s) { service = &s; }
};
struct Tick {
    float Delta = 0.05f;
};

// Resolving a built single: what every injection of a scene object costs.
void ResolveSingle(benchmark::State& state) {
    engine::di::Container container;
    container.Bind<Service>();
    for (auto _ : state) benchmark::DoNotOptimize(&container.Resolve<Service>());
}
BENCHMARK(ResolveSingle);

// Building and injecting an unbound object from a scene container.
void InstantiateFromChild(benchmark::State& state) {
    engine::di::Container project;
    project.Bind<Service>();
    auto scene = project.CreateChild();
    for (auto _ : state) benchmark::DoNotOptimize(scene->Instantiate<Consumer>());
}
BENCHMARK(InstantiateFromChild);

// The game tick goes to every tick rule twenty times a second.
void FireToSubscribers(benchmark::State& state) {
    engine::di::SignalBus bus;
    bus.DeclareSignal<Tick>();
    float total = 0;
    for (int64_t i = 0; i < state.range(0); ++i) bus.Subscribe<Tick>([&total](const Tick& t) { total += t.Delta; });
    for (auto _ : state) bus.Fire(Tick{});
    benchmark::DoNotOptimize(total);
}
BENCHMARK(FireToSubscribers)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
