/*
 * Decides whether a store receipt proves a given purchase. The receipt is JSON in layers: an outer
 * object holds a payload string, and the payload holds the signed text and its signature. The
 * signature is verified first, then the signed text is read and compared with the reported
 * purchase. The first failed check ends the work with its reason.
 */
#include "services/iap/ReceiptValidator.h"

#include <nlohmann/json.hpp>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Signature.h"

namespace Purchasing {

namespace {

// The largest receipt a store sends is a few kilobytes.
constexpr std::size_t MaxReceiptSize = 64 * 1024;

ReceiptValidator::Result Refuse(std::string reason) { return {false, std::move(reason)}; }

// A missing key and a value that is not a string both give an empty string, so callers need one
// test for either.
std::string TextOf(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

}  // namespace

ReceiptValidator::Result ReceiptValidator::Validate(const std::string& receipt, const std::string& storePublicKeyPem,
                                                    const std::string& productId, const std::string& transactionId) {
    if (storePublicKeyPem.empty()) return Refuse("no store key is set");
    if (receipt.empty()) return Refuse("no receipt");
    if (receipt.size() > MaxReceiptSize) return Refuse("the receipt is too long");
    // The false argument turns parse exceptions off; malformed text gives a discarded value, which
    // is_object rejects.
    const nlohmann::json outer = nlohmann::json::parse(receipt, nullptr, false);
    if (!outer.is_object()) return Refuse("the receipt is not JSON");
    const nlohmann::json payload = nlohmann::json::parse(TextOf(outer, "Payload"), nullptr, false);
    if (!payload.is_object()) return Refuse("the receipt has no payload");
    const std::string data = TextOf(payload, "json");
    const std::string signatureText = TextOf(payload, "signature");
    if (data.empty() || signatureText.empty()) return Refuse("the payload has no signed data");
    const std::optional<engine::Bytes> signature = engine::Base64::Decode(signatureText);
    if (!signature) return Refuse("the signature is not base64");
    std::string error;
    // The signature covers the exact characters of this string, so it is checked on the raw text;
    // parsing and writing it out again could change them.
    if (!engine::Signature::VerifySha256(storePublicKeyPem, engine::AsBytes(data), *signature, &error))
        return Refuse("the signature does not verify (" + error + ")");
    const nlohmann::json purchase = nlohmann::json::parse(data, nullptr, false);
    if (!purchase.is_object()) return Refuse("the signed data is not JSON");
    // These fields come from the verified text, so the comparisons must stay below the signature
    // check.
    if (TextOf(purchase, "productId") != productId) return Refuse("the receipt is for another product");
    if (TextOf(purchase, "orderId") != transactionId) return Refuse("the receipt is for another transaction");
    if (purchase.value("purchaseState", 0) != 0) return Refuse("the purchase is not completed");
    return {true, ""};
}

}  // namespace Purchasing
