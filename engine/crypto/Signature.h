#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

// SHA-256 signatures with keys in PEM form (RSA PKCS#1 v1.5 for RSA keys,
// ECDSA for EC keys: whatever the key is). Keys are read on every call.
class Signature {
public:
    // Nothing, with error set, when the key cannot be read or cannot sign.
    static std::optional<Bytes> SignSha256(std::string_view privateKeyPem, ByteView data, std::string* error = nullptr);
    // False, with error set, for an unreadable key or a signature that does
    // not match the data.
    static bool VerifySha256(std::string_view publicKeyPem, ByteView data, ByteView signature,
                             std::string* error = nullptr);
};

}  // namespace engine
