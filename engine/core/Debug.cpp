#include "engine/core/Debug.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Threads.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<int, std::shared_ptr<Debug::Listener>>> listeners;
    int nextId = 1;
    std::atomic<bool> stderrEnabled{true};
};

Registry& registry() {
    // Never destroyed: destructors that run at exit may still log.
    static Registry* r = new Registry();
    return *r;
}

thread_local bool insideListener = false;

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

namespace {

void Deliver(LogLevel level, const std::string& line) {
    auto& r = registry();
    if (insideListener) return;
    std::vector<std::shared_ptr<Debug::Listener>> snapshot;
    {
        std::lock_guard lock(r.mutex);
        snapshot.reserve(r.listeners.size());
        for (auto& entry : r.listeners) snapshot.push_back(entry.second);
    }
    insideListener = true;
    for (auto& listener : snapshot) {
        // A listener that throws must neither reach the code that logged nor silence the others.
        try {
            (*listener)(level, line);
        } catch (...) {
        }
    }
    insideListener = false;
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view message) {
    auto& r = registry();
    std::string line(message);
    if (r.stderrEnabled.load(std::memory_order_relaxed)) {
        std::fprintf(stderr, "[%s] %s\n", ToString(level), line.c_str());
    }
    if (insideListener) return;
    // Listeners (the support desk, the bug mailer) are game code: they hear
    // every line on the main thread, in order, whichever thread logged it.
    if (!MainThread::IsMainThread()) {
        MainThread::Post([level, line = std::move(line)] { Deliver(level, line); });
        return;
    }
    Deliver(level, line);
}

int Debug::AddListener(Listener listener) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    int id = r.nextId++;
    r.listeners.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
    return id;
}

void Debug::RemoveListener(int id) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Debug::SetStderrEnabled(bool enabled) { registry().stderrEnabled = enabled; }
bool Debug::StderrEnabled() { return registry().stderrEnabled; }

}  // namespace engine
