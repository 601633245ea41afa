#pragma once

namespace engine {

// The value of a stream that only says "something happened".
struct Unit {
    constexpr bool operator==(const Unit&) const = default;
};

inline constexpr Unit UnitValue{};

}  // namespace engine
