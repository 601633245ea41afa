/*
 * Flattens a JSON object into a map of texts and removes stored preference values.
 */
#include "persistence/save/SaveUtils.h"

#include "engine/json/JsonValue.h"

namespace Utils {

std::map<std::string, std::string> SaveUtils::ConvertJsonToDictionary(const std::string& json) {
    std::map<std::string, std::string> result;
    engine::json::OrderedJson dom;
    if (!engine::json::ParseOrdered(json, dom) || !dom.is_object()) return result;
    // Only the top level is split: {"a":"x","b":[1]} gives a the text x without quotes, and b its
    // array as JSON.
    for (auto it = dom.begin(); it != dom.end(); ++it)
        result[it.key()] = it.value().is_string() ? it.value().get<std::string>() : engine::json::DumpJson(it.value());
    return result;
}

void SaveUtils::ClearData(const std::string& path) {
    engine::PlayerPrefs::DeleteKey(path);
    // Flushes at once, so the removal does not wait for another save.
    engine::PlayerPrefs::Save();
}

}  // namespace Utils
