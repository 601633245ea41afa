/*
 * Checks the encryption, key derivation, hashing, encoding, compression and identifier helpers
 * against published vectors, round trips and malformed input. Most of these helpers return an
 * optional-like result, so the tests first make sure there is a value and then compare it, and
 * expect an empty result where input must be refused. The tests share no state; the one common
 * helper turns hex text into bytes. Sizes and offsets in the expectations follow from the formats:
 * 16-byte AES blocks, the gzip trailer, Base64 groups of four and the GUID layout.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Guid.h"
#include "engine/crypto/Gzip.h"
#include "engine/crypto/Hash.h"
#include "engine/crypto/KeyDerivation.h"
#include "engine/crypto/SecureRandom.h"

using namespace engine;

namespace {

// Reads two digits at a time; the bound i + 1 < size drops an odd last digit and is also right for
// empty text. std::stoi throws if a pair does not start with a number.
Bytes hexBytes(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

}  // namespace

TEST(CryptoAes, MatchesNistVectorsForBothKeySizes) {
    // NIST SP 800-38A F.2.1 and F.2.5, first block. OpenSSL appends one block of padding.
    auto iv = hexBytes("000102030405060708090a0b0c0d0e0f");
    auto plain = hexBytes("6bc1bee22e409f96e93d7e117393172a");
    auto key128 = hexBytes("2b7e151628aed2a6abf7158809cf4f3c");
    auto key256 = hexBytes("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    auto c128 = Aes::EncryptCbc(plain, key128, iv);
    auto c256 = Aes::EncryptCbc(plain, key256, iv);
    ASSERT_TRUE(c128 && c256);
    // 16 bytes of plaintext already fill a block, so the padding takes a whole further block: 16 +
    // 16 = 32. The vectors cover only the first of the two.
    ASSERT_EQ(c128->size(), 32u);
    EXPECT_EQ(Hash::ToHex(ByteView(*c128).first(16)), "7649abac8119b246cee98e9b12e9197d");
    EXPECT_EQ(Hash::ToHex(ByteView(*c256).first(16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    EXPECT_EQ(Aes::DecryptCbc(*c256, key256, iv), plain);
}

TEST(CryptoAes, FreshIvEachTimeAndBothDecrypt) {
    auto key = *SecureRandom::GetBytes(16);
    std::string text = R"({"Version":3,"Name":"Brambleholt ✓"})";
    auto first = Aes::EncryptWithTrailingIv(AsBytes(text), key);
    auto second = Aes::EncryptWithTrailingIv(AsBytes(text), key);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // The layout is ciphertext first and then the 16-byte IV. Comparing just the tails shows that
    // the IV itself changes, not merely the result as a whole.
    EXPECT_NE(Hash::ToHex(ByteView(*first).last(16)), Hash::ToHex(ByteView(*second).last(16)));  // the IVs
    EXPECT_EQ(first->size() % 16, 0u);
    EXPECT_EQ(ToText(*Aes::DecryptWithTrailingIv(*first, key)), text);
    EXPECT_EQ(ToText(*Aes::DecryptWithTrailingIv(*second, key)), text);

    auto empty = Aes::EncryptWithTrailingIv({}, key);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 32u);  // one padding block + IV
    // The result must hold a value that is empty, which differs from the result without a value
    // that reports a failure.
    EXPECT_EQ(Aes::DecryptWithTrailingIv(*empty, key), Bytes{});
}

TEST(CryptoAes, BadKeysAndBrokenCiphertextFailCleanly) {
    auto key = *SecureRandom::GetBytes(16);
    auto otherKey = *SecureRandom::GetBytes(16);
    // The text has 44 bytes, so it pads to 48 and the IV brings the sealed form to 64.
    auto sealed = *Aes::EncryptWithTrailingIv(AsBytes("a profile that is long enough for two blocks"), key);

    // A wrong key nearly always breaks the padding; when it happens not to, the bytes differ.
    auto wrong = Aes::DecryptWithTrailingIv(sealed, otherKey);
    // Both outcomes are allowed, because CBC with padding has no integrity check: a wrong key can
    // by chance leave a valid pad and yield garbage.
    if (wrong) {
        EXPECT_NE(ToText(*wrong), "a profile that is long enough for two blocks");
    }

    Bytes key24(24, 1), iv15(15, 0), iv16(16, 0);
    // 24 bytes would be a legal AES-192 key, but this interface refuses that size.
    EXPECT_FALSE(Aes::EncryptCbc(AsBytes("x"), key24, iv16));
    EXPECT_FALSE(Aes::EncryptCbc(AsBytes("x"), key, iv15));
    EXPECT_FALSE(Aes::DecryptWithTrailingIv(sealed, key24));
    // Taking away the 16-byte IV leaves 4 bytes, which is not a multiple of the block size.
    EXPECT_FALSE(Aes::DecryptWithTrailingIv(ByteView(sealed).first(20), key));  // not whole blocks
    EXPECT_FALSE(Aes::DecryptWithTrailingIv(ByteView(sealed).first(16), key));  // IV only
    EXPECT_FALSE(Aes::DecryptWithTrailingIv({}, key));

    // Padding bytes that do not all hold the pad length are refused.
    auto block = *Aes::EncryptCbc(AsBytes(std::string(16, 'A')), key, iv16);  // 16 data + 16 pad
    // Without the padding block, the last decrypted byte is 'A', which is 65. A pad length can be
    // at most 16, so unpadding must fail.
    auto raw = Aes::DecryptCbc(ByteView(block).first(16), key, iv16);
    EXPECT_FALSE(raw) << "a data block whose last byte is 'A' is not valid padding";
}

TEST(CryptoKeyDerivation, StableAndSpreadFromIdentifier) {
    auto a = KeyDerivation::FromIdentifier("com.example.kingdom", 16);
    auto b = KeyDerivation::FromIdentifier("com.example.kingdom", 16);
    // The identifier has 19 characters and the key 16 bytes, so this catches a derivation that
    // stops reading once the key is full.
    auto c = KeyDerivation::FromIdentifier("com.example.kingdoN", 16);  // differs past byte 16
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->size(), 16u);
    EXPECT_EQ(*a, *b);
    EXPECT_NE(*a, *c);
    // A short identifier cycles, but the running mix keeps the key from repeating.
    auto shortKey = *KeyDerivation::FromIdentifier("ab", 16);
    // Merely repeating "ab" would give 2 distinct values among the 16 bytes; more than 8 shows
    // that the position has an effect too.
    EXPECT_EQ(std::set<std::uint8_t>(shortKey.begin(), shortKey.end()).size() > 8, true);
    EXPECT_FALSE(KeyDerivation::FromIdentifier("", 16));
    EXPECT_FALSE(KeyDerivation::FromIdentifier("x", 0));
}

TEST(CryptoHash, Sha256AndShortTag) {
    EXPECT_EQ(Hash::Sha256Hex(AsBytes("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The short tag is the first 8 hex digits of the full digest, that is, its first 4 bytes.
    EXPECT_EQ(Hash::Short("abc"), "ba7816bf");
    EXPECT_EQ(Hash::Short("abc"), Hash::Short(std::string("abc")));
}

TEST(CryptoBase64, StandardRoundTripsAndRejectsJunk) {
    struct Case { std::string plain, encoded; };
    for (const auto& c : std::vector<Case>{{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                                           {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(Base64::Encode(AsBytes(c.plain)), c.encoded);
        auto back = Base64::Decode(c.encoded);
        ASSERT_TRUE(back) << c.encoded;
        EXPECT_EQ(ToText(*back), c.plain);
    }
    // Zero bytes at both ends show that the length is taken from the data and not from a
    // terminator; 0xFB 0xFF brings in '/', which the URL alphabet replaces.
    Bytes binary{0x00, 0xFB, 0xFF, 0x3E, 0x00};
    EXPECT_EQ(Base64::Encode(binary), "APv/PgA=");
    EXPECT_EQ(Base64::Decode("APv/PgA="), binary);
    // Covers a length that is not a multiple of four, foreign characters, white space, too much or
    // misplaced padding, the URL alphabet, and two padded texts joined together.
    for (std::string_view bad : {"Zm9", "Zm9v!", "Zm 9v", "Zm9v\n", "Z===", "Zg=a", "=Zg=", "Zm-_", "Zg==Zg=="})
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

TEST(CryptoBase64, UrlFormOfJwtPayloadDecodesWithOrWithoutPadding) {
    // {"nameid":"42","role":"Player","exp":0}: 39 bytes, so unpadded length % 4 == 0..3 across prefixes.
    std::string payload = R"({"nameid":"42","role":"Player","exp":0})";
    std::string url = Base64::EncodeUrl(AsBytes(payload));
    EXPECT_EQ(url.find('='), std::string::npos);
    EXPECT_EQ(ToText(*Base64::DecodeUrl(url)), payload);
    // Cutting 1, 2 or 3 bytes leaves 38, 37 or 36, which encode to 51, 50 and 48 characters
    // without padding, so the decoder has to cope with different remainders.
    for (std::size_t len = 1; len <= 3; ++len) {
        std::string piece = payload.substr(0, payload.size() - len);
        std::string enc = Base64::EncodeUrl(AsBytes(piece));
        EXPECT_EQ(ToText(*Base64::DecodeUrl(enc)), piece) << enc;
        std::string padded = Base64::Encode(AsBytes(piece));
        // Turns the standard form into the URL alphabet but keeps the '=' signs, giving the padded
        // variant that DecodeUrl must also accept.
        for (char& ch : padded) ch = ch == '+' ? '-' : ch == '/' ? '_' : ch;
        EXPECT_EQ(ToText(*Base64::DecodeUrl(padded)), piece) << padded;
    }
    EXPECT_EQ(Base64::EncodeUrl(Bytes{0xFB, 0xFF}), "-_8");
    EXPECT_EQ(Base64::DecodeUrl("-_8"), (Bytes{0xFB, 0xFF}));
    // '+' and '/' belong to the standard alphabet. Lengths 1 and 5 leave a lone character, whose 6
    // bits cannot make up a byte.
    for (std::string_view bad : {"-_8+", "a", "abcde", "ab===", "a/b_"}) EXPECT_FALSE(Base64::DecodeUrl(bad)) << bad;
}

TEST(CryptoGzip, RoundTripsIncludingEmptyAndConcatenatedMembers) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "row " + std::to_string(i) + " \x01\x00 ";
    for (const std::string& plain : {std::string(), std::string("abc"), text}) {
        auto packed = Gzip::Compress(AsBytes(plain));
        ASSERT_TRUE(packed);
        // A gzip member has at least a 10-byte header and an 8-byte trailer, even for empty input.
        ASSERT_GE(packed->size(), 18u);
        EXPECT_EQ((*packed)[0], 0x1f);
        EXPECT_EQ((*packed)[1], 0x8b);
        auto back = Gzip::Decompress(*packed);
        ASSERT_TRUE(back);
        EXPECT_EQ(ToText(*back), plain);
    }
    auto a = *Gzip::Compress(AsBytes("first,"));
    auto b = *Gzip::Compress(AsBytes("second"));
    // The gzip format allows members to follow one another, so decompression must go on after the
    // first trailer and join the outputs.
    a.insert(a.end(), b.begin(), b.end());
    EXPECT_EQ(ToText(*Gzip::Decompress(a)), "first,second");
}

TEST(CryptoGzip, CorruptTruncatedAndOversizedStreamsGiveNothing) {
    std::string plain(200000, 'z');
    auto packed = *Gzip::Compress(AsBytes(plain));
    std::string error;

    // The trailer is a 4-byte CRC followed by a 4-byte length; dropping 4 bytes removes the length
    // although the compressed data is complete.
    EXPECT_FALSE(Gzip::Decompress(ByteView(packed).first(packed.size() - 4), Gzip::DefaultMaxOutput, &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;

    auto corrupt = packed;
    // The CRC takes up the bytes from size - 8 to size - 5, so size - 6 lies inside it and the
    // compressed data stays intact.
    corrupt[corrupt.size() - 6] ^= 0xFF;  // CRC
    EXPECT_FALSE(Gzip::Decompress(corrupt, Gzip::DefaultMaxOutput, &error));
    EXPECT_NE(error.find("corrupt"), std::string::npos) << error;

    EXPECT_FALSE(Gzip::Decompress(AsBytes("{\"not\":\"gzip\"}"), Gzip::DefaultMaxOutput, &error));
    EXPECT_FALSE(Gzip::Decompress({}, Gzip::DefaultMaxOutput, &error));

    auto trailing = packed;
    trailing.push_back('x');
    // Bytes after a member are accepted only if they form another member; a single stray 'x' makes
    // the whole input fail.
    EXPECT_FALSE(Gzip::Decompress(trailing));

    // The limit is inclusive: 199999 is one byte too few for this output, while exactly 200000 is
    // enough.
    EXPECT_FALSE(Gzip::Decompress(packed, plain.size() - 1, &error));
    EXPECT_NE(error.find("limit"), std::string::npos) << error;
    EXPECT_TRUE(Gzip::Decompress(packed, plain.size()));
}

TEST(CryptoGuid, V4FormsAreLowerCaseAndDistinct) {
    auto g = Guid::NewGuid();
    ASSERT_TRUE(g);
    std::string n = g->ToStringN(), d = g->ToStringD();
    ASSERT_EQ(n.size(), 32u);
    ASSERT_EQ(d.size(), 36u);
    for (char c : n) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << n;
    EXPECT_EQ(d[8], '-');
    EXPECT_EQ(d[13], '-');
    // The groups have 8, 4, 4, 4 and 12 digits, so index 14 opens the third group and index 19 the
    // fourth.
    EXPECT_EQ(d[14], '4');  // version
    // The variant sets the top two bits of this digit to 10, which leaves 8, 9, a and b.
    EXPECT_NE(std::string("89ab").find(d[19]), std::string::npos);  // variant
    EXPECT_EQ(Guid::Parse(d), g);
    EXPECT_EQ(Guid::Parse(n), g);
    // Parse takes upper case and does not insist on version 4, since the version digit here is C;
    // output is lower case.
    EXPECT_EQ(Guid::Parse("0123456789ABCDEF0123456789ABCDEF")->ToStringN(), "0123456789abcdef0123456789abcdef");
    EXPECT_NE(Guid::NewGuid()->ToStringN(), n);
    EXPECT_FALSE(Guid::Parse("0123456789abcdef0123456789abcdeg"));
    // The last group has 11 digits instead of 12.
    EXPECT_FALSE(Guid::Parse("01234567-89ab-cdef-0123-456789abcde"));
    EXPECT_FALSE(Guid::Parse("01234567x89ab-cdef-0123-456789abcdef"));
}
