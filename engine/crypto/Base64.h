#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

// RFC 4648 base64. Decoding is strict: a character outside the alphabet
// (whitespace included), misplaced padding or an impossible length gives nothing.
class Base64 {
public:
    // Standard alphabet, with "=" padding.
    static std::string Encode(ByteView data);
    static std::optional<Bytes> Decode(std::string_view text);

    // URL-safe alphabet ("-" and "_"), written without padding as tokens carry it.
    static std::string EncodeUrl(ByteView data);
    // Accepts the text with or without its padding.
    static std::optional<Bytes> DecodeUrl(std::string_view text);
};

}  // namespace engine
