#pragma once

#include <optional>
#include <string>

namespace Data {

// The texts and the remote-progress state of the local-or-remote flow, and
// the block on saving it holds: a download out, or a choice not yet made.
class PlayerProgressService {
public:
    static inline const std::string alreadyLoginMessage = "You already logged in on server from current device";
    static inline const std::string chooseProgressMessage = "Please, said me which progress use?";
    static inline const std::string chooseDeviceMessage =
        "If you continue play from this device, you`ll lose other device progress";
    static inline const std::string youWasLogoutMessage = "You wasn`t logged in. Now you in logout state";
    static constexpr int UsualStatus = 200;
    static constexpr int ChooseProgressStatus = 1005;
    static inline int _alreadyLoginStatus = 1004;
    static inline int _socialIDNotFoundStatus = 1001;
    static inline int _youWasLogoutStatus = 1006;
    static inline const std::string chooseProgressTitle = "Choose progress";
    static inline const std::string alreadyLoginTitle = "You are already login";
    static inline const std::string ServerUnreachableMessage =
        "CANNOT COMMUNICATE\nWITH SERVER.\n\nPLEASE ENSURE THAT YOU\nARE CONNECTED TO\nTHE INTERNET.";

    // Kept with the profile handler, which reads and writes them with the profile.
    static std::optional<std::string> RemoteProgressSaveDate();
    static void SetRemoteProgressSaveDate(std::optional<std::string> date);
    static std::string PlayerRemoteProgressJson();
    static void SetPlayerRemoteProgressJson(const std::string& json);
    static inline std::string PlayerLocalProgressJson;

    // Each download holds the block until it is answered; a pending choice
    // holds its own until the chosen progress is applied. Saves and uploads
    // are refused while either holds (DataManager::IsLoadingProgress).
    static void BeginDownload();
    static void EndDownload();
    static void SetChoicePending(bool pending);
    static bool ChoicePending() { return choicePending; }
    static int DownloadsOut() { return downloadsOut; }
    static void ResetForTests();

    static void ClearLocalProgress();
    static void ClearAllProgress() { ClearLocalProgress(); }
    static void ClearCurrentProgress();
    static void EndSessionProgressRequest() {}
    static void EndSessionWithFacebook() {}
    static void EndSessionWithGooglePlus() {}

private:
    static void UpdateBlock();
    static inline int downloadsOut = 0;
    static inline bool choicePending = false;
};

}  // namespace Data
