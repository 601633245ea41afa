#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace engine {

// The player's preferences: string, int and float values by key, kept in one
// SQLite file (WAL) in the user's data folder.
//
// Reads come from memory. Sets stay in memory until Save, which writes every
// change since the last Save in one transaction: once Save returns true the
// changes are on disk, and a process killed at any moment leaves each key with
// the value of the last completed Save, never a broken store. Sets made after
// the last Save are lost on a kill; Close (and the destructor) saves them.
//
// Each value keeps its type: GetInt of a key holding a string (or a float)
// gives the default.
//
// Until Open succeeds the store lives in memory only. A store that cannot be
// opened is reported once in the log with its path and the store carries on in
// memory; an unreadable file is moved aside (with its -wal and -shm files)
// under a time-stamped name, never deleted, and a fresh file takes its place.
// Thread-safe.
class PlayerPrefsStore {
public:
    static constexpr const char* FileName = "prefs.sqlite";

    PlayerPrefsStore();
    ~PlayerPrefsStore();
    PlayerPrefsStore(const PlayerPrefsStore&) = delete;
    PlayerPrefsStore& operator=(const PlayerPrefsStore&) = delete;

    // Opens (or creates) folder/prefs.sqlite, closing any store open before.
    // Changes made in memory before the call are kept, on top of what the file
    // holds, and written at the next Save. False when the store stays in memory.
    bool Open(const std::filesystem::path& folder);
    // Saves, then goes on in memory with the same values.
    void Close();
    bool IsPersistent() const;
    // The database file; empty while in memory.
    std::filesystem::path FilePath() const;

    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int32_t value);
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // True once every change is on disk; false in memory or when the write
    // failed (logged; the changes stay pending for the next Save).
    bool Save();
    bool HasUnsavedChanges() const;

private:
    using Value = std::variant<std::string, int32_t, float>;
    struct Database;

    void Set(const std::string& key, Value value);
    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const;
    bool SaveLocked();
    void CloseLocked();

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;
    bool clearAll_ = false;
    bool saveFailureLogged_ = false;
    std::unique_ptr<Database> db_;
};

}  // namespace engine
