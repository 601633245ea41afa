/*
 * Encrypts and decrypts whole buffers with AES-CBC through OpenSSL. The public methods all end in
 * run, which checks key and IV sizes itself because OpenSSL receives both as bare pointers, and
 * which turns a failure into an empty result. The trailing-IV pair carries the IV behind the
 * ciphertext, so decrypting needs only the data and the key.
 */
#include "engine/crypto/Aes.h"

#include <climits>
#include <memory>

#include <openssl/evp.h>

#include "engine/crypto/SecureRandom.h"

namespace engine {
namespace {

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

const EVP_CIPHER* cipherFor(std::size_t keySize) {
    switch (keySize) {
        case 16: return EVP_aes_128_cbc();
        case 32: return EVP_aes_256_cbc();
        default: return nullptr;
    }
}

std::optional<Bytes> run(bool encrypt, ByteView input, ByteView key, ByteView iv) {
    const EVP_CIPHER* cipher = cipherFor(key.size());
    if (!cipher || iv.size() != Aes::IvSize) return std::nullopt;
    // OpenSSL takes lengths as int; the margin leaves room for the block that padding may add.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - Aes::BlockSize) return std::nullopt;
    if (!encrypt && (input.empty() || input.size() % Aes::BlockSize != 0)) return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) return std::nullopt;

    // Padding adds 1 to 16 bytes, so 16 bytes of plaintext become 32; the buffer is cut to the
    // real size at the end.
    Bytes out(input.size() + Aes::BlockSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int finalWritten = 0;
    // When decrypting, this checks the padding of the last block, which the update call held back.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &finalWritten) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

}  // namespace

std::optional<Bytes> Aes::EncryptCbc(ByteView plain, ByteView key, ByteView iv) { return run(true, plain, key, iv); }

std::optional<Bytes> Aes::DecryptCbc(ByteView cipher, ByteView key, ByteView iv) { return run(false, cipher, key, iv); }

std::optional<Bytes> Aes::EncryptWithTrailingIv(ByteView plain, ByteView key) {
    auto iv = SecureRandom::GetBytes(IvSize);
    if (!iv) return std::nullopt;
    auto cipher = EncryptCbc(plain, key, *iv);
    if (!cipher) return std::nullopt;
    cipher->insert(cipher->end(), iv->begin(), iv->end());
    return cipher;
}

std::optional<Bytes> Aes::DecryptWithTrailingIv(ByteView data, ByteView key) {
    // Even an empty plaintext encrypts to one padded block, so 32 bytes is the minimum; the check
    // also keeps the subtraction below from wrapping.
    if (data.size() < IvSize + BlockSize) return std::nullopt;
    auto cipher = data.first(data.size() - IvSize);
    auto iv = data.last(IvSize);
    return DecryptCbc(cipher, key, iv);
}

}  // namespace engine
