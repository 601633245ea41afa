/*
 * Collects engine log lines into one masked, bounded text and writes it to a file with build and
 * device facts. The constructor registers the listener, which passes each line through Scrub and
 * then appends it under the mutex. GetLogFilePath takes a copy of that text through PrepareLogData
 * when a file is wanted.
 */
#include "services/support/UserReportingService.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/sdk/DeviceInfo.h"
#include "framework/context/AppVersion.h"
#include "persistence/network/ServerApi.h"

namespace Services {

namespace {

// A cheap test that spares most lines the regexes. Each alternative in the Scrub patterns contains
// one of these words, so a new alternative there needs its word here too.
bool MayHoldSecret(const std::string& text) {
    static constexpr std::array<std::string_view, 7> words = {"bearer", "basic", "password", "passwd", "token",
                                                              "secret", "key"};
    std::string lower(text.size(), '\0');
    // The unsigned char parameter matters, because std::tolower is undefined for negative char
    // values other than EOF.
    std::transform(text.begin(), text.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

// Drops a partial UTF-8 sequence left at the front after cutting.
void TrimToCharacter(std::string& text) {
    // Continuation bytes have the form 10xxxxxx. If the cut falls after the first byte of E2 82
    // AC, the leftover 82 and AC are both dropped.
    std::size_t skip = 0;
    while (skip < text.size() && (static_cast<unsigned char>(text[skip]) & 0xC0) == 0x80) ++skip;
    text.erase(0, skip);
}

}  // namespace

UserReportingService::UserReportingService(engine::di::SignalBus& signalBus) : signalBus(signalBus) {
    listener = engine::Debug::AddListener(
        [this](engine::LogLevel, const std::string& line) { SetConsoleText(line); });
}

UserReportingService::~UserReportingService() { Dispose(); }

void UserReportingService::Dispose() {
    // The value -1 means no listener, so the destructor can follow an explicit Dispose.
    if (listener >= 0) engine::Debug::RemoveListener(listener);
    listener = -1;
}

std::string UserReportingService::Scrub(const std::string& text) {
    if (!MayHoldSecret(text)) return text;
    static const std::regex scheme(R"(\b(Bearer|Basic)\s+[A-Za-z0-9._~+/=-]+)", std::regex::icase);
    static const std::regex pair(
        R"(\b((?:[A-Za-z_]*(?:password|passwd|token|secret)|api[_-]?key|private[_-]?key|key)\b["']?\s*[:=]\s*["']?)[^\s"',;&]+)",
        std::regex::icase);
    // The scheme pass must come first. "token: Bearer abc" becomes "token: Bearer ***" and then
    // "token: *** ***"; in the other order the word Bearer would be masked and abc would stay.
    std::string scrubbed = std::regex_replace(text, scheme, "$1 ***");
    return std::regex_replace(scrubbed, pair, "$1***");
}

void UserReportingService::SetConsoleText(const std::string& text) {
    // Done before locking, so the regex work does not hold up other threads.
    std::string kept = Scrub(text);
    std::lock_guard lock(mutex);
    _consoleText += kept;
    if (_consoleText.size() > MaxConsoleChars) {
        _consoleText.erase(0, _consoleText.size() - MaxConsoleChars);
        TrimToCharacter(_consoleText);
    }
}

std::string UserReportingService::ConsoleText() const {
    std::lock_guard lock(mutex);
    return _consoleText;
}

std::string UserReportingService::PrepareLogData() const {
    std::string data;
    data += "Environment:\nPROD\n\n";
    data += "Bundle Version Code:\n" + std::to_string(AppVersion::Build) + "\n\n";
    data += "Device:\n" + engine::sdk::DeviceInfo::DeviceModel() + "\n\n";
    data += "DeviceID:\n" + Network::ServerApi::DeviceId() + "\n\n";
    data += "Console log:\n" + ConsoleText() + "\n\n";
    return data;
}

std::string UserReportingService::GetLogFilePath() const {
    namespace fs = std::filesystem;
    const fs::path folder = engine::Application::PersistentDataPath();
    const fs::path path = folder / LogFileName;
    std::error_code error;
    // The error_code overloads do not throw on file system errors; the stream check below decides
    // whether writing is possible.
    fs::remove(path, error);
    fs::create_directories(folder, error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        engine::Debug::LogError("[UserReportingService] cannot write " + path.string());
        return {};
    }
    file << PrepareLogData();
    // Closing flushes the buffer, so a late write error shows up in the check below before the
    // path is handed out.
    file.close();
    if (!file) {
        engine::Debug::LogError("[UserReportingService] cannot write " + path.string());
        return {};
    }
    return path.string();
}

}  // namespace Services
