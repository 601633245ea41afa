#pragma once

namespace engine::di {
class Container;
}

namespace Bootstrap {

class BindingTable;

// The signals, services, clock, handlers, data adapters, analytics sinks,
// factories and game rules, in that order, as the binding table lists them.
class CoreInstaller {
public:
    explicit CoreInstaller(const BindingTable& table) : table(table) {}

    void InstallBindings(engine::di::Container& container);

    void InstallSignals(engine::di::Container& container);
    void InstallServices(engine::di::Container& container);
    void InstallTimeService(engine::di::Container& container);
    void InstallHandlers(engine::di::Container& container);
    void InstallDataAdapters(engine::di::Container& container);
    void InstallAnalytics(engine::di::Container& container);
    void InstallFactories(engine::di::Container& container);
    void InstallRules(engine::di::Container& container);
    void BindServicesToInterfaces(engine::di::Container& container);

private:
    const BindingTable& table;
};

}  // namespace Bootstrap
