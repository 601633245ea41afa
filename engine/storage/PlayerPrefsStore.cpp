/*
 * Keeps typed values in a map and writes the changed ones to an SQLite table in one transaction.
 * Setters and deleters touch only the map, a set of changed keys and a clear-all flag; saving
 * replays these against the file and forgets them after the commit. Opening reads the whole table,
 * lays unsaved changes on top and only then adopts the connection. Corrupt files are closed
 * untouched, renamed and replaced by a fresh one. One mutex covers all of this state, and the
 * methods ending in Locked expect it to be held.
 */
#include "engine/storage/PlayerPrefsStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

// These numbers are stored in the type column, so renumbering them would misread existing files.
enum class StoredType : int { String = 0, Int = 1, Float = 2 };

// Owns one prepared statement and finalizes it on scope exit, early returns included. Finalizing a
// null handle does nothing.
struct Statement {
    sqlite3_stmt* Handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(Handle); }
};

// The handle's message describes its latest call, so take the text before running anything else on
// it. Without a handle only the code can be explained.
std::string ErrorText(sqlite3* db, int code) {
    return db ? fmt::format("{} ({})", sqlite3_errmsg(db), code)
              : fmt::format("{} ({})", sqlite3_errstr(code), code);
}

// Checked before SQLite sees the file, so it cannot tidy away a WAL beside a
// file that is not its own. An empty file is a new database.
bool HasDatabaseHeader(const std::filesystem::path& path) {
    // A missing file sets ec and passes, which lets SQLite create it.
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size == 0)
        return true;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return true;  // unreadable: let SQLite report why
    char header[16] = {};
    in.read(header, sizeof header);
    // The literal has 15 characters plus its terminating NUL, which is the sixteenth byte of a
    // real header. A shorter file fails on gcount.
    return in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

bool IsCorruption(int code) {
    // Extended codes keep the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Why a file could not be used: unreadable content is moved aside, anything
// else (permissions, I/O, a full disk) leaves the file alone.
struct OpenFailure {
    std::string Reason;
    bool Corrupt = false;
};

}  // namespace

// One connection with its prepared writes. The three statements stay null until Open has loaded a
// writable file, so they may be run only after it succeeds that way.
struct PlayerPrefsStore::Database {
    std::filesystem::path Path;
    sqlite3* Handle = nullptr;
    Statement Upsert;
    Statement Remove;
    Statement RemoveAll;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { Close(); }

    // Leaves the files exactly as found: no checkpoint, WAL kept.
    void CloseUntouched() {
        if (Handle) {
            // Closing the last connection would normally copy the WAL into the database and delete
            // it. Both settings must be made while the handle is still open.
            sqlite3_db_config(Handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            int persist = 1;
            sqlite3_file_control(Handle, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        }
        Close();
    }

    // Statements go first, because sqlite3_close refuses a connection that still has some.
    // exchange leaves null behind, so a second Close and the Statement destructors find nothing to
    // free.
    void Close() {
        sqlite3_finalize(std::exchange(Upsert.Handle, nullptr));
        sqlite3_finalize(std::exchange(Remove.Handle, nullptr));
        sqlite3_finalize(std::exchange(RemoveAll.Handle, nullptr));
        if (Handle)
            sqlite3_close(std::exchange(Handle, nullptr));
    }

    int Exec(const char* sql) { return sqlite3_exec(Handle, sql, nullptr, nullptr, nullptr); }

    // Builds the failure from the handle's current message. The corrupt argument lets a caller
    // condemn the file when the code alone would not.
    std::optional<OpenFailure> Fail(int code, bool corrupt = false) {
        return OpenFailure{ErrorText(Handle, code), corrupt || IsCorruption(code)};
    }

    // Opens the file, checks it and reads every row into values.
    std::optional<OpenFailure> Open(const std::filesystem::path& path,
                                    std::unordered_map<std::string, Value>& values, bool& readOnly) {
        Path = path;
        if (!HasDatabaseHeader(path))
            return OpenFailure{"not a database file", true};
        // NOMUTEX leaves out SQLite's own locking on the connection; the store's mutex serialises
        // its use. A write-protected file can still open here, but for reading only.
        int rc = sqlite3_open_v2(path.c_str(), &Handle,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // A failed open can still leave a handle, which Close releases later.
        if (rc != SQLITE_OK)
            return Fail(rc);
        sqlite3_extended_result_codes(Handle, 1);
        // Another process holding a lock is waited for up to 2000 ms before a call fails as busy.
        sqlite3_busy_timeout(Handle, 2000);

        // Check first: on a file that is not a database every statement fails.
        {
            // The inner scope finalizes the check before the journal mode is changed below.
            Statement check;
            rc = sqlite3_prepare_v2(Handle, "PRAGMA quick_check", -1, &check.Handle, nullptr);
            if (rc != SQLITE_OK)
                return Fail(rc);
            std::vector<std::string> lines;
            while ((rc = sqlite3_step(check.Handle)) == SQLITE_ROW) {
                auto text = sqlite3_column_text(check.Handle, 0);
                lines.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            if (rc != SQLITE_DONE)
                return Fail(rc);
            // A sound file answers with the single row "ok"; other answers are lists of problems.
            if (lines.size() != 1 || lines[0] != "ok") {
                std::string details = lines.empty() ? "no answer" : lines[0];
                // At most three problems, cut to 200 bytes and put on one line, go into the log.
                for (std::size_t i = 1; i < lines.size() && i < 3; ++i)
                    details += " " + lines[i];
                std::replace(details.begin(), details.end(), '\n', ' ');
                if (details.size() > 200)
                    details.resize(200);
                return OpenFailure{"integrity check failed: " + details, true};
            }
        }
        // Known only after opening. The set-up below writes to the file, so it is skipped for a
        // read-only one.
        readOnly = sqlite3_db_readonly(Handle, "main") == 1;
        if (!readOnly) {
            if ((rc = Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK)
                return Fail(rc);
            // FULL: a commit is on disk when Save returns, even across a power cut.
            if ((rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK)
                return Fail(rc);
            // Lets SQLite cut the WAL back to 4 MiB (4194304 bytes) once its content has been
            // moved into the database, rather than keep it at its largest size.
            if ((rc = Exec("PRAGMA journal_size_limit=4194304")) != SQLITE_OK)
                return Fail(rc);
            rc = Exec(
                "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                "value)");
            if (rc != SQLITE_OK)
                return Fail(rc);
        }
        if (auto failure = Load(values))
            return failure;
        // The write statements stay null here; the store does not keep a read-only connection.
        if (readOnly)
            return std::nullopt;

        // An existing key has both its type and its value replaced, so a key that changes from
        // string to int leaves no stale type behind.
        const char* upsert =
            "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
        if ((rc = sqlite3_prepare_v2(Handle, upsert, -1, &Upsert.Handle, nullptr)) != SQLITE_OK)
            return Fail(rc);
        rc = sqlite3_prepare_v2(Handle, "DELETE FROM prefs WHERE key = ?1", -1, &Remove.Handle, nullptr);
        if (rc != SQLITE_OK)
            return Fail(rc);
        if ((rc = sqlite3_prepare_v2(Handle, "DELETE FROM prefs", -1, &RemoveAll.Handle, nullptr)) !=
            SQLITE_OK) {
            return Fail(rc);
        }
        return std::nullopt;
    }

    // Fills values row by row, so after a failure the map may hold part of the table and the
    // caller must discard it.
    std::optional<OpenFailure> Load(std::unordered_map<std::string, Value>& values) {
        Statement select;
        int rc =
            sqlite3_prepare_v2(Handle, "SELECT key, type, value FROM prefs", -1, &select.Handle, nullptr);
        // A table of another shape means this is not our file.
        if (rc != SQLITE_OK)
            return Fail(rc, (rc & 0xff) == SQLITE_ERROR);
        int skipped = 0;
        while ((rc = sqlite3_step(select.Handle)) == SQLITE_ROW) {
            auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.Handle, 0));
            // The text is fetched before its byte count, because fetching can convert the column
            // and change its size. Taking the count keeps keys with embedded NULs whole.
            std::string key(keyText ? keyText : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(select.Handle, 0)));
            // Read before the value is fetched as text, since a conversion can change what SQLite
            // reports as the type.
            int columnType = sqlite3_column_type(select.Handle, 2);
            // continue accepts the row; break, or a type number outside the enum, falls through to
            // the skipped count. One odd row therefore costs only its own value.
            switch (static_cast<StoredType>(sqlite3_column_int(select.Handle, 1))) {
                case StoredType::String: {
                    auto text = reinterpret_cast<const char*>(sqlite3_column_text(select.Handle, 2));
                    auto size = static_cast<std::size_t>(sqlite3_column_bytes(select.Handle, 2));
                    if (columnType != SQLITE_TEXT && columnType != SQLITE_BLOB)
                        break;
                    values[key] = std::string(text ? text : "", size);
                    continue;
                }
                case StoredType::Int:
                    if (columnType != SQLITE_INTEGER)
                        break;
                    values[key] = static_cast<int32_t>(sqlite3_column_int64(select.Handle, 2));
                    continue;
                case StoredType::Float:
                    // Whole numbers are accepted too: a stored 3 loads as 3.0f.
                    if (columnType != SQLITE_FLOAT && columnType != SQLITE_INTEGER)
                        break;
                    values[key] = static_cast<float>(sqlite3_column_double(select.Handle, 2));
                    continue;
            }
            ++skipped;
        }
        // The loop ends on errors as well as at the last row, and only SQLITE_DONE means the whole
        // table was read.
        if (rc != SQLITE_DONE)
            return Fail(rc);
        if (skipped > 0) {
            Debug::LogWarning(
                fmt::format("PlayerPrefs: skipped {} unreadable value(s) in {}", skipped, Path.string()));
        }
        return std::nullopt;
    }

    // SQLITE_STATIC makes SQLite keep pointers rather than copies, so key and value must stay
    // unchanged until Run has cleared the bindings. A statement must also be reset before it is
    // bound again.
    int Bind(const std::string& key, const Value& value) {
        sqlite3_stmt* s = Upsert.Handle;
        sqlite3_reset(s);
        int rc = sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (rc != SQLITE_OK)
            return rc;
        if (auto text = std::get_if<std::string>(&value)) {
            // The bind call takes an int length, so a longer string is refused before the cast
            // could shorten it.
            if (text->size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
                return SQLITE_TOOBIG;
            sqlite3_bind_int(s, 2, static_cast<int>(StoredType::String));
            return sqlite3_bind_text(s, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        }
        if (auto number = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(s, 2, static_cast<int>(StoredType::Int));
            return sqlite3_bind_int64(s, 3, *number);
        }
        sqlite3_bind_int(s, 2, static_cast<int>(StoredType::Float));
        return sqlite3_bind_double(s, 3, static_cast<double>(std::get<float>(value)));
    }

    // For statements that return no rows, where SQLITE_DONE is success and is mapped to SQLITE_OK.
    // Resetting and clearing here drops the borrowed pointers whether or not the step worked.
    static int Run(sqlite3_stmt* statement) {
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
};

namespace {

// Each field has a fixed width (month 3 is written 03), so the names sort by time.
std::string TimeStamp() {
    DateTime now = Time::Current().UtcNow();
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", now.Year(), now.Month(), now.Day(), now.Hour(),
                       now.Minute(), now.Second());
}

// Moves path and its -wal/-shm/-journal files to "<name>.corrupt-<time>[-n]"; the set keeps
// SQLite's naming so it can still be opened together.
bool MoveAside(const std::filesystem::path& path, std::filesystem::path& movedTo, std::string& error) {
    std::string base = path.string() + ".corrupt-" + TimeStamp();
    std::string target = base;
    std::error_code ec;
    // A second move within the same second finds the first name taken and gets "-2", the next
    // "-3". The -wal name is tested as well, so a left-over WAL cannot be paired with the newly
    // moved database.
    for (int n = 2; std::filesystem::exists(target, ec) || std::filesystem::exists(target + "-wal", ec);
         ++n) {
        target = base + "-" + std::to_string(n);
    }
    // The database itself goes last, so it is still at path when moving a side file fails.
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
        std::filesystem::path from = path.string() + suffix;
        if (!std::filesystem::exists(from, ec))
            continue;
        std::filesystem::rename(from, target + suffix, ec);
        if (ec) {
            error = fmt::format("cannot move {} aside: {}", from.string(), ec.message());
            return false;
        }
    }
    movedTo = target;
    return true;
}

}  // namespace

PlayerPrefsStore::PlayerPrefsStore() = default;

PlayerPrefsStore::~PlayerPrefsStore() {
    Close();
}

bool PlayerPrefsStore::Open(const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    // Saves pending changes to the old file first. It has to be the Locked form: calling Close
    // here would lock the non-recursive mutex twice.
    CloseLocked();
    std::filesystem::path path = folder / FileName;

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Debug::LogError(
            fmt::format("PlayerPrefs: cannot open {}: cannot create the folder ({}); keeping preferences "
                        "in memory only",
                        path.string(), ec.message()));
        return false;
    }

    std::unordered_map<std::string, Value> loaded;
    bool readOnly = false;
    // Works on local objects until the end, so a failed open leaves the values and pending changes
    // in memory as they were.
    auto db = std::make_unique<Database>();
    auto failure = db->Open(path, loaded, readOnly);
    std::string movedNote;
    if (failure && failure->Corrupt) {
        // Must come before the move, so that closing can neither fold the WAL into the damaged
        // file nor delete it.
        db->CloseUntouched();
        std::filesystem::path movedTo;
        std::string moveError;
        if (!MoveAside(path, movedTo, moveError)) {
            Debug::LogError(
                fmt::format("PlayerPrefs: cannot open {}: {}; {}; keeping preferences in memory only",
                            path.string(), failure->Reason, moveError));
            return false;
        }
        movedNote =
            fmt::format("{}; moved it to {} and started a fresh store", failure->Reason, movedTo.string());
        // The failed attempt may have loaded some rows before it hit the damage.
        loaded.clear();
        db = std::make_unique<Database>();
        failure = db->Open(path, loaded, readOnly);
        // Logged once the fresh store is open; if that fails too, the note joins the error below,
        // giving one line either way.
        if (!failure)
            Debug::LogError(fmt::format("PlayerPrefs: cannot read {}: {}", path.string(), movedNote));
    }
    if (failure) {
        Debug::LogError(fmt::format("PlayerPrefs: cannot open {}: {}{}; keeping preferences in memory only",
                                    path.string(), movedNote.empty() ? "" : movedNote + "; then ",
                                    failure->Reason));
        return false;
    }

    // Changes made in memory before Open are newer than the file: keep them on top.
    for (const auto& key : dirty_) {
        // A changed key missing from values_ was deleted, so its row from the file must go as
        // well.
        auto it = values_.find(key);
        if (it != values_.end()) {
            loaded[key] = it->second;
        } else {
            loaded.erase(key);
        }
    }
    // After DeleteAll only later changes count. With a=1, b=2 in the file and DeleteAll then a=5
    // in memory, dirty_ holds a, b is dropped and the result is a=5.
    if (clearAll_) {
        std::erase_if(loaded, [this](const auto& entry) { return !dirty_.contains(entry.first); });
    }
    values_ = std::move(loaded);

    // The merged values are already in place, but db_ stays null, so Save returns false and the
    // changes remain pending.
    if (readOnly) {
        Debug::LogError(
            fmt::format("PlayerPrefs: cannot open {}: the file is read-only; its values are readable but "
                        "changes stay in memory only",
                        path.string()));
        return false;
    }
    // dirty_ and clearAll_ are left set, which is how earlier changes reach this file at the next
    // save.
    db_ = std::move(db);
    saveFailureLogged_ = false;
    return true;
}

void PlayerPrefsStore::Close() {
    std::lock_guard lock(mutex_);
    CloseLocked();
}

// The connection is dropped even if the save fails; the changes then stay marked in memory and
// carry over to the next Open.
void PlayerPrefsStore::CloseLocked() {
    if (!db_)
        return;
    SaveLocked();
    db_.reset();
}

bool PlayerPrefsStore::IsPersistent() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

std::filesystem::path PlayerPrefsStore::FilePath() const {
    std::lock_guard lock(mutex_);
    return db_ ? db_->Path : std::filesystem::path();
}

void PlayerPrefsStore::Set(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    // Replaces the type along with the value. The key is marked even if the value is the same as
    // before.
    values_[key] = std::move(value);
    dirty_.insert(key);
}

// get_if yields null when the stored type is not T, so a mismatch gives the default just as a
// missing key does, without converting.
template <typename T>
T PlayerPrefsStore::Get(const std::string& key, const T& defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    if (auto value = std::get_if<T>(&it->second))
        return *value;
    return defaultValue;
}

void PlayerPrefsStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}
std::string PlayerPrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get<std::string>(key, defaultValue);
}
void PlayerPrefsStore::SetInt(const std::string& key, int32_t value) {
    Set(key, value);
}
int32_t PlayerPrefsStore::GetInt(const std::string& key, int32_t defaultValue) const {
    return Get<int32_t>(key, defaultValue);
}
void PlayerPrefsStore::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
float PlayerPrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    return Get<float>(key, defaultValue);
}

bool PlayerPrefsStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

void PlayerPrefsStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // A key that was not held is not marked, so it adds nothing to the next save.
    if (values_.erase(key) > 0)
        dirty_.insert(key);
}

void PlayerPrefsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    // One DELETE of the whole table covers the earlier changes; keys set from now on are marked
    // again and written after it.
    dirty_.clear();
    clearAll_ = true;
}

bool PlayerPrefsStore::HasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return clearAll_ || !dirty_.empty();
}

bool PlayerPrefsStore::Save() {
    std::lock_guard lock(mutex_);
    return SaveLocked();
}

bool PlayerPrefsStore::SaveLocked() {
    if (!db_)
        return false;
    // With nothing changed, no transaction is started and the disk is not touched.
    if (!clearAll_ && dirty_.empty())
        return true;

    Database& db = *db_;
    // IMMEDIATE takes the write lock at once, so a busy database fails here rather than halfway
    // through the changes.
    int rc = db.Exec("BEGIN IMMEDIATE");
    // Has to run before the loop, or it would wipe the rows the loop writes.
    if (rc == SQLITE_OK && clearAll_)
        rc = Database::Run(db.RemoveAll.Handle);
    // rc is part of the loop condition, so the first failing key stops the rest and leads to the
    // rollback.
    for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
        auto found = values_.find(*it);
        if (found == values_.end()) {
            sqlite3_reset(db.Remove.Handle);
            rc = sqlite3_bind_text(db.Remove.Handle, 1, it->data(), static_cast<int>(it->size()),
                                   SQLITE_STATIC);
            if (rc == SQLITE_OK)
                rc = Database::Run(db.Remove.Handle);
        } else {
            // Passes the map's own strings, which stay put under the lock while SQLite holds
            // pointers to them.
            rc = db.Bind(found->first, found->second);
            if (rc == SQLITE_OK)
                rc = Database::Run(db.Upsert.Handle);
        }
    }
    if (rc == SQLITE_OK)
        rc = db.Exec("COMMIT");
    if (rc != SQLITE_OK) {
        // Taken before ROLLBACK, which would replace the message.
        std::string reason = ErrorText(db.Handle, rc);
        // Autocommit is on when no transaction is open: BEGIN may have failed, or SQLite may have
        // rolled back by itself.
        if (!sqlite3_get_autocommit(db.Handle))
            db.Exec("ROLLBACK");
        // One line per run of failures, not one per Save.
        if (!saveFailureLogged_) {
            Debug::LogError(
                fmt::format("PlayerPrefs: saving to {} failed: {}; changes are kept for the next Save",
                            db.Path.string(), reason));
            saveFailureLogged_ = true;
        }
        return false;
    }
    saveFailureLogged_ = false;
    // Pending changes are forgotten only after the commit, so a failed save can be repeated in
    // full.
    dirty_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace engine
