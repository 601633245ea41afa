/*
 * Runs two steps of a borrowed binding table against the caller's container, in a fixed order.
 */
#include "framework/bootstrap/SocialInstaller.h"

#include "framework/bootstrap/BindingTable.h"

namespace Bootstrap {

void SocialInstaller::InstallBindings(engine::di::Container& container) {
    table.Install(Steps::PlatformServices, container);
    table.Install(Steps::CommonServices, container);
}

}  // namespace Bootstrap
