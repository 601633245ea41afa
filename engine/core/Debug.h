#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log. Listeners receive every line on the main thread: a line
// logged on another thread reaches them when the main thread next drains its
// posted work. The stderr sink writes at once. Rich-text colour tags stay in
// the text.
class Debug {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns an id for RemoveListener. A listener may log; it is not re-entered for its own line.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
};

const char* ToString(LogLevel level);

}  // namespace engine
