#pragma once

#include <cstddef>
#include <mutex>
#include <string>

namespace engine::di {
class SignalBus;
}

namespace Services {

// Collects the console log for the support desk and writes it, with the
// build and device facts, into "log.txt".
class UserReportingService {
public:
    // The newest text kept; older text is dropped from the front.
    static constexpr std::size_t MaxConsoleChars = 64 * 1024;
    static constexpr const char* LogFileName = "log.txt";

    explicit UserReportingService(engine::di::SignalBus& signalBus);
    ~UserReportingService();
    UserReportingService(const UserReportingService&) = delete;
    UserReportingService& operator=(const UserReportingService&) = delete;

    void Dispose();

    // From the engine log, on any thread. Credentials in the text are masked before it is kept.
    void SetConsoleText(const std::string& text);
    std::string ConsoleText() const;

    std::string PrepareLogData() const;
    // Writes "log.txt" in the persistent data folder anew; its full path, or empty when it cannot be written.
    std::string GetLogFilePath() const;

    // Tokens, keys and passwords in a log line, masked.
    static std::string Scrub(const std::string& text);

private:
    engine::di::SignalBus& signalBus;
    mutable std::mutex mutex;
    std::string _consoleText;
    int listener = -1;
};

}  // namespace Services
