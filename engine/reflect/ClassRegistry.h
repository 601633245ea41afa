#pragma once

// Classes the data may name (keepers, row types, windows, popups, tutorial
// actions and highlights), creatable by name, one registry per expected base:
//
//     // ResourcesKeeper.cpp, next to the class's other code
//     REFLECT_REGISTER_CLASS(IKeeper, ResourcesKeeper);
//
//     std::unique_ptr<IKeeper> keeper = ClassRegistry<IKeeper>::Create("ResourcesKeeper");
//     if (!keeper) { ... }   // unknown name, or a class registered for another base
//
// The name is the described type name when the class has a Describe, else its
// unqualified C++ name. Registering a described class also makes it known to
// TypeInfo::Find, which polymorphic JSON needs to see the run-time type.
//
// The registration runs during static initialisation. A static library drops
// object files nothing refers to, so keep the line in a .cpp that has other
// code in use (the class's own .cpp), not in a file of its own.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace engine::reflect {

template <typename Base>
class ClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    template <typename Derived>
    static bool Register() {
        static_assert(std::is_base_of_v<Base, Derived>, "ClassRegistry<Base>::Register<Derived>: Derived must derive from Base");
        std::string name;
        if constexpr (detail::Described<Derived>)
            name = TypeInfo::Of<Derived>().Name();
        else
            name = detail::UnqualifiedName(typeid(Derived));
        return Register(std::move(name), [] { return std::unique_ptr<Base>(std::make_unique<Derived>()); });
    }

    // False (and the first registration kept) when the name is taken.
    static bool Register(std::string name, Factory factory) {
        State& s = GetState();
        std::lock_guard lock(s.mutex);
        return s.factories.emplace(std::move(name), std::move(factory)).second;
    }

    // Null for a name that is not registered for Base.
    static std::unique_ptr<Base> Create(const std::string& name) {
        Factory factory;
        {
            State& s = GetState();
            std::lock_guard lock(s.mutex);
            auto it = s.factories.find(name);
            if (it == s.factories.end()) return nullptr;
            factory = it->second;
        }
        return factory();
    }

    static bool Contains(const std::string& name) {
        State& s = GetState();
        std::lock_guard lock(s.mutex);
        return s.factories.count(name) > 0;
    }

    static std::vector<std::string> Names() {
        State& s = GetState();
        std::lock_guard lock(s.mutex);
        std::vector<std::string> names;
        for (const auto& entry : s.factories) names.push_back(entry.first);
        return names;
    }

private:
    struct State {
        std::mutex mutex;
        std::map<std::string, Factory> factories;
    };
    static State& GetState() {
        static State state;
        return state;
    }
};

namespace detail {
template <typename Base>
std::unique_ptr<Base> CreateRegistered(const std::string& name) {
    if (auto made = ClassRegistry<Base>::Create(name)) return made;
    // The pointer's own type needs no registration.
    if constexpr (Described<Base> && std::is_default_constructible_v<Base> && !std::is_abstract_v<Base>) {
        if (name == TypeInfo::Of<Base>().Name()) return std::make_unique<Base>();
    }
    return nullptr;
}
}  // namespace detail

}  // namespace engine::reflect

#define REFLECT_DETAIL_CONCAT2(a, b) a##b
#define REFLECT_DETAIL_CONCAT(a, b) REFLECT_DETAIL_CONCAT2(a, b)
#define REFLECT_REGISTER_CLASS(Base, Derived)                                                          \
    [[maybe_unused]] static const bool REFLECT_DETAIL_CONCAT(reflectRegistered_, __LINE__) =           \
        ::engine::reflect::ClassRegistry<Base>::Register<Derived>()
