#pragma once

#include <string>

namespace Purchasing {

// Checks a store receipt on the device: the purchase data is signed by the
// store's key, and names the product and transaction that were reported.
// This proves the store issued the receipt; it does not prove it was not
// replayed on another device, or that the app itself was not altered.
class ReceiptValidator {
public:
    struct Result {
        bool Valid = false;
        std::string Reason;  // why not; never holds the receipt itself
    };

    static Result Validate(const std::string& receipt, const std::string& storePublicKeyPem,
                           const std::string& productId, const std::string& transactionId);
};

}  // namespace Purchasing
