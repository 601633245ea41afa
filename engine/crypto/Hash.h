#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

class Hash {
public:
    using Sha256Digest = std::array<std::uint8_t, 32>;

    static Sha256Digest Sha256(ByteView data);
    static std::string Sha256Hex(ByteView data);
    // First 8 lower-case hex characters of SHA-256: a stable tag that lets logs
    // tell identifiers (device ids, tokens) apart without showing them.
    static std::string Short(std::string_view identifier);
    static std::string ToHex(ByteView data);
};

}  // namespace engine
