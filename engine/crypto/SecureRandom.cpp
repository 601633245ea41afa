/*
 * Fills buffers from OpenSSL's generator and reports failure instead of handing out a partly
 * filled result.
 */
#include "engine/crypto/SecureRandom.h"

#include <climits>

#include <openssl/rand.h>

namespace engine {

bool SecureRandom::Fill(std::span<std::uint8_t> out) {
    if (out.empty()) return true;
    // RAND_bytes takes its length as an int.
    if (out.size() > static_cast<std::size_t>(INT_MAX)) return false;
    return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

std::optional<Bytes> SecureRandom::GetBytes(std::size_t count) {
    Bytes out(count);
    if (!Fill(out)) return std::nullopt;
    return out;
}

}  // namespace engine
