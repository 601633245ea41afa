/*
 * Fills a container with the core bindings by running steps of the binding table in a fixed order.
 * Each method hands its step name to BindingTable::Install, so the table decides which classes are
 * bound and this code decides only the order of the steps. The table is held by reference and must
 * outlive the installer.
 */
#include "framework/bootstrap/CoreInstaller.h"

#include "framework/bootstrap/BindingTable.h"

namespace Bootstrap {

void CoreInstaller::InstallBindings(engine::di::Container& container) {
    InstallSignals(container);
    InstallServices(container);
    // InstallTimeService is not called from here because InstallServices already ends with it; a
    // second call would run that step's binders twice on the same container.
    InstallHandlers(container);
    InstallDataAdapters(container);
    InstallAnalytics(container);
    InstallFactories(container);
    InstallRules(container);
    BindServicesToInterfaces(container);
}

void CoreInstaller::InstallSignals(engine::di::Container& container) { table.Install(Steps::InstallSignals, container); }

// The clock comes last among the services.
void CoreInstaller::InstallServices(engine::di::Container& container) {
    table.Install(Steps::InstallServices, container);
    InstallTimeService(container);
}

void CoreInstaller::InstallTimeService(engine::di::Container& container) {
    table.Install(Steps::InstallTimeService, container);
}

void CoreInstaller::InstallHandlers(engine::di::Container& container) {
    table.Install(Steps::InstallHandlers, container);
}

void CoreInstaller::InstallDataAdapters(engine::di::Container& container) {
    table.Install(Steps::InstallDataAdapters, container);
}

void CoreInstaller::InstallAnalytics(engine::di::Container& container) {
    table.Install(Steps::InstallAnalytics, container);
}

void CoreInstaller::InstallFactories(engine::di::Container& container) {
    table.Install(Steps::InstallFactories, container);
}

void CoreInstaller::InstallRules(engine::di::Container& container) { table.Install(Steps::InstallRules, container); }

void CoreInstaller::BindServicesToInterfaces(engine::di::Container& container) {
    table.Install(Steps::BindServicesToInterfaces, container);
}

}  // namespace Bootstrap
