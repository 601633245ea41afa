/*
 * Computes SHA-256 digests through OpenSSL and turns bytes into lower-case hex; the text forms are
 * built by chaining the two.
 */
#include "engine/crypto/Hash.h"

#include <openssl/evp.h>

namespace engine {

Hash::Sha256Digest Hash::Sha256(ByteView data) {
    Sha256Digest digest{};
    unsigned int size = 0;
    // EVP_Digest only fails on allocation failure; the digest then stays zero.
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha256(), nullptr);
    return digest;
}

std::string Hash::ToHex(ByteView data) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (std::uint8_t b : data) {
        // High nibble first, so 0xAF becomes "af".
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

std::string Hash::Sha256Hex(ByteView data) { return ToHex(Sha256(data)); }

// Eight hex digits carry 32 bits of the digest, so two identifiers can share a tag.
std::string Hash::Short(std::string_view identifier) { return Sha256Hex(AsBytes(identifier)).substr(0, 8); }

}  // namespace engine
