#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Quiets the engine log and the process-wide state a target needs once.
void Quiet();

inline std::string_view Text(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts with what differs: a refused input changed the state it was given.
void ExpectUnchanged(const std::string& before, const std::string& after, std::string_view what);

}  // namespace fuzz
