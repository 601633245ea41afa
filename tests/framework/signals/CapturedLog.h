/*
 * Collects engine log lines in memory through a listener registered for the object's lifetime,
 * with stderr output switched off meanwhile and its earlier setting put back on destruction. One
 * mutex guards the collected lines, so logging and reading may overlap.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace signals_test {

// The engine log's warnings and errors (and, when asked, info lines) while it
// lives, kept off stderr.
class CapturedLog {
public:
    struct Line {
        engine::LogLevel Level;
        std::string Text;
    };

    explicit CapturedLog(bool withInfo = false) : stderrWas(engine::Debug::StderrEnabled()) {
        engine::Debug::SetStderrEnabled(false);
        // The listener captures this, so the object must stay at one address; the deleted copy
        // operations ensure that.
        id = engine::Debug::AddListener([this, withInfo](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Info && !withInfo) return;
            std::lock_guard guard(mutex);
            lines.push_back({level, text});
        });
    }
    ~CapturedLog() {
        engine::Debug::RemoveListener(id);
        engine::Debug::SetStderrEnabled(stderrWas);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<Line> Lines() {
        std::lock_guard guard(mutex);
        return lines;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        // Lines() returns a copy and releases the mutex, which isn't recursive and so mustn't be
        // held here already.
        for (const Line& line : Lines()) texts.push_back(line.Text);
        return texts;
    }
    void Clear() {
        std::lock_guard guard(mutex);
        lines.clear();
    }

private:
    std::mutex mutex;
    std::vector<Line> lines;
    bool stderrWas;
    int id = 0;
};

}  // namespace signals_test
