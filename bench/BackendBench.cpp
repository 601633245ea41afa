// Profile upload and download of a 1 MB profile through the loopback backend.
// Counters: requests per second, and the bytes each request puts on the wire
// (request for the upload, answer for the download) against the profile's size.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/crypto/Bytes.h"
#include "engine/crypto/Gzip.h"
#include "persistence/backend_client/NimbrelService.h"

#include "fixtures/backend/TestBackend.h"

namespace {

namespace Nimbrel = TesselClientApi::Nimbrel;

// Shaped like a saved kingdom: inventory rows with ids, counts and dates.
std::string makeProfile(std::size_t size) {
    std::string text = R"({"PlayerData":{"ModelVersion":1,"Items":[)";
    // A fixed seed gives the same text on every call within one build, so the upload, download and
    // gzip figures describe the same data.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits by design. The low bits of such a generator repeat
        // quickly, the lowest merely alternating, so the shift drops eight of them before callers
        // take remainders as small as % 2.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    char row[160];
    for (int i = 0; text.size() < size - 64; ++i) {
        std::snprintf(row, sizeof row,
                      R"(%s{"Id":"res_%06u","Count":%u.%02u,"Max":%u,"Unlocked":%s,"Updated":"12/%02u/2026 %02u:%02u:%02u"})",
                      i ? "," : "", next() % 100000, next() % 1000000, next() % 100, next() % 10000000,
                      next() % 2 ? "true" : "false", next() % 28 + 1, next() % 24, next() % 60, next() % 60);
        text += row;
    }
    text += "]}}";
    // Fixes the length at exactly the requested size, which the ratios divide by and the download
    // check compares against.
    text.resize(size, ' ');
    return text;
}

// Starts the backend, then the client, then logs in and stores the profile. A failed step leaves
// ready false, and the benchmarks check that before using the client. The backend is declared
// first so that it outlives the client, as members are destroyed in reverse order.
struct Setup {
    testing_support::TestBackend backend;
    std::unique_ptr<Nimbrel::NimbrelService> client;
    std::string profile = makeProfile(1024 * 1024);
    bool ready = false;

    Setup() {
        backend.SetRecordRequests(false);
        if (!backend.Start()) return;
        Nimbrel::NimbrelSettings settings;
        // The address is asked for only after the backend has started.
        settings.ConfigurationUrl = backend.ConfigurationUrl();
        client = std::make_unique<Nimbrel::NimbrelService>(settings);
        if (!client->InitServices().get().IsSuccessed) return;
        Nimbrel::Accounts::DeviceLoginModel device;
        device.DeviceId = "bench-device";
        // The && chain stops at the first failure. Saving here gives the download benchmark
        // something to load even when it runs alone.
        ready = client->AccountService().DeviceLoginAsync(device).get().IsSuccessed &&
                client->GameService().SaveRaw(1, profile).get().IsSuccessed;
    }
};

// Built on the first call and shared by both network benchmarks, so login and the first save
// happen once per process and outside the timed loops.
Setup& setup() {
    static Setup s;
    return s;
}

void BM_ProfileUpload1MB(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("loopback backend not ready");
        return;
    }
    // The counter also holds traffic from the setup and earlier runs, so only the difference
    // belongs to this one.
    std::size_t before = s.backend.BytesReceived();
    for (auto _ : state) {
        auto result = s.client->GameService().SaveRaw(1, s.profile).get();
        if (!result.IsSuccessed) state.SkipWithError(result.ErrorMessage.c_str());
    }
    // Average bytes per request. If uploads took 262,144 bytes each, wire_ratio would be 0.25 for
    // the 1,048,576-byte profile.
    double wire = static_cast<double>(s.backend.BytesReceived() - before) / static_cast<double>(state.iterations());
    state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["wire_bytes"] = wire;
    state.counters["profile_bytes"] = static_cast<double>(s.profile.size());
    state.counters["wire_ratio"] = wire / static_cast<double>(s.profile.size());
}
// Most of a request is spent waiting in get(), which this thread's CPU time would miss; wall time
// also becomes the base of requests_per_s.
BENCHMARK(BM_ProfileUpload1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProfileDownload1MB(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("loopback backend not ready");
        return;
    }
    // The profile travels in the answer here, so the bytes sent by the backend are the ones that
    // count.
    std::size_t before = s.backend.BytesSent();
    for (auto _ : state) {
        auto result = s.client->GameService().Load().get();
        // Compares only the length, which keeps the check cheap beside the transfer; the content
        // is not compared.
        if (!result.IsSuccessed || result.Value.RawPlayerData.size() != s.profile.size())
            state.SkipWithError("download failed");
    }
    double wire = static_cast<double>(s.backend.BytesSent() - before) / static_cast<double>(state.iterations());
    state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["wire_bytes"] = wire;
    state.counters["profile_bytes"] = static_cast<double>(s.profile.size());
    state.counters["wire_ratio"] = wire / static_cast<double>(s.profile.size());
}
BENCHMARK(BM_ProfileDownload1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The client's own share of an upload: gzip of the profile.
void BM_ProfileGzip1MB(benchmark::State& state) {
    // Needs no backend, so it runs even when the setup fails, and the text is built before timing
    // starts.
    const std::string profile = makeProfile(1024 * 1024);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Gzip::Compress(engine::AsBytes(profile)));
}
BENCHMARK(BM_ProfileGzip1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
