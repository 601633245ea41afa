/*
 * Signs and verifies data with SHA-256 and PEM keys through OpenSSL's EVP calls. Both operations
 * parse the key, set up a digest context and run a one-shot call. Smart pointers free the OpenSSL
 * objects on each return path, and failures go through Fail, which adds OpenSSL's own reason to
 * the message.
 */
#include "engine/crypto/Signature.h"

#include <memory>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace engine {

namespace {

struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

void Fail(std::string* error, const std::string& what) {
    if (!error) return;
    // Takes the oldest queued error; the rest are dropped below so that they do not turn up in a
    // later message.
    const unsigned long code = ERR_get_error();
    *error = what;
    if (code != 0) {
        char text[256];
        ERR_error_string_n(code, text, sizeof(text));
        *error += std::string(": ") + text;
    }
    ERR_clear_error();
}

Key ReadKey(std::string_view pem, bool isPrivate) {
    // The size cap also keeps the cast to int in range.
    if (pem.empty() || pem.size() > 64 * 1024) return nullptr;
    // The BIO reads pem in place without copying, so it must not outlive the text; here it ends
    // with this function.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                              : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    return Key(key);
}

}  // namespace

std::optional<Bytes> Signature::SignSha256(std::string_view privateKeyPem, ByteView data, std::string* error) {
    Key key = ReadKey(privateKeyPem, true);
    if (!key) {
        Fail(error, "the private key cannot be read");
        return std::nullopt;
    }
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    // The first EVP_DigestSign call has no output buffer and only reports the largest size the
    // signature can take.
    size_t length = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, data.data(), data.size()) != 1) {
        Fail(error, "cannot sign");
        return std::nullopt;
    }
    Bytes signature(length);
    if (EVP_DigestSign(ctx.get(), signature.data(), &length, data.data(), data.size()) != 1) {
        Fail(error, "cannot sign");
        return std::nullopt;
    }
    // The second call stores the real length, which for ECDSA can be shorter than the reported
    // maximum.
    signature.resize(length);
    return signature;
}

bool Signature::VerifySha256(std::string_view publicKeyPem, ByteView data, ByteView signature, std::string* error) {
    Key key = ReadKey(publicKeyPem, false);
    if (!key) {
        Fail(error, "the public key cannot be read");
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
        Fail(error, "cannot verify");
        return false;
    }
    // Only 1 means a match; 0 (mismatch) and negative values (other errors) are both refused.
    if (EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data.data(), data.size()) != 1) {
        Fail(error, "the signature does not match");
        return false;
    }
    return true;
}

}  // namespace engine
