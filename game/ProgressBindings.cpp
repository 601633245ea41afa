/*
 * Connects the remote-progress code to the popup controller and to App, and registers those
 * connections in the bootstrap table. A choice arrives at Show, which fills the open popup or asks
 * the controller for a new one and hands over both callbacks. The session class keeps no state: it
 * forwards to the App instance and does nothing when there is none.
 */
#include "game/ProgressBindings.h"

#include "engine/core/Debug.h"
#include "engine/di/Container.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/bootstrap/InjectionExtensions.h"
#include "framework/session/App.h"
#include "framework/session/IPopupsController.h"
#include "persistence/network/INetworkDataService.h"

namespace Game {

void PopupsProgressChooser::Construct(Session::IPopupsController& popupsController) { popups = &popupsController; }

void PopupsProgressChooser::Show(const Data::ProgressChoiceView& view, std::function<void(bool)> answer,
                                 std::function<bool()> mayClose) {
    // A cast of null gives null, so an empty handle leads into the opening branch below.
    auto* chooser = dynamic_cast<Data::IPlayerProgressPopup*>(shown.Get());
    if (!chooser) {
        Session::IBasePopup* popup = popups ? popups->Show(Session::PopupType::PlayerProgressPopup) : nullptr;
        chooser = dynamic_cast<Data::IPlayerProgressPopup*>(popup);
        // Stored even if the popup turns out not to be a chooser; the next call's cast then fails
        // and the controller is asked again.
        shown = dynamic_cast<engine::Component*>(popup);
    }
    if (!chooser) {
        engine::Debug::LogError("[Progress] the progress chooser cannot be shown; saving waits for a choice");
        // Neither callback is called on this path, so the caller gets no answer until a later Show
        // succeeds.
        return;
    }
    chooser->ShowChoice(view, std::move(answer), std::move(mayClose));
}

// Only the handle is dropped, so the next Show opens a popup through the controller.
void PopupsProgressChooser::Hide() {
    // The popup closes itself on an answer.
    shown = nullptr;
}

void AppProgressSession::SetFirstSync(const std::string& value) {
    if (App* app = App::Instance()) app->FirstSync = value;
}

std::string AppProgressSession::FirstSync() const {
    App* app = App::Instance();
    return app ? app->FirstSync : std::string();
}

void AppProgressSession::InitAfterDownloadProgress() {
    if (App* app = App::Instance()) app->InitAfterDownloadProgress();
}

void ProvideProgressBindings(Bootstrap::BindingTable& table) {
    using engine::di::Container;
    table.Add({"CoreInstaller", std::string(Bootstrap::Steps::InstallServices), "RemoteProgress", [](Container& c) {
                   Utils::InjectionExtensions::InstallService<Data::RemoteProgress, Network::IRemoteProgressLoader>(c);
               }});
    table.Add({"MainInstaller", std::string(Bootstrap::Steps::NeighbourServices), "ProgressSession",
               [](Container& c) { c.Bind<Data::IProgressSession>().To<AppProgressSession>().AsSingle(); }});
    table.Add({"MainInstaller", std::string(Bootstrap::Steps::NeighbourServices), "ProgressChooser",
               [](Container& c) { c.Bind<Data::IProgressChooser>().To<PopupsProgressChooser>().AsSingle(); }});
}

}  // namespace Game
