#pragma once

#include <optional>
#include <string>

#include "engine/crypto/Bytes.h"

namespace Utils::Misc {

// The stored form of an encrypted text: a JSON string literal (quotes
// included) of the base64 of the AES-CBC ciphertext of the UTF-8 text,
// followed by the 16-byte IV. AES-CBC detects no tampering: callers must
// validate (parse) what DecryptAes gives back.
class ExtensionsEncrypt {
public:
    // A fresh random IV every call; empty for a key AES cannot take.
    static std::string EncryptAes(const std::string& data, engine::ByteView encryptionKey);
    // Nothing when the input is not a quoted base64 text, is too short for
    // the IV, or its padding is wrong.
    static std::optional<std::string> DecryptAes(const std::string& input, engine::ByteView encryptionKey);
    // Each character combined with the key's characters, repeated from the
    // start; the data unchanged for an empty key.
    static std::string EncryptDecryptByXor(const std::string& data, const std::string& encryptionKey);
};

}  // namespace Utils::Misc
