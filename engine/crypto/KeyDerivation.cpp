#include "engine/crypto/KeyDerivation.h"

namespace engine {

std::optional<Bytes> KeyDerivation::FromIdentifier(std::string_view identifier, std::size_t length) {
    if (identifier.empty() || length == 0) return std::nullopt;
    Bytes key(length);
    // The start value folds in the whole identifier, so bytes past the key's
    // length still count.
    std::uint8_t mix = 0x5A;
    for (char c : identifier) mix = static_cast<std::uint8_t>(mix * 167u + static_cast<std::uint8_t>(c) + 13u);
    for (std::size_t i = 0; i < length; ++i) {
        auto source = static_cast<std::uint8_t>(identifier[i % identifier.size()]);
        key[i] = static_cast<std::uint8_t>(source ^ mix);
        // An odd multiplier walks all 256 values, so repeats in the identifier
        // do not repeat in the key.
        mix = static_cast<std::uint8_t>(mix * 167u + source + 13u + i);
    }
    return key;
}

}  // namespace engine
