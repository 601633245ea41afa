#pragma once

#include <cstddef>
#include <optional>

#include "engine/crypto/Bytes.h"

namespace engine {

// AES-CBC with PKCS7 padding (OpenSSL EVP). The key picks the variant: 16 bytes
// AES-128, 32 bytes AES-256. CBC detects no tampering: a flipped bit can decrypt
// "successfully" to wrong bytes, so callers must validate what they get back.
class Aes {
public:
    static constexpr std::size_t BlockSize = 16;
    static constexpr std::size_t IvSize = 16;

    // Nothing for a key that is neither 16 nor 32 bytes or an IV that is not 16 bytes.
    static std::optional<Bytes> EncryptCbc(ByteView plain, ByteView key, ByteView iv);
    // Nothing as well for ciphertext that is not whole blocks or whose padding is wrong.
    static std::optional<Bytes> DecryptCbc(ByteView cipher, ByteView key, ByteView iv);

    // Encrypts under a fresh random IV and appends the IV after the ciphertext.
    static std::optional<Bytes> EncryptWithTrailingIv(ByteView plain, ByteView key);
    // Splits off the last 16 bytes as the IV and decrypts the rest.
    static std::optional<Bytes> DecryptWithTrailingIv(ByteView data, ByteView key);
};

}  // namespace engine
