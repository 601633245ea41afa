#pragma once

#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

// Missing binding or a cycle: a wiring mistake, reported with the type's name.
class ResolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What injection needs of a container. The container in engine/di implements it;
// core only knows this much so that components can be injected.
class IResolver {
public:
    virtual ~IResolver() = default;
    // The instance bound to the type, or nullptr when nothing is bound.
    virtual void* TryResolveRaw(std::type_index type) = 0;
    // Like TryResolveRaw but a missing binding throws; a resolver may override it
    // to say more (which object needed the type).
    virtual void* ResolveRaw(std::type_index type) {
        if (void* found = TryResolveRaw(type)) return found;
        throw ResolveError(std::string("No binding for ") + type.name());
    }

    // Every instance bound to the type, in binding order; a resolver without
    // lists answers with its single binding, if any.
    virtual std::vector<void*> ResolveAllRaw(std::type_index type) {
        if (void* found = TryResolveRaw(type)) return {found};
        return {};
    }

    template <typename T>
    T* TryResolve() {
        return static_cast<T*>(TryResolveRaw(std::type_index(typeid(T))));
    }
    template <typename T>
    T& Resolve() {
        return *static_cast<T*>(ResolveRaw(std::type_index(typeid(T))));
    }
};

namespace detail {
// A `T&` parameter gets the one T; a `std::vector<T*>` parameter (by value or
// const reference) gets every T bound, in binding order.
template <typename Dep>
struct Dependency {
    using Held = Dep&;
    static Dep& Get(IResolver& resolver) { return resolver.Resolve<Dep>(); }
};
template <typename T>
struct Dependency<std::vector<T*>> {
    using Held = std::vector<T*>;
    static std::vector<T*> Get(IResolver& resolver) {
        std::vector<T*> all;
        for (void* found : resolver.ResolveAllRaw(std::type_index(typeid(T)))) all.push_back(static_cast<T*>(found));
        return all;
    }
};

template <typename T>
struct ConstructTraits;
template <typename C, typename... Deps>
struct ConstructTraits<void (C::*)(Deps...)> {
    template <typename T>
    static void Invoke(T& obj, IResolver& resolver) {
        // A braced list resolves left to right; plain call arguments have no fixed
        // order, and the build order must follow the parameter list.
        std::tuple<typename Dependency<std::remove_cvref_t<Deps>>::Held...> deps{
            Dependency<std::remove_cvref_t<Deps>>::Get(resolver)...};
        std::apply([&obj](auto&... dep) { obj.Construct(dep...); }, deps);
    }
};
}  // namespace detail

// A class takes its dependencies through one non-overloaded `void Construct(A&, B&...)`;
// a `std::vector<I*>` parameter receives every I bound.
template <typename T>
concept HasConstruct = requires { &T::Construct; };

template <typename T>
void InvokeConstruct(T& obj, IResolver& resolver) {
    if constexpr (HasConstruct<T>) {
        detail::ConstructTraits<decltype(&T::Construct)>::Invoke(obj, resolver);
    }
}

}  // namespace engine
