#pragma once

#include <cstdint>
#include <string>

// The version this build reports to the backend and the support desk.
class AppVersion {
public:
    static constexpr int32_t Major = 1;
    static constexpr int32_t Minor = 3;
    static constexpr int32_t Build = 133;

    // "1.3 Build 133"
    static std::string ToString();
};
