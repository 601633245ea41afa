#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Clock.h"
#include "engine/crypto/Guid.h"

namespace events_test {

// 2026-12-18 02:06:03.250 UTC; the device is one hour ahead, so local time
// reads 12/18/2026 03:06:03.
constexpr int64_t FixedUtcMilliseconds = 1'797'559'563'250LL;
constexpr int64_t FixedFileTime = 134'420'331'632'500'000LL;
constexpr int64_t LocalOffsetSeconds = 3600;

// Upper-case on purpose: the JSON must write it lower-case.
inline engine::Guid FixedEventId() { return *engine::Guid::Parse("3F2504E0-4F89-41D3-9A0C-0305E82C3301"); }

// A golden text, without the line end an editor adds.
inline std::string ReadGolden(const std::string& name) {
    std::ifstream in(std::string(BRAMBLEHOLT_SOURCE_DIR) + "/tests/fixtures/events/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// Installs a manual clock at the fixed instant for one test.
class FixedClock {
public:
    FixedClock() : clock(FixedUtcMilliseconds) {
        clock.SetLocalOffsetSeconds(LocalOffsetSeconds);
        engine::Time::SetCurrent(&clock);
    }
    ~FixedClock() { engine::Time::SetCurrent(nullptr); }
    engine::ManualClock clock;
};

}  // namespace events_test
