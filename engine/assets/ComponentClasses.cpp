/*
 * Keeps one process-wide table that maps component names to functions adding them, and types to
 * descriptions. Lookups first register the engine's UI classes and then lock the table; Register
 * only locks, so the engine's registration can call it without starting itself again.
 */
#include "engine/assets/ComponentClasses.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, ComponentClasses::Adder> adders;
    std::map<std::type_index, const reflect::TypeInfo*> descriptions;
};

// Built on first use, so static initialisers in other source files can register whatever order
// they run in.
Table& GetTable() {
    static Table table;
    return table;
}

// Registers the engine's UI classes before the first lookup. Called, not left
// to a static in engine/ui, so that no executable's linker drops them; a
// recursive lock since registering may look up descriptions.
void EnsureEngineUiComponents() {
    static std::atomic<bool> ready = false;
    // Pairs with the release store below: a thread that sees true also sees the finished
    // registrations.
    if (ready.load(std::memory_order_acquire)) return;
    static std::recursive_mutex mutex;
    static bool started = false;
    std::lock_guard lock(mutex);
    if (started) return;
    // Set before registering, so a nested lookup on this thread returns instead of starting over;
    // other threads wait at the lock.
    started = true;
    RegisterEngineUiComponents();
    ready.store(true, std::memory_order_release);
}

}  // namespace

bool ComponentClasses::Register(std::string name, Adder adder, std::type_index type, const reflect::TypeInfo* description) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    if (description) t.descriptions.emplace(type, description);
    return t.adders.emplace(std::move(name), adder).second;
}

const reflect::TypeInfo* ComponentClasses::Description(std::type_index type) {
    EnsureEngineUiComponents();
    // The reflection registry's description wins over the table's own.
    if (const reflect::TypeInfo* full = reflect::TypeInfo::Find(type)) return full;
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.descriptions.find(type);
    return it == t.descriptions.end() ? nullptr : it->second;
}

Component* ComponentClasses::Add(GameObject& gameObject, const std::string& name) {
    EnsureEngineUiComponents();
    Adder adder = nullptr;
    {
        Table& t = GetTable();
        std::lock_guard lock(t.mutex);
        auto it = t.adders.find(name);
        if (it == t.adders.end()) return nullptr;
        adder = it->second;
    }
    // Called after the lock is released, because adding a component may run code that comes back
    // to this table, and its mutex is not recursive.
    return &adder(gameObject);
}

bool ComponentClasses::Contains(const std::string& name) {
    EnsureEngineUiComponents();
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    return t.adders.count(name) > 0;
}

std::vector<std::string> ComponentClasses::Names() {
    EnsureEngineUiComponents();
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> names;
    // The names come out sorted, in the map's order.
    for (const auto& entry : t.adders) names.push_back(entry.first);
    return names;
}

}  // namespace engine
