/*
 * Runs the core, social and game installers on one container, followed by two table steps of its
 * own. The RegistryView step is left to ProjectContext::Create, which runs it after
 * RegistryInstaller.
 */
#include "framework/bootstrap/MainInstaller.h"

#include "framework/bootstrap/BindingTable.h"
#include "framework/bootstrap/CoreInstaller.h"
#include "framework/bootstrap/GameInstaller.h"
#include "framework/bootstrap/SocialInstaller.h"

namespace Bootstrap {

void MainInstaller::InstallBindings(engine::di::Container& container) {
    CoreInstaller(table).InstallBindings(container);
    SocialInstaller(table).InstallBindings(container);
    GameInstaller().InstallBindings(container);
    table.Install(Steps::LocalNotifications, container);
    table.Install(Steps::NeighbourServices, container);
}

}  // namespace Bootstrap
