#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/crypto/Bytes.h"
#include "persistence/save/IProfileUploadService.h"

namespace engine {
class WorkerPool;
}
namespace engine::di {
class SignalBus;
}

namespace Data {

class DebugSettings;
class GeneralSettings;
class PlayerData;

// The stored, encrypted profile under "PLAYER_PROGRESS": writes it (at once,
// or with the JSON built on a worker), reads it back, keeps the last written
// text as the copy to upload, and refuses to save while the game is not ready.
//
// A save never replaces a newer one: every snapshot is numbered when taken,
// and a text is written only when no later snapshot has been written. Main
// thread only; the worker builds JSON from the snapshot alone.
class DataManager {
public:
    DataManager(IProfileUploadService* networkDataService, engine::di::SignalBus* signalBus,
                const DebugSettings* debugSettings, const GeneralSettings& generalSettings,
                engine::WorkerPool* workerPool = nullptr);
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Direct save on the main thread; true once the text is on disk.
    bool SaveProfileNow(bool sendProgressToServer);
    // Periodic save: the snapshot on the main thread; JSON, encryption, the
    // write and the flush on a worker, in snapshot order with every other
    // save. A periodic save still pending is dropped for the newer one.
    void SaveProfile(bool sendProgressToServer);
    void SendProgressToServer(std::function<void(bool)> callback);

    // Encrypts and stores under "PLAYER_PROGRESS" (no flush); false when it
    // cannot be encrypted (the stored value then stays).
    static bool RawSave(const std::string& text);
    // The stored text, plain ("{...}") or decrypted; the empty text when none
    // is stored; nothing when it cannot be decrypted.
    static std::optional<std::string> RawLoad();
    static std::optional<std::string> Decode(const std::string& stored);

    bool IsSaveAlowed();
    bool IsInited();
    void IncreasePlayerDataVersion();
    // The key from the configured application identifier.
    static engine::Bytes InitializeKey(int32_t keyLength);
    // What the key derives from (GeneralSettings.ApplicationIdentifier); the
    // key is rebuilt on the next use.
    static void SetKeySource(const std::string& applicationIdentifier);
    static const std::string& KeySource();

    bool IsLog() const;
    void LogInfo(const std::string& text) const;
    // Waits for a periodic save in flight to reach the disk (never cancels it).
    void Dispose();

    static inline bool IsLoadingProgress = false;
    const std::string& TempSendingProgress() const { return _tempSendingProgress; }
    // The text of the last local save of this run.
    const std::optional<std::string>& PrefsProgressCache() const { return _prefsProgressCache; }
    bool HasPendingSave() const { return pending_ != nullptr; }

private:
    struct PendingSave;
    struct WriteState;
    // Stores text unless a later snapshot was written; true when on disk.
    bool Write(const std::string& text, uint64_t snapshot);
    // The same with the text already encrypted, under state's lock; any thread.
    static bool Store(WriteState& state, const std::string& sealed, uint64_t snapshot, bool log);
    // The text of the newest snapshot written so far becomes the upload copy.
    void KeepWritten(std::string text, uint64_t snapshot);
    // Main thread, once a periodic save's worker is done.
    void Finish(const std::shared_ptr<PendingSave>& job);
    void Upload(std::function<void(bool)> callback);

    static engine::Bytes& Key();

    IProfileUploadService* _networkDataService = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    const DebugSettings* _debugSettings = nullptr;
    engine::WorkerPool* workerPool = nullptr;
    std::shared_ptr<WriteState> writes;
    std::shared_ptr<PendingSave> pending_;
    std::string _tempSendingProgress;
    std::optional<std::string> _prefsProgressCache;
    uint64_t nextSnapshot = 0;
    uint64_t cachedSnapshot = 0;
    // Lets results posted from a worker see that this manager is gone.
    std::shared_ptr<DataManager*> self;
};

}  // namespace Data
