/*
 * Turns the profile into JSON, encrypts it and writes it to the preferences, then keeps the
 * written text for uploads. SaveProfileNow does this in the calling thread; SaveProfile takes a
 * snapshot there and leaves the rest to a worker, whose result returns to Finish on the main
 * thread. Both routes number their snapshots from one counter and go through Store under a shared
 * lock, so older progress cannot replace newer. Uploads send the kept text, not the live profile.
 */
#include "persistence/save/DataManager.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Threads.h"
#include "engine/crypto/Hash.h"
#include "engine/crypto/KeyDerivation.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/config/DebugSettings.h"
#include "framework/config/GeneralSettingsRegistry.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/save/ExtensionsEncrypt.h"

namespace Data {

namespace {
// A function-local static is built on first use, so the key source is ready even if another static
// initializer asks for it.
std::string& KeySourceText() {
    static std::string source = GeneralSettings::DefaultApplicationIdentifier;
    return source;
}
// False makes the next Key call derive the key again.
bool keyBuilt = false;
}  // namespace

// One periodic save: the worker builds, seals, writes and flushes it; the main
// thread then takes over the written text (for uploads) from Result.
struct DataManager::PendingSave {
    // Position in the save order, compared with WriteState::Written when the worker reaches the
    // store.
    uint64_t Snapshot = 0;
    bool Upload = false;
    // Set on the main thread when a later periodic save replaces this one.
    std::atomic<bool> Cancelled{false};

    // Guards Done, Stored and Text, which the worker fills and the main thread reads; Cancelled is
    // atomic because it is read without this lock.
    std::mutex Mutex;
    std::condition_variable Finished;
    bool Done = false;
    bool Stored = false;
    std::string Text;
};

// Saves reach the store one at a time and in snapshot order, from the main
// thread (direct saves) and from workers (periodic ones).
struct DataManager::WriteState {
    std::mutex Mutex;
    // Highest snapshot handed to the preferences so far. Numbering starts at 1, so 0 means nothing
    // has been written.
    uint64_t Written = 0;
};

DataManager::DataManager(IProfileUploadService* networkDataService, engine::di::SignalBus* signalBus,
                         const DebugSettings* debugSettings, const GeneralSettings& generalSettings,
                         engine::WorkerPool* workerPool)
    : _networkDataService(networkDataService),
      _signalBus(signalBus),
      _debugSettings(debugSettings),
      workerPool(workerPool ? workerPool : &engine::WorkerPool::Shared()),
      writes(std::make_shared<WriteState>()),
      self(std::make_shared<DataManager*>(this)) {
    SetKeySource(generalSettings.GetApplicationIdentifier());
}

DataManager::~DataManager() {
    // Runs while the members are still intact, because it may call Finish. Clearing the shared
    // pointer afterwards turns away tasks already posted to the main thread.
    Dispose();
    *self = nullptr;
}

void DataManager::SetKeySource(const std::string& applicationIdentifier) {
    // An empty identifier keeps the previous source, and an unchanged one keeps the key already
    // built.
    if (applicationIdentifier.empty() || applicationIdentifier == KeySourceText()) return;
    KeySourceText() = applicationIdentifier;
    keyBuilt = false;
}

const std::string& DataManager::KeySource() { return KeySourceText(); }

engine::Bytes DataManager::InitializeKey(int32_t keyLength) {
    // Checked before the cast, which would turn a negative length into a huge unsigned one.
    if (keyLength <= 0) return {};
    return engine::KeyDerivation::FromIdentifier(KeySource(), static_cast<std::size_t>(keyLength))
        .value_or(engine::Bytes{});
}

// Derives the 16-byte key once and reuses it until SetKeySource changes the identifier.
engine::Bytes& DataManager::Key() {
    static engine::Bytes key;
    if (!keyBuilt) {
        key = InitializeKey(16);
        keyBuilt = true;
    }
    return key;
}

// Only places the encrypted text in the preferences; snapshot ordering and flushing belong to
// Store.
bool DataManager::RawSave(const std::string& text) {
    std::string sealed = Utils::Misc::ExtensionsEncrypt::EncryptAes(text, Key());
    if (sealed.empty()) {
        engine::Debug::LogError("DataManager.RawSave: the profile could not be encrypted; the stored copy stays");
        return false;
    }
    engine::PlayerPrefs::SetString(PlayerDataHandler::PlayerProgressKey, sealed);
    return true;
}

std::optional<std::string> DataManager::Decode(const std::string& stored) {
    // Nothing stored yields an empty string rather than nullopt, so callers can tell a missing
    // save from one without a decoded result.
    if (stored.empty()) return std::string();
    // Saves of old installs are plain JSON.
    if (stored.front() == '{') return stored;
    return Utils::Misc::ExtensionsEncrypt::DecryptAes(stored, Key());
}

std::optional<std::string> DataManager::RawLoad() {
    return Decode(engine::PlayerPrefs::GetString(PlayerDataHandler::PlayerProgressKey, ""));
}

bool DataManager::IsLog() const { return _debugSettings && _debugSettings->ShowLog(); }

void DataManager::LogInfo(const std::string& text) const {
    engine::Debug::Log("<color=3399cc>[DataManager]</color> -> " + text);
}

bool DataManager::IsInited() {
    if (!PlayerDataHandler::HasInstance() || !PlayerDataHandler::Instance().PlayerDataPtr()) {
        engine::Debug::Log("DataManager ~ IsInited: PlayerDataHandler isn`t inited");
        return false;
    }
    if (!PlayerDataHandler::Instance().GetServices().Heirlooms) {
        engine::Debug::Log("DataManager ~ IsInited: Heirlooms isn`t inited");
        return false;
    }
    return true;
}

// The instance check comes first because the later ones use the handler. IsLoadingProgress refuses
// saves while a download is out or a progress choice is pending.
bool DataManager::IsSaveAlowed() {
    if (!PlayerDataHandler::HasInstance()) return false;
    if (_debugSettings && _debugSettings->DisableSavingPlayerData()) return false;
    if (IsLoadingProgress) return false;
    if (!PlayerDataHandler::Instance().IsProgressInit) return false;
    return IsInited();
}

void DataManager::IncreasePlayerDataVersion() { PlayerDataHandler::Instance().PlayerData().Version += 1; }

bool DataManager::Write(const std::string& text, uint64_t snapshot) {
    // Encrypted before taking the lock, so a worker waiting to store is held up only for the write
    // itself.
    const std::string sealed = Utils::Misc::ExtensionsEncrypt::EncryptAes(text, Key());
    std::lock_guard<std::mutex> guard(writes->Mutex);
    const bool flushed = Store(*writes, sealed, snapshot, IsLog());
    // Tests the snapshot number instead of the flush result: text accepted by the preferences is
    // kept for upload even if the flush failed.
    if (writes->Written == snapshot) KeepWritten(text, snapshot);
    return flushed;
}

// Needs the caller to hold the state's mutex, since the comparison and the update of Written must
// not be split by another save.
bool DataManager::Store(WriteState& state, const std::string& sealed, uint64_t snapshot, bool log) {
    // If a direct save has written snapshot 6 while a worker was still preparing 5, then 5 <= 6
    // and the worker's text is refused.
    if (snapshot <= state.Written) {
        if (log) engine::Debug::Log("<color=3399cc>[DataManager]</color> -> an older snapshot is not written over a newer one");
        return false;
    }
    if (sealed.empty()) {
        engine::Debug::LogError("DataManager: the profile could not be encrypted; the stored copy stays");
        return false;
    }
    engine::PlayerPrefs::SetString(PlayerDataHandler::PlayerProgressKey, sealed);
    // Advanced before the flush, because the preferences already hold this text and an older one
    // must not replace it even if flushing fails.
    state.Written = snapshot;
    const bool flushed = engine::PlayerPrefs::Save();
    if (!flushed) engine::Debug::LogError("DataManager: the profile could not be flushed to disk; it stays pending");
    return flushed;
}

void DataManager::KeepWritten(std::string text, uint64_t snapshot) {
    // Completions can arrive out of order; a late one must not put older text back in the upload
    // cache.
    if (snapshot < cachedSnapshot) return;
    cachedSnapshot = snapshot;
    if (IsLog())
        LogInfo("saved version " + std::to_string(PlayerDataHandler::Instance().PlayerData().Version) + ", " +
                std::to_string(text.size()) + " chars, " + engine::Hash::Short(text));
    _prefsProgressCache = std::move(text);
}

bool DataManager::SaveProfileNow(bool sendProgressToServer) {
    if (!IsSaveAlowed()) return false;
    if (IsLog()) LogInfo("SaveLocalProgress");
    // Raised before the snapshot is taken so the saved text carries the new version, the number
    // compared with the server copy.
    IncreasePlayerDataVersion();
    try {
        PlayerDataHandler::DataForSave data = PlayerDataHandler::Instance().PrepareDataForSave();
        const uint64_t snapshot = ++nextSnapshot;
        std::string text;
        if (!PlayerDataHandler::SaveDataToJsonForSave(data, false, text)) {
            engine::Debug::LogError("DataManager.SaveProfileNow ~ the profile could not be written; the stored copy stays");
            return false;
        }
        const bool written = Write(text, snapshot);
        // Comes after Write, which refreshes the cached text that the upload sends.
        if (sendProgressToServer) Upload(nullptr);
        return written;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("DataManager.SaveProfileNow ~ ") + e.what());
        return false;
    }
}

void DataManager::SaveProfile(bool sendProgressToServer) {
    if (!IsSaveAlowed()) return;
    if (IsLog()) LogInfo("SaveLocalProgress");
    IncreasePlayerDataVersion();
    auto job = std::make_shared<PendingSave>();
    job->Snapshot = ++nextSnapshot;
    job->Upload = sendProgressToServer;
    if (pending_) {
        // The newer save takes the older one's place, and its upload with it.
        pending_->Cancelled = true;
        job->Upload = job->Upload || pending_->Upload;
    }
    // Registered before the worker starts, so Dispose can find the job and wait for it.
    pending_ = job;

    std::shared_ptr<PlayerDataHandler::DataForSave> data;
    try {
        data = std::make_shared<PlayerDataHandler::DataForSave>(PlayerDataHandler::Instance().PrepareDataForSave());
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("DataManager.SaveProfile ~ ") + e.what());
        pending_.reset();
        return;
    }
    std::weak_ptr<DataManager*> owner = self;
    // Shared ownership lets the worker finish its write even if the manager is destroyed
    // meanwhile.
    std::shared_ptr<WriteState> state = writes;
    const bool log = IsLog();
    // The worker gets its own copy of the key and writes under the write lock,
    // so the main thread pays only for the snapshot.
    workerPool->Run([data, job, owner, state, log, key = Key()] {
        std::string text;
        bool stored = false;
        try {
            // A replaced job skips the costly JSON and encryption; the check is repeated under the
            // lock for a replacement that came in between.
            if (!job->Cancelled && PlayerDataHandler::SaveDataToJsonForSave(*data, false, text)) {
                const std::string sealed = Utils::Misc::ExtensionsEncrypt::EncryptAes(text, key);
                std::lock_guard<std::mutex> guard(state->Mutex);
                // A save asked for later may already be on disk; this one then stays out.
                if (!job->Cancelled) {
                    Store(*state, sealed, job->Snapshot, log);
                    // Store's own result would be false after a failed flush, although the text is
                    // already in the preferences.
                    stored = state->Written == job->Snapshot;
                }
            }
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("DataManager.SaveProfile ~ ") + e.what());
        }
        {
            std::lock_guard<std::mutex> guard(job->Mutex);
            // Set even after a failure or cancellation, since Dispose waits on it.
            job->Done = true;
            job->Stored = stored;
            job->Text = std::move(text);
        }
        job->Finished.notify_all();
        // Finish touches the manager's members, so it is posted to the main thread rather than run
        // by the worker.
        engine::MainThread::Post([owner, job] {
            std::shared_ptr<DataManager*> alive = owner.lock();
            if (!alive || !*alive) return;
            (*alive)->Finish(job);
        });
    });
}

void DataManager::Finish(const std::shared_ptr<PendingSave>& job) {
    // An older job finishing late must not clear the newer one registered in its place.
    if (pending_ == job) pending_.reset();
    bool stored = false;
    std::string text;
    {
        std::lock_guard<std::mutex> guard(job->Mutex);
        // The text is moved out once, so a second Finish for the same job stops here; that happens
        // when Dispose has handled it before the posted task runs.
        if (!job->Done || job->Text.empty()) return;
        stored = job->Stored;
        text = std::move(job->Text);
        job->Text.clear();
    }
    if (!stored) return;
    KeepWritten(std::move(text), job->Snapshot);
    // Uploads the newest text, also when a later direct save superseded this one.
    if (job->Upload && !job->Cancelled) Upload(nullptr);
}

void DataManager::Upload(std::function<void(bool)> callback) { SendProgressToServer(std::move(callback)); }

void DataManager::SendProgressToServer(std::function<void(bool)> callback) {
    // Uploads obey the same block as saves, so the server copy is not overwritten while the player
    // is still choosing.
    if (IsLoadingProgress) {
        if (callback) callback(false);
        return;
    }
    if (IsLog()) LogInfo("<color=#ffffff>SendProgressToServer</color>");
    if (_prefsProgressCache && _networkDataService) {
        // The date of every upload the server confirmed is kept with the profile.
        _networkDataService->SendPlayerData(*_prefsProgressCache, [callback = std::move(callback)](bool sent) {
            if (sent && PlayerDataHandler::HasInstance()) {
                PlayerDataHandler& handler = PlayerDataHandler::Instance();
                const std::string date = PlayerDataHandler::NowText();
                handler.PlayerData().LastDateRemoteSave = date;
                handler.RemoteProgressSaveDate = date;
            }
            if (callback) callback(sent);
        });
        return;
    }
    if (callback) callback(false);
}

void DataManager::Dispose() {
    // A save in flight is the player's latest progress: wait for it to reach
    // the disk instead of dropping it.
    std::shared_ptr<PendingSave> job = std::move(pending_);
    if (!job) return;
    {
        std::unique_lock<std::mutex> lock(job->Mutex);
        // The predicate covers a worker that finished before the wait began, whose notification
        // would otherwise be missed. After ten seconds shutdown goes on without the result.
        if (!job->Finished.wait_for(lock, std::chrono::seconds(10), [&] { return job->Done; })) {
            engine::Debug::LogError("DataManager: the last periodic save did not finish in time");
            return;
        }
    }
    // The text still reaches the cache, but no new upload is started during shutdown.
    job->Upload = false;
    Finish(job);
}

}  // namespace Data
