// Small GETs to one loopback host: through one client, which keeps its
// connection open between calls, and through a fresh client per call, which
// opens a new connection every time (as every call did before connections
// were kept). Over TLS the kept connection also saves the handshake.
#include <benchmark/benchmark.h>

#include "engine/net/HttpClient.h"
#include "fixtures/HttpServer.h"

namespace {

testing_support::HttpServer& Server() {
    static testing_support::HttpServer server;
    static const bool started = [] {
        server.Route("GET", "/ping", testing_support::CannedReply::Json(R"({"ok":true})"));
        return server.Start();
    }();
    (void)started;
    return server;
}

void BM_HttpGet_OneClientKeepsTheConnection(benchmark::State& state) {
    engine::HttpClient client;
    const std::string url = Server().Url("/ping");
    for (auto _ : state)
        if (!client.Send(engine::HttpRequest::Get(url)).Success) return state.SkipWithError("request failed");
}
BENCHMARK(BM_HttpGet_OneClientKeepsTheConnection)->Unit(benchmark::kMicrosecond);

void BM_HttpGet_NewConnectionEachCall(benchmark::State& state) {
    const std::string url = Server().Url("/ping");
    for (auto _ : state) {
        engine::HttpClient client;
        if (!client.Send(engine::HttpRequest::Get(url)).Success) return state.SkipWithError("request failed");
    }
}
BENCHMARK(BM_HttpGet_NewConnectionEachCall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
