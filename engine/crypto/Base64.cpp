/*
 * Converts bytes to base64 text and back for two alphabets that differ in their last two
 * characters. One encoder and one decoder serve both: the alphabet or its reverse table is passed
 * in, and each table is built on first use. DecodeUrl restores missing padding first, so the
 * decoder can insist on whole groups.
 */
#include "engine/crypto/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char standardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char urlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string encode(ByteView data, const char* alphabet, bool pad) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes reserve 8.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        out.push_back(alphabet[(v >> 6) & 63]);
        out.push_back(alphabet[v & 63]);
    }
    std::size_t rest = data.size() - i;
    if (rest > 0) {
        // The one or two bytes left are placed as if zeros followed: a single 0x4D gives indices
        // 19 and 16, so "TQ", then "==" when padding.
        std::uint32_t v = data[i] << 16;
        if (rest == 2) v |= data[i + 1] << 8;
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        if (rest == 2) out.push_back(alphabet[(v >> 6) & 63]);
        if (pad) out.append(rest == 2 ? "=" : "==");
    }
    return out;
}

std::array<std::int8_t, 256> reverseOf(const char* alphabet) {
    std::array<std::int8_t, 256> table{};
    // -1 marks characters outside the alphabet. '=' is one of them, so decode refuses any beyond
    // the one or two it strips from the end.
    table.fill(-1);
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

// `text` must be a whole number of 4-character groups, padding included.
std::optional<Bytes> decode(std::string_view text, const std::array<std::int8_t, 256>& table) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    const std::size_t dataChars = text.size() - padding;
    std::uint32_t v = 0;
    int bits = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        std::int8_t d = table[static_cast<unsigned char>(text[i])];
        if (d < 0) return std::nullopt;
        // Each character brings six bits, and a byte leaves once eight are held: two characters
        // make 12 bits, so one byte goes out and 4 bits remain. Bits shifted off the top of v have
        // already been written.
        v = (v << 6) | static_cast<std::uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((v >> bits) & 0xFF));
        }
    }
    return out;
}

const std::array<std::int8_t, 256>& standardTable() {
    static const auto table = reverseOf(standardAlphabet);
    return table;
}

const std::array<std::int8_t, 256>& urlTable() {
    static const auto table = reverseOf(urlAlphabet);
    return table;
}

}  // namespace

std::string Base64::Encode(ByteView data) { return encode(data, standardAlphabet, true); }

std::optional<Bytes> Base64::Decode(std::string_view text) { return decode(text, standardTable()); }

std::string Base64::EncodeUrl(ByteView data) { return encode(data, urlAlphabet, false); }

std::optional<Bytes> Base64::DecodeUrl(std::string_view text) {
    // A single leftover character cannot hold a byte, whatever padding follows.
    std::size_t unpadded = text.size();
    while (unpadded > 0 && text[unpadded - 1] == '=') --unpadded;
    if (unpadded % 4 == 1) return std::nullopt;
    std::string padded(text.substr(0, unpadded));
    std::size_t needed = (4 - unpadded % 4) % 4;
    // Padding must be absent or exactly complete: 6 characters need 2, so a total of 6 or 8 passes
    // and 7 does not.
    if (text.size() != unpadded && text.size() != unpadded + needed) return std::nullopt;
    padded.append(needed, '=');
    return decode(padded, urlTable());
}

}  // namespace engine
