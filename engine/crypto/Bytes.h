/*
 * Owning and borrowed byte types, with conversions from and to text that keep every byte
 * unchanged.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Copies nothing: the view is valid only while the text's storage lives.
inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline Bytes ToBytes(std::string_view text) {
    auto view = AsBytes(text);
    return Bytes(view.begin(), view.end());
}

// The explicit size keeps embedded zero bytes.
inline std::string ToText(ByteView bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace engine
