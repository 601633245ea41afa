/*
 * Gathers log lines in a mutex-guarded list that tests read back as a copy.
 */
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

// Collects the engine log's lines for the life of the object and keeps them
// off stderr meanwhile.
class LogCapture {
public:
    // The stderr setting is read before it is switched off, so the destructor can put back what it
    // found, even for nested captures.
    LogCapture() : stderrWas(engine::Debug::StderrEnabled()) {
        engine::Debug::SetStderrEnabled(false);
        id = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(level, line);
        });
    }
    ~LogCapture() {
        // The listener uses this object's members, so it must go before they do.
        engine::Debug::RemoveListener(id);
        engine::Debug::SetStderrEnabled(stderrWas);
    }
    // The registered listener holds this object's address, which a copy would not share.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Returns a copy, so the caller can walk it while new lines still arrive.
    std::vector<std::pair<engine::LogLevel, std::string>> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }

private:
    std::mutex mutex;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    bool stderrWas;
    int id = 0;
};
