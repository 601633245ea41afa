/*
 * Connects the settings and statistics screens to the game's stored state. Switches and figures
 * are read from and written to the current profile through PlayerDataHandler, while account
 * questions go to static backend helpers and to two optional services handed to
 * AccountSettings::Construct. ProvideSettingsBindings adds one MainInstaller entry that binds the
 * three interfaces to these classes.
 */
#include "game/SettingsBindings.h"

#include <SDL.h>

#include "engine/core/Debug.h"
#include "engine/di/Container.h"
#include "framework/bootstrap/BindingTable.h"
#include "persistence/network/AuthHelper.h"
#include "persistence/network/ISocialGameService.h"
#include "persistence/network/ServerApi.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "persistence/progress/PlayerProgressService.h"
#include "persistence/progress/RemoteProgress.h"
#include "screens/settings/SettingsCommands.h"

namespace Game {

bool ProfileSettings::AudioActive() const { return PlayerDataHandler::Instance().PlayerData().AudioActive; }
void ProfileSettings::SetAudioActive(bool on) { PlayerDataHandler::Instance().PlayerData().AudioActive = on; }
bool ProfileSettings::PushActive() const { return PlayerDataHandler::Instance().PlayerData().PushActive; }
void ProfileSettings::SetPushActive(bool on) { PlayerDataHandler::Instance().PlayerData().PushActive = on; }

float ProfileStatistics::TotalKnowledgeSpent() const {
    return PlayerDataHandler::Instance().PlayerData().TotalKnowledgeSpent;
}
int32_t ProfileStatistics::NumberOfTechnologiesPurchased() const {
    return PlayerDataHandler::Instance().PlayerData().NumberOfTechnologiesPurchased;
}

void AccountSettings::Construct(std::vector<Services::Authentication::ISocialGameService*> services,
                                std::vector<Data::RemoteProgress*> remote) {
    // An empty list is legal and leaves a null pointer, which LogIn and CheckRemoteProgress test
    // before use. Of several services the first is taken and the rest are ignored. Neither pointer
    // is owned.
    social = services.empty() ? nullptr : services.front();
    remoteProgress = remote.empty() ? nullptr : remote.front();
}

std::string AccountSettings::RemoteProgressSaveDate() const {
    return Data::PlayerProgressService::RemoteProgressSaveDate().value_or("");
}

std::string AccountSettings::DeviceId() const { return Utils::AuthHelper::DeviceId(); }

bool AccountSettings::SignedIn() const { return Network::ServerApi::Authorized(); }

// The callback says only that the attempt is over: the service's bool is dropped, and without a
// service the answer comes at once, inside this call. A caller that needs the outcome can ask
// SignedIn afterwards.
void AccountSettings::LogIn(Answered answered) {
    if (!social) {
        answered();
        return;
    }
    social->LogIn([answered = std::move(answered)](bool) { answered(); });
}

void AccountSettings::CheckRemoteProgress() {
    // A newer copy on the server opens the chooser.
    if (remoteProgress) remoteProgress->GetRemoteProgressDate();
}

void AccountSettings::OpenAddress(const std::string& address) {
    // SDL_OpenURL returns zero on success. A failure is logged and not reported to the caller.
    if (SDL_OpenURL(address.c_str()) != 0) engine::Debug::LogWarning("[Settings] could not open the browser");
}

void ProvideSettingsBindings(Bootstrap::BindingTable& table) {
    using engine::di::Container;
    KeepSettingsClassesLinked();
    table.Add({"MainInstaller", std::string(Bootstrap::Steps::NeighbourServices), "Settings", [](Container& c) {
                   c.Bind<Settings::ISettingsProfile>().To<ProfileSettings>().AsSingle();
                   c.Bind<Settings::ISettingsAccount>().To<AccountSettings>().AsSingle();
                   c.Bind<IStatisticsProfile>().To<ProfileStatistics>().AsSingle();
               }});
}

}  // namespace Game
