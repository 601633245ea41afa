#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/crypto/Bytes.h"

namespace engine {

// In-memory gzip (RFC 1952) on zlib.
class Gzip {
public:
    // Caps what one decompression may produce, so a small hostile stream cannot
    // exhaust memory.
    static constexpr std::size_t DefaultMaxOutput = 256u * 1024u * 1024u;

    // level: 0-9, or -1 for zlib's default. Nothing only if zlib fails.
    static std::optional<Bytes> Compress(ByteView data, int level = -1);

    // Reads every member of a concatenated stream. Nothing for a stream that is
    // empty, not gzip, corrupt, truncated, or larger than maxOutput when
    // unpacked; `error` (if given) then says which.
    static std::optional<Bytes> Decompress(ByteView data, std::size_t maxOutput = DefaultMaxOutput,
                                           std::string* error = nullptr);
};

}  // namespace engine
