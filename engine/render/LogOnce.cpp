/*
 * Lets a message through only the first time its key is seen, until the keys are reset. Warnings
 * and errors share one set, so a key used for a warning also silences an error.
 */
#include "engine/render/LogOnce.h"

#include <mutex>
#include <string>
#include <unordered_set>

#include "engine/core/Debug.h"

namespace engine {
namespace {

std::mutex seenMutex;
std::unordered_set<std::string>& Seen() {
    static std::unordered_set<std::string> seen;
    return seen;
}

bool LogOnce(LogLevel level, std::string_view key, std::string_view message) {
    {
        std::lock_guard lock(seenMutex);
        if (!Seen().emplace(key).second) return false;
    }
    // Runs outside the lock, so a slow write holds up no other caller.
    Debug::Write(level, message);
    return true;
}

}  // namespace

bool LogWarningOnce(std::string_view key, std::string_view message) { return LogOnce(LogLevel::Warning, key, message); }
bool LogErrorOnce(std::string_view key, std::string_view message) { return LogOnce(LogLevel::Error, key, message); }

void ResetLogOnceForTests() {
    std::lock_guard lock(seenMutex);
    Seen().clear();
}

}  // namespace engine
