/*
 * Remembers which transaction ids were granted, as a set in memory mirrored to PlayerPrefs as a
 * JSON array of strings. Each public call loads the set first, and a change rewrites the whole
 * list.
 */
#include "services/iap/GrantedPurchases.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"

namespace Purchasing {

void GrantedPurchases::LoadOnce() {
    if (loaded) return;
    // Set before reading, so unreadable text is handled once and not on every call.
    loaded = true;
    const std::string text = engine::PlayerPrefs::GetString(PrefsKey, "");
    if (text.empty()) return;
    // With exceptions off, bad JSON gives a discarded value, which fails the array check just as a
    // valid non-array does.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        // Kept aside, not overwritten: it is the only record of what was granted.
        engine::Debug::LogError("[Purchase] the granted purchases cannot be read; kept aside");
        engine::PlayerPrefs::SetString(std::string(PrefsKey) + ".unreadable", text);
        return;
    }
    for (const nlohmann::json& id : list)
        if (id.is_string()) ids.insert(id.get<std::string>());
}

bool GrantedPurchases::Contains(const std::string& transactionId) {
    LoadOnce();
    return ids.contains(transactionId);
}

void GrantedPurchases::Add(const std::string& transactionId) {
    LoadOnce();
    // A duplicate id changes nothing, so nothing is written.
    if (ids.insert(transactionId).second) Write();
}

void GrantedPurchases::Remove(const std::string& transactionId) {
    LoadOnce();
    if (ids.erase(transactionId) > 0) Write();
}

void GrantedPurchases::Write() const {
    // Starting from an array makes an empty set save as "[]", not "null", which LoadOnce would
    // reject.
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& id : ids) list.push_back(id);
    engine::PlayerPrefs::SetString(PrefsKey, list.dump());
}

}  // namespace Purchasing
