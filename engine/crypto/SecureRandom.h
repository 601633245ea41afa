#pragma once

#include <cstddef>
#include <optional>

#include "engine/crypto/Bytes.h"

namespace engine {

// Cryptographically strong bytes from OpenSSL; for keys, IVs and ids, never for game chance.
class SecureRandom {
public:
    // Nothing when the generator cannot be seeded (it then refuses rather than give weak bytes).
    static std::optional<Bytes> GetBytes(std::size_t count);
    static bool Fill(std::span<std::uint8_t> out);
};

}  // namespace engine
