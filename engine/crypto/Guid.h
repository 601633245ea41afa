#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A random (version 4, RFC 4122 variant) identifier.
class Guid {
public:
    std::array<std::uint8_t, 16> Bytes{};

    // Nothing when the secure generator fails.
    static std::optional<Guid> NewGuid();
    // Reads the "N" or "D" form, either letter case; nothing for anything else.
    static std::optional<Guid> Parse(std::string_view text);

    // 32 lower-case hex digits.
    std::string ToStringN() const;
    // 8-4-4-4-12 lower-case hex digits.
    std::string ToStringD() const;

    bool IsEmpty() const;
    friend bool operator==(const Guid&, const Guid&) = default;
};

}  // namespace engine
