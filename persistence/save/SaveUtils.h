#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/json/JsonSerializer.h"
#include "engine/storage/PlayerPrefs.h"

namespace Utils {

// Lists of records kept as one JSON array under a preferences key (the
// backend event buffer). Main thread only.
class SaveUtils {
public:
    // An empty, null or unreadable value gives an empty list (an unreadable
    // one is reported, and left stored until the next SaveObjects).
    template <typename T>
    static std::vector<T> LoadObjects(const std::string& path) {
        std::vector<T> objects;
        const std::string text = engine::PlayerPrefs::GetString(path, "");
        if (text.empty() || text == "null") return objects;
        engine::json::JsonResult read = engine::json::JsonSerializer::ReadWithTypeDefaults(text, objects);
        if (!read) {
            engine::Debug::LogWarning("[SaveUtils] Cannot read the objects under " + path + ": " + read.Message);
            return {};
        }
        // The records may carry player identifiers: their number and size only.
        engine::Debug::Log("[SaveUtils] Loaded objects: " + std::to_string(objects.size()) + " (" +
                           std::to_string(text.size()) + " chars)");
        return objects;
    }
    // Stores the list and flushes the store; false (nothing stored) when it
    // cannot be written.
    template <typename T>
    static bool SaveObjects(const std::vector<T>& objects, const std::string& path) {
        std::string text;
        engine::json::JsonResult written = engine::json::JsonSerializer::Write(objects, text);
        if (!written) {
            engine::Debug::LogError("[SaveUtils] Cannot write the objects under " + path + ": " + written.Message);
            return false;
        }
        engine::PlayerPrefs::SetString(path, text);
        return engine::PlayerPrefs::Save();
    }
    static bool SaveObjects(const std::vector<std::map<std::string, std::string>>& objects, const std::string& path) {
        return SaveObjects<std::map<std::string, std::string>>(objects, path);
    }
    // Each top-level member of the object's JSON form with the text of its
    // value (a string's own text, any other value's JSON).
    template <typename T>
    static std::map<std::string, std::string> ConvertToDictionary(const T& object) {
        std::string text;
        if (!engine::json::JsonSerializer::Write(object, text)) return {};
        return ConvertJsonToDictionary(text);
    }
    static std::map<std::string, std::string> ConvertJsonToDictionary(const std::string& json);
    static void ClearData(const std::string& path);
};

}  // namespace Utils
