#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

// Keys built at run time from a value every run of one installation shares.
class KeyDerivation {
public:
    // Each key byte is one identifier byte (cycling when the identifier is
    // shorter) mixed with a running 8-bit value that changes every byte. The
    // same identifier always gives the same key. This hides a save from casual
    // editing only: anyone with the identifier can rebuild the key.
    // Nothing for an empty identifier or a zero length.
    static std::optional<Bytes> FromIdentifier(std::string_view identifier, std::size_t length);
};

}  // namespace engine
