#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Utils {

// A "major.minor.build" version.
class ApplicationVersion {
public:
    int64_t Major = 0;
    int64_t Minor = 0;
    int64_t Build = 1;

    ApplicationVersion() = default;
    ApplicationVersion(int64_t major, int64_t minor, int64_t build) : Major(major), Minor(minor), Build(build) {}
    // Empty text leaves the defaults.
    explicit ApplicationVersion(std::string_view text);

    // Parts in order; missing parts keep their values. A part that is not a
    // whole number is logged and stops the parse: the parts before it keep
    // their new values, the rest their old ones.
    void Parse(std::string_view text);
    std::string ToString() const;
    bool AreEqual(const ApplicationVersion& other) const;
    // Ordered: major first, then minor, then build.
    bool AreBigger(const ApplicationVersion& other) const;
};

}  // namespace Utils
