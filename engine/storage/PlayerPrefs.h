#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/storage/PlayerPrefsStore.h"

namespace engine {

// The game-wide preferences, over one process-wide PlayerPrefsStore (see there
// for what Save promises). The app opens it with the user's data folder;
// used before that, values live in memory only and a warning is logged once.
// Tests and tools can put their own store in place with SetStore.
class PlayerPrefs {
public:
    static bool Open(const std::filesystem::path& folder);
    static void Close();
    // The store calls go to; the process-wide one unless replaced.
    static PlayerPrefsStore& Store();
    // The store must outlive its use; nullptr returns to the process-wide store.
    static void SetStore(PlayerPrefsStore* store);

    static void SetString(const std::string& key, const std::string& value) { Used().SetString(key, value); }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Used().GetString(key, defaultValue);
    }
    static void SetInt(const std::string& key, int32_t value) { Used().SetInt(key, value); }
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0) {
        return Used().GetInt(key, defaultValue);
    }
    static void SetFloat(const std::string& key, float value) { Used().SetFloat(key, value); }
    static float GetFloat(const std::string& key, float defaultValue = 0.0f) {
        return Used().GetFloat(key, defaultValue);
    }
    static bool HasKey(const std::string& key) { return Used().HasKey(key); }
    static void DeleteKey(const std::string& key) { Used().DeleteKey(key); }
    static void DeleteAll() { Used().DeleteAll(); }
    static bool Save() { return Used().Save(); }

private:
    // Store(), warning once if the process-wide store was never opened.
    static PlayerPrefsStore& Used();
};

}  // namespace engine
