/*
 * Unpacks a store receipt in two parses, because the payload inside the outer object is itself
 * JSON held as text: GetPurchaseData asks GetDetails, which asks GetPayload, and text that does
 * not parse at either level comes back as an empty result.
 */
#include "services/analytics/IAPHelper.h"

#include "engine/core/Debug.h"

std::string IAPHelper::GetPayload(const std::string& receipt) {
    const nlohmann::json read = nlohmann::json::parse(receipt, nullptr, false);
    if (read.is_discarded() || !read.is_object()) {
        engine::Debug::Log("IAPHelper -> JsonDecode failed");
        return "";
    }
    const auto payload = read.find(PAYLOAD);
    if (payload == read.end()) {
        engine::Debug::Log(std::string("IAPHelper -> ") + PAYLOAD + " not found!");
        return "";
    }
    // A payload that is a nested object instead of text is dumped back to JSON, so GetDetails can
    // parse both forms the same way.
    return payload->is_string() ? payload->get<std::string>() : payload->dump();
}

std::map<std::string, nlohmann::json> IAPHelper::GetDetails(const std::string& receipt) {
    std::map<std::string, nlohmann::json> details;
    const std::string payload = GetPayload(receipt);
    if (payload.empty()) return details;
    const nlohmann::json read = nlohmann::json::parse(payload, nullptr, false);
    if (read.is_discarded() || !read.is_object()) return details;
    for (auto it = read.begin(); it != read.end(); ++it) details.emplace(it.key(), it.value());
    return details;
}

std::string IAPHelper::GetPurchaseData(const std::string& receipt, const std::string& key) {
    const auto details = GetDetails(receipt);
    const auto found = details.find(key);
    if (found == details.end()) return "";
    return found->second.is_string() ? found->second.get<std::string>() : found->second.dump();
}
