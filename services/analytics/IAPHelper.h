#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

// Reads a store receipt: {"Payload": "<{\"json\":..,\"signature\":..}>", ...}.
class IAPHelper {
public:
    static constexpr const char* JSON = "json";
    static constexpr const char* SIGNATURE = "signature";
    static constexpr const char* PAYLOAD = "Payload";

    // The empty text when the receipt is not JSON or has no payload.
    static std::string GetPayload(const std::string& receipt);
    // The payload read as a JSON object; empty when it is not one.
    static std::map<std::string, nlohmann::json> GetDetails(const std::string& receipt);
    // The payload's text value under key; the empty text when missing.
    static std::string GetPurchaseData(const std::string& receipt, const std::string& key);
};
