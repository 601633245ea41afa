/*
 * Fetches the server's profile copy, compares save counters and carries out the player's choice
 * between the two. GetRemoteProgressDate downloads through GetProgressFromServer,
 * OnRemotePlayerDataLoaded opens the chooser when the server is ahead, and the answer comes back
 * through Answer to ApplyProgress. The downloaded record and its text are kept as members between
 * those steps. Construct must supply the collaborators first; without a network service a download
 * reports false at once.
 */
#include "persistence/progress/RemoteProgress.h"

#include "economy/inventory/InventoryKeeper.h"
#include "engine/core/Debug.h"
#include "persistence/network/INetworkDataService.h"
#include "persistence/profile/PlayerData.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/progress/PlayerProgressService.h"

namespace Data {

namespace {

PlayerData& Current() { return PlayerDataHandler::Instance().PlayerData(); }

}  // namespace

// The member is the only lasting strong reference to this pointer, so callbacks holding a weak one
// fail to lock it once the object is destroyed.
RemoteProgress::RemoteProgress() : self(std::make_shared<RemoteProgress*>(this)) {}

RemoteProgress::~RemoteProgress() = default;

void RemoteProgress::Construct(Network::INetworkDataService& dataService, IProgressChooser& progressChooser,
                               IProgressSession& progressSession) {
    networkDataService = &dataService;
    chooser = &progressChooser;
    session = &progressSession;
}

void RemoteProgress::GetProgressFromServer(bool needApplyResources, std::function<void(bool)> callback) {
    engine::Debug::Log("GetProgressFromServer");
    if (!networkDataService) {
        if (callback) callback(false);
        return;
    }
    // Counted before the request goes out: an answer arriving inside the call would otherwise find
    // the count at 0, and the increment after it would leave saving blocked.
    PlayerProgressService::BeginDownload();
    std::weak_ptr<RemoteProgress*> alive = self;
    networkDataService->GetPlayerData([alive, needApplyResources, callback = std::move(callback)](
                                          std::shared_ptr<PlayerData> record, std::optional<std::string> raw) {
        auto owner = alive.lock();
        if (!owner) {
            // The count is static and outlives this object, so the hold is released even when the
            // answer itself is dropped.
            PlayerProgressService::EndDownload();
            return;
        }
        RemoteProgress& progress = **owner;
        progress._remotePlayerData = record;
        // Text that could not be read as a record is discarded, so the two members never pair a
        // missing record with a usable text.
        progress._remotePlayerDataRaw = record ? raw : std::nullopt;
        if (needApplyResources && record && raw) PlayerProgressService::SetPlayerRemoteProgressJson(*raw);
        // The callback may open the chooser, whose block then takes over from this download's.
        if (callback) callback(record != nullptr);
        PlayerProgressService::EndDownload();
    });
}

void RemoteProgress::GetRemoteProgressDate(std::function<void(bool)> callback) {
    engine::Debug::Log("<color=#ffff00>GetRemoteProgressDate</color>");
    // Capturing this directly is enough here, because GetProgressFromServer runs the callback
    // either at once or after checking that the object still exists.
    GetProgressFromServer(false, [this, callback = std::move(callback)](bool found) {
        if (found) OnRemotePlayerDataLoaded(_remotePlayerData, Current());
        if (callback) callback(found);
    });
}

void RemoteProgress::OnRemotePlayerDataLoaded(const std::shared_ptr<PlayerData>& remote, PlayerData& local) {
    if (!remote) return;
    engine::Debug::Log("RemoteVersion: " + std::to_string(remote->Version) +
                       "; LocalVersion: " + std::to_string(local.Version));
    // Local 57 against remote 58 asks the player; 58 against 58, or a higher local version, keeps
    // the local progress silently.
    if (local.Version < remote->Version) {
        // Set before the popup opens, since Answer ignores an answer while no choice is pending.
        PlayerProgressService::SetChoicePending(true);
        ShowPlayerProgressPopup();
    }
}

// Builds the view afresh from the current versions on each call, so it serves both the first
// showing and a return after a window change.
void RemoteProgress::ShowPlayerProgressPopup() {
    ProgressChoiceView view;
    view.Title = PlayerProgressService::chooseProgressTitle;
    view.Text = "\n" + PlayerProgressService::chooseProgressMessage + "\n";
    view.LocalVersionText = "V." + std::to_string(Current().Version);
    view.RemoteVersionText = _remotePlayerData ? "V." + std::to_string(_remotePlayerData->Version) : "V._";
    if (!chooser) {
        engine::Debug::LogError("[RemoteProgress] no progress chooser; the choice stays pending");
        return;
    }
    std::weak_ptr<RemoteProgress*> alive = self;
    chooser->Show(
        view,
        [alive](bool remote) {
            if (auto owner = alive.lock()) (*owner)->Answer(remote);
        },
        [alive] {
            auto owner = alive.lock();
            // With the owner gone nobody is left to take the answer, so the window may close.
            return !owner || (*owner)->RequestChooserClose();
        });
}

void RemoteProgress::Answer(bool remote) {
    // A second tap, or an answer after the choice was made, changes nothing.
    if (!PlayerProgressService::ChoicePending()) return;
    if (chooser) chooser->Hide();
    if (remote) ApplyProgress(_remotePlayerData, _remotePlayerDataRaw);
    else ApplyProgress(nullptr, std::nullopt);
}

bool RemoteProgress::RequestChooserClose() {
    if (!PlayerProgressService::ChoicePending()) return true;
    engine::Debug::Log("[RemoteProgress] the progress chooser stays open until a progress is chosen");
    return false;
}

void RemoteProgress::OnWindowChanged() {
    if (PlayerProgressService::ChoicePending()) ShowPlayerProgressPopup();
}

void RemoteProgress::ApplyProgress(const std::shared_ptr<PlayerData>& data, const std::optional<std::string>& dataRaw) {
    PlayerData& current = Current();
    // The local branch also covers a record that is the current profile itself and a copy without
    // text, since there would be nothing to load from either.
    if (!data || data.get() == &current || !dataRaw || dataRaw->empty()) {
        engine::Debug::Log("Selected local progress");
        // Numbered past the server copy, so the next save is the newest and
        // the kept choice is not offered again.
        if (_remotePlayerData && current.Version < _remotePlayerData->Version)
            current.Version = _remotePlayerData->Version;
    } else {
        engine::Debug::Log("Selected remote progress");
        if (session) {
            session->SetFirstSync("TRUE");
            engine::Debug::Log("Set FirstSync with server: FirstSync=" + session->FirstSync());
        }
        current.StartIntro = false;
        // Stored before loading, because InitAfterDownloadProgress reads this text again.
        PlayerProgressService::SetPlayerRemoteProgressJson(*dataRaw);
        ApplyLoadedProgress(*dataRaw);
    }
    // Lifted last, so a save requested while the progress is being applied is still refused.
    PlayerProgressService::SetChoicePending(false);
}

// Tries the text as a full profile first and falls back to reading it as a bare inventory. In the
// fallback neither the remote save date nor the session is updated.
void RemoteProgress::ApplyLoadedProgress(const std::string& raw) {
    engine::Debug::Log("<color=ffff00>ApplyLoadedProgress</color>");
    PlayerDataHandler& handler = PlayerDataHandler::Instance();
    if (handler.LoadAllProgressFromJson(raw)) {
        PlayerProgressService::SetRemoteProgressSaveDate(handler.PlayerData().LastDateRemoteSave);
        engine::Debug::Log("GetFromServerCoroutine: RemoteProgressSaveDate=" +
                           handler.PlayerData().LastDateRemoteSave.value_or(""));
        if (session) session->InitAfterDownloadProgress();
        return;
    }
    engine::Debug::LogWarning("GetFromServerCoroutine. Old Progress Format!");
    if (!InventoryKeeper::Instance().LoadInventoryFromJson(raw)) engine::Debug::LogError("Old Progress as Inventory not loaded!");
}

}  // namespace Data
