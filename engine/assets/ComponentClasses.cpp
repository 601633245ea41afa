#include "engine/assets/ComponentClasses.h"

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

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

bool ComponentClasses::Register(std::string name, Adder adder, std::type_index type, const reflect::TypeInfo* description) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    if (description) t.descriptions.emplace(type, description);
    return t.adders.emplace(std::move(name), adder).second;
}

const reflect::TypeInfo* ComponentClasses::Description(std::type_index type) {
    if (const reflect::TypeInfo* full = reflect::TypeInfo::Find(type)) return full;
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.descriptions.find(type);
    return it == t.descriptions.end() ? nullptr : it->second;
}

Component* ComponentClasses::Add(GameObject& gameObject, const std::string& name) {
    Adder adder = nullptr;
    {
        Table& t = GetTable();
        std::lock_guard lock(t.mutex);
        auto it = t.adders.find(name);
        if (it == t.adders.end()) return nullptr;
        adder = it->second;
    }
    return &adder(gameObject);
}

bool ComponentClasses::Contains(const std::string& name) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    return t.adders.count(name) > 0;
}

std::vector<std::string> ComponentClasses::Names() {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> names;
    for (const auto& entry : t.adders) names.push_back(entry.first);
    return names;
}

}  // namespace engine
