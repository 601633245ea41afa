// The start-up load and the migration from the older install layout.
#include <cctype>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/crypto/Hash.h"
#include "engine/storage/PlayerPrefs.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/save/DataManager.h"

// An override counts as set even when it is empty. The result also serves as the pattern for older
// preference keys, because FindOldProgressKey swaps the install number inside it.
std::string PlayerDataHandler::OldConfigPath() const {
    if (oldConfigPath) return *oldConfigPath;
    return engine::Application::StreamingAssetsPath().string() + "/PlayerDataHandler.json";
}

// Swaps the install number after "identifier-" for 1, 2, 3 and so on, and picks the key with the
// longest text. With "app" and "/data/app-12/base", numberAt is 10 and width 2, so the first key
// tried is "/data/app-1/base".
std::optional<std::string> PlayerDataHandler::FindOldProgressKey(const std::string& oldConfigPath,
                                                                 const std::string& applicationIdentifier,
                                                                 std::string* report) {
    // With an empty identifier the search would be for "-" alone and match any dash in the path.
    if (applicationIdentifier.empty()) return std::nullopt;
    const std::size_t found = oldConfigPath.find(applicationIdentifier + "-");
    if (found == std::string::npos) return std::nullopt;
    const std::size_t numberAt = found + applicationIdentifier.size() + 1;
    if (numberAt >= oldConfigPath.size()) return std::nullopt;
    // Install numbers go past 9: "12" is twelve, not one.
    std::size_t width = 1;
    // The size test keeps the read at numberAt + 1 inside the text.
    if (numberAt + 2 <= oldConfigPath.size() && std::isdigit(static_cast<unsigned char>(oldConfigPath[numberAt])) &&
        std::isdigit(static_cast<unsigned char>(oldConfigPath[numberAt + 1])))
        width = 2;
    const std::string before = oldConfigPath.substr(0, numberAt);
    const std::string after = oldConfigPath.substr(numberAt + width);
    auto keyOf = [&](int n) { return before + std::to_string(n) + after; };

    std::vector<int32_t> lengths;
    // Entry n - 1 belongs to key n, so a missing key must push 0 or MaxArr's 1-based answer would
    // no longer be the install number. The loop ends at the first missing number above 20, so at
    // least 1 to 21 are tried.
    for (int n = 1;; ++n) {
        const std::string key = keyOf(n);
        if (engine::PlayerPrefs::HasKey(key)) {
            lengths.push_back(static_cast<int32_t>(engine::PlayerPrefs::GetString(key, "").size()));
            continue;
        }
        lengths.push_back(0);
        if (n > 20) break;
    }
    const int32_t chosen = MaxArr(lengths);
    const std::string key = keyOf(chosen);
    // The last entry is a missing key of length 0. When no key holds text, MaxArr lands on it and
    // HasKey rejects it; when 2 and 3 both hold 500 characters, 3 wins.
    if (chosen <= 0 || !engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    if (report)
        *report = "<color=ff00ff>LoadData:</color> Load Old Path Progress, key: " + key + ", get progress: " +
                  std::to_string(lengths[chosen - 1]) + " of " + std::to_string(lengths.size()) +
                  ", idx:" + std::to_string(chosen);
    return key;
}

void PlayerDataHandler::MigrateOldProgress() {
    std::string report;
    std::optional<std::string> key = FindOldProgressKey(OldConfigPath(), Data::DataManager::KeySource(), &report);
    if (!key) return;
    engine::Debug::LogWarning(report);
    // The old keys stay where they are.
    if (Data::DataManager::RawSave(engine::PlayerPrefs::GetString(*key, ""))) engine::PlayerPrefs::Save();
}

void PlayerDataHandler::KeepUnreadableProgress() {
    if (!engine::PlayerPrefs::HasKey(PlayerProgressKey)) return;
    const std::string stored = engine::PlayerPrefs::GetString(PlayerProgressKey, "");
    if (stored.empty()) return;
    if (std::optional<std::string> plain = Data::DataManager::Decode(stored); plain && plain->empty()) return;
    std::string key = UnreadableProgressKey;
    // Compares with each earlier copy, so failing on the same text at every start adds no
    // duplicates. With the plain key and _2 taken by other texts, the copy goes to _3.
    for (int n = 2; engine::PlayerPrefs::HasKey(key); ++n) {
        if (engine::PlayerPrefs::GetString(key, "") == stored) return;
        key = std::string(UnreadableProgressKey) + "_" + std::to_string(n);
    }
    engine::PlayerPrefs::SetString(key, stored);
    const bool kept = engine::PlayerPrefs::Save();
    engine::Debug::LogWarning("LoadData: the stored profile could not be read; " +
                              std::string(kept ? "kept under " : "could not be flushed, pending under ") + key +
                              " (" + std::to_string(stored.size()) + " chars, " + engine::Hash::Short(stored) +
                              "); a new profile starts");
}

// True means a profile was read or there was none to read; false means one existed but could not
// be loaded. Either way a usable record is in place and IsProgressInit is set.
bool PlayerDataHandler::LoadData(bool isLocalProgress) {
    std::optional<std::string> text;
    if (isLocalProgress) {
        if (!engine::PlayerPrefs::HasKey(PlayerProgressKey)) {
            // A failed migration must not stop the start-up; the key check below then decides
            // whether a new profile is needed.
            try {
                MigrateOldProgress();
            } catch (const std::exception& e) {
                engine::Debug::LogWarning(std::string("LoadData: migration stopped: ") + e.what());
            }
        }
        if (!engine::PlayerPrefs::HasKey(PlayerProgressKey)) {
            NewProgressInit(false);
            IsProgressInit = true;
            return true;
        }
        LocalProgressLoaded = "TRUE";
        text = Data::DataManager::RawLoad();
        // Empty text starts afresh, while no text at all falls through to the failure path, where
        // the stored value is kept.
        if (text && text->empty()) {
            NewProgressInit(false);
            IsProgressInit = true;
            return true;
        }
    } else {
        LocalProgressLoaded.clear();
        text = PlayerRemoteProgressJson.value_or(std::string());
        if (text->empty()) {
            NewProgressInit(false);
            IsProgressInit = true;
            return true;
        }
    }

    if (text && LoadAllProgressFromJson(*text)) {
        // Set after the load, so that flags saved as true do not bring the intro back.
        _playerData->StartIntro = false;
        engine::PlayerPrefs::SetString(FirstLaunchKey, "TRUE");
        _playerData->FirstLaunch = false;
        IsProgressInit = true;
        const Data::PlayerData& p = *_playerData;
        // The user id is logged only as a short hash.
        engine::Debug::Log("LoadData: profile version " + std::to_string(p.Version) + " read (" +
                           std::to_string(text->size()) + " chars, " + engine::Hash::Short(*text) + ", user " +
                           engine::Hash::Short(p.LocalUserID) + ")");
        return true;
    }

    engine::Debug::LogWarning(isLocalProgress ? "LoadData:NOT_LOAD_LOCAL_PROGRESS!" : "LoadData:NOT_LOAD_REMOTE_PROGRESS!");
    engine::Debug::LogWarning("LoadData:PROGRESS_EXISTS_BUT_NOT_LOAD");
    // The new profile is stored over "PLAYER_PROGRESS": keep what was there.
    KeepUnreadableProgress();
    NewProgressInit(true);
    IsProgressInit = true;
    return false;
}

// A failed parse is not logged here; the null result is the only sign.
std::shared_ptr<Data::PlayerData> PlayerDataHandler::ReadProfileRecord(const std::string& json) const {
    SerializedData parsed;
    if (!ParseProfile(json, parsed, false)) return nullptr;
    return std::make_shared<Data::PlayerData>(ApplySerialized(parsed));
}
