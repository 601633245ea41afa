/*
 * Makes, parses and prints 16-byte identifiers. Parse fills the bytes in the order the digits are
 * written, with no reordering. A failing random source or malformed text gives an empty result,
 * not a partly filled value.
 */
#include "engine/crypto/Guid.h"

#include <algorithm>

#include "engine/crypto/Hash.h"
#include "engine/crypto/SecureRandom.h"

namespace engine {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Guid> Guid::NewGuid() {
    Guid guid;
    if (!SecureRandom::Fill(guid.Bytes)) return std::nullopt;
    // Sets version 4 in the high nibble and, on the next line, the RFC variant in the top two
    // bits: 0xAB becomes 0x4B here, 0xFF becomes 0xBF there.
    guid.Bytes[6] = static_cast<std::uint8_t>((guid.Bytes[6] & 0x0F) | 0x40);
    guid.Bytes[8] = static_cast<std::uint8_t>((guid.Bytes[8] & 0x3F) | 0x80);
    return guid;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    std::string digits;
    // A dash outside the four fixed places stays among the digits and fails later as non-hex.
    if (text.size() == 36) {
        for (std::size_t dash : {8u, 13u, 18u, 23u})
            if (text[dash] != '-') return std::nullopt;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (i != 8 && i != 13 && i != 18 && i != 23) digits.push_back(text[i]);
    } else if (text.size() == 32) {
        digits = std::string(text);
    } else {
        return std::nullopt;
    }
    Guid guid;
    for (std::size_t i = 0; i < 16; ++i) {
        int hi = hexValue(digits[i * 2]);
        int lo = hexValue(digits[i * 2 + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        guid.Bytes[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return guid;
}

std::string Guid::ToStringN() const { return Hash::ToHex(Bytes); }

std::string Guid::ToStringD() const {
    std::string n = ToStringN();
    // Groups of 8, 4, 4, 4 and 12 digits, the 36-character layout that Parse accepts.
    return n.substr(0, 8) + '-' + n.substr(8, 4) + '-' + n.substr(12, 4) + '-' + n.substr(16, 4) + '-' + n.substr(20);
}

bool Guid::IsEmpty() const {
    return std::all_of(Bytes.begin(), Bytes.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace engine
