/*
 * Turns text into a quoted base64 string and back, with decoding undoing the encoding in reverse
 * order: quotes, base64, then AES with the trailing IV. No state is kept, so both directions need
 * the same key from the caller. The XOR method stands apart and gives raw characters, without
 * quotes or base64.
 */
#include "persistence/save/ExtensionsEncrypt.h"

#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"

namespace Utils::Misc {

std::string ExtensionsEncrypt::EncryptAes(const std::string& data, engine::ByteView encryptionKey) {
    std::optional<engine::Bytes> sealed = engine::Aes::EncryptWithTrailingIv(engine::AsBytes(data), encryptionKey);
    // A successful result holds at least its two quotes, so an empty string can only mean failure,
    // even for empty data.
    if (!sealed) return {};
    return "\"" + engine::Base64::Encode(*sealed) + "\"";
}

std::optional<std::string> ExtensionsEncrypt::DecryptAes(const std::string& input, engine::ByteView encryptionKey) {
    std::string_view text = input;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    // A JSON writer may escape the slash of the base64 alphabet.
    std::string base64;
    base64.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the backslash is dropped; the slash is copied on the next turn, so ab\/c becomes
        // ab/c.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '/') continue;
        base64.push_back(text[i]);
    }
    std::optional<engine::Bytes> data = engine::Base64::Decode(base64);
    if (!data || data->size() <= encryptionKey.size()) return std::nullopt;
    std::optional<engine::Bytes> plain = engine::Aes::DecryptWithTrailingIv(*data, encryptionKey);
    if (!plain) return std::nullopt;
    return engine::ToText(*plain);
}

std::string ExtensionsEncrypt::EncryptDecryptByXor(const std::string& data, const std::string& encryptionKey) {
    // Without this return the modulo below would divide by zero.
    if (encryptionKey.empty()) return data;
    std::string result(data.size(), '\0');
    // A second pass with the same key restores the data. Five characters under the key xy meet x,
    // y, x, y, x.
    for (std::size_t i = 0; i < data.size(); ++i)
        result[i] = static_cast<char>(data[i] ^ encryptionKey[i % encryptionKey.size()]);
    return result;
}

}  // namespace Utils::Misc
