#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "persistence/network/IRemoteProgressLoader.h"

namespace Network {
class INetworkDataService;
}

namespace Data {

class PlayerData;

// What the chooser shows.
struct ProgressChoiceView {
    std::string Title;
    std::string Text;
    std::string LocalVersionText;   // "V.57"
    std::string RemoteVersionText;  // "V.58", or "V._" without a server copy
};

// The chooser between local and remote progress (the progress popup). It
// offers exactly the two answers: it cannot be dismissed, and it is shown
// again after a window change while the choice is pending.
class IProgressChooser {
public:
    virtual ~IProgressChooser() = default;
    // Opens it, or brings it back; answer(true) keeps the server copy. mayClose
    // answers whether a close request (back key, a tab, its close button) may close it.
    virtual void Show(const ProgressChoiceView& view, std::function<void(bool remote)> answer,
                      std::function<bool()> mayClose) = 0;
    virtual void Hide() = 0;
};

// The session controller's part in applying a chosen server copy.
class IProgressSession {
public:
    virtual ~IProgressSession() = default;
    virtual void SetFirstSync(const std::string& value) = 0;
    virtual std::string FirstSync() const = 0;
    // Reads the remote-progress text again and restarts the clocks and screens.
    virtual void InitAfterDownloadProgress() = 0;
};

// Downloads the server's copy of the profile and, when its save counter is
// higher than the local one, lets the player choose which progress to keep.
// Saving and uploading stay blocked while a download is out and while the
// choice is pending; only applying the chosen progress lifts the latter.
class RemoteProgress final : public Network::IRemoteProgressLoader {
public:
    RemoteProgress();
    ~RemoteProgress() override;

    void Construct(Network::INetworkDataService& networkDataService, IProgressChooser& chooser,
                   IProgressSession& session);

    // callback(true) when a copy was read as a record.
    void GetProgressFromServer(bool needApplyResources, std::function<void(bool)> callback);
    void GetRemoteProgressDate() override { GetRemoteProgressDate(nullptr); }
    void GetRemoteProgressDate(std::function<void(bool)> callback);
    void OnRemotePlayerDataLoaded(const std::shared_ptr<PlayerData>& remotePlayerData, PlayerData& localPlayerData);
    // data null (or the current record, or no text): the local progress stays.
    void ApplyProgress(const std::shared_ptr<PlayerData>& data, const std::optional<std::string>& dataRaw);
    void ApplyLoadedProgress(const std::string& rawProgress);
    void ShowPlayerProgressPopup();

    // The chooser asks before closing (back key, a tab, its close button): refused while pending.
    bool RequestChooserClose();
    // A window change while the choice is pending brings the chooser back.
    void OnWindowChanged();

    const std::shared_ptr<PlayerData>& RemotePlayerData() const { return _remotePlayerData; }
    const std::optional<std::string>& RemotePlayerDataRaw() const { return _remotePlayerDataRaw; }

private:
    void Answer(bool remote);

    Network::INetworkDataService* networkDataService = nullptr;
    IProgressChooser* chooser = nullptr;
    IProgressSession* session = nullptr;
    std::shared_ptr<PlayerData> _remotePlayerData;
    std::optional<std::string> _remotePlayerDataRaw;
    // Answers that come after this object is gone are dropped.
    std::shared_ptr<RemoteProgress*> self;
};

}  // namespace Data

namespace Data {

// The progress popup's side of the chooser: the popup class implements it.
class IPlayerProgressPopup {
public:
    virtual ~IPlayerProgressPopup() = default;
    // mayClose answers whether a close request (back key, tab, close button) may close it.
    virtual void ShowChoice(const ProgressChoiceView& view, std::function<void(bool remote)> answer,
                            std::function<bool()> mayClose) = 0;
};

}  // namespace Data
