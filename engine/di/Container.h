#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Injection.h"
#include "engine/core/Lifetime.h"
#include "engine/di/SignalBus.h"
#include "engine/di/TypeName.h"

namespace engine {
class GameObject;
}

namespace engine::di {

class Container;

namespace detail {

// One object the container owns, with the lifecycle calls its class supports.
class IHeld {
public:
    virtual ~IHeld() = default;
    virtual void* Get() = 0;
    virtual void Initialize() = 0;
    virtual void Dispose() = 0;
};

template <typename T>
class Held final : public IHeld {
public:
    explicit Held(std::unique_ptr<T> object) : object_(std::move(object)) {}
    void* Get() override { return object_.get(); }
    void Initialize() override {
        if constexpr (requires(T& t) { t.Initialize(); }) object_->Initialize();
    }
    void Dispose() override {
        if constexpr (requires(T& t) { t.Dispose(); }) object_->Dispose();
        if constexpr (std::derived_from<T, ILifetimeOwner>) object_->GetLifetime().End();
    }

private:
    std::unique_ptr<T> object_;
};

// Turns a pointer to the bound class into a pointer to one of its contracts.
using Caster = std::function<void*(void*)>;
using Creator = std::function<std::unique_ptr<IHeld>(Container&)>;

struct Contract {
    std::type_index Type;
    Caster Cast;
};

enum class Scope { Single, Transient };

struct Binding {
    std::size_t Order = 0;
    std::string Name;  // the bound class, for messages
    Scope Lifetime = Scope::Single;
    bool NonLazy = false;
    bool FromInstance = false;
    Creator Create;            // empty when the class cannot be built by the container
    void* Instance = nullptr;  // the built single or the given instance, as the bound class
    std::vector<Contract> Contracts;
};

template <typename T>
Creator DefaultCreator();

}  // namespace detail

// An object the container built for one caller: the holder owns it. When the
// holder goes (or Reset), the object is disposed (Dispose(), then its Lifetime
// ends) and destroyed. Move-only, like unique_ptr; Owned<void> can keep any of them.
template <typename T>
class Owned {
public:
    Owned() = default;
    Owned(std::unique_ptr<detail::IHeld> held, T* object) : held_(std::move(held)), object_(object) {}
    template <typename U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Owned(Owned<U>&& other) : held_(std::move(other.held_)), object_(other.object_) {
        other.object_ = nullptr;
    }
    Owned(Owned&& other) noexcept : held_(std::move(other.held_)), object_(std::exchange(other.object_, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            Reset();
            held_ = std::move(other.held_);
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Reset(); }

    void Reset() noexcept;

    T* get() const { return object_; }
    std::add_lvalue_reference_t<T> operator*() const
        requires(!std::is_void_v<T>)
    {
        return *object_;
    }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    template <typename U>
    friend class Owned;

    std::unique_ptr<detail::IHeld> held_;
    T* object_ = nullptr;
};

namespace detail {
void DisposeHeld(IHeld& held) noexcept;
}

template <typename T>
void Owned<T>::Reset() noexcept {
    object_ = nullptr;
    std::unique_ptr<detail::IHeld> held = std::move(held_);
    if (held) detail::DisposeHeld(*held);
}

// Fluent set-up of one binding; returned by Container::Bind. A binding is a
// single built on first use unless told otherwise.
template <typename T>
class BindingBuilder {
public:
    BindingBuilder(Container& container, detail::Binding& binding)
        : container_(container), binding_(binding) {}

    BindingBuilder AsSingle() {
        binding_.Lifetime = detail::Scope::Single;
        return *this;
    }
    // Built when the container starts, in binding order.
    BindingBuilder AsSingleNonLazy() {
        binding_.Lifetime = detail::Scope::Single;
        binding_.NonLazy = true;
        return *this;
    }
    BindingBuilder NonLazy() {
        binding_.NonLazy = true;
        return *this;
    }
    // A new object for every resolve. Resolve keeps each one in the container until
    // it is disposed; Container::Create hands it to the caller instead.
    BindingBuilder AsTransient() {
        binding_.Lifetime = detail::Scope::Transient;
        return *this;
    }

    // Binds the contract T to the class Impl, built by the container.
    template <typename Impl>
        requires std::derived_from<Impl, T>
    BindingBuilder<Impl> To();

    // Handed out as it is; the caller keeps ownership and its lifecycle.
    BindingBuilder FromInstance(T& instance);
    // Owned by the container from now on: disposed and destroyed with it.
    BindingBuilder FromInstance(std::unique_ptr<T> instance);
    // The factory builds the object; it is not injected again afterwards.
    BindingBuilder FromFactory(std::function<std::unique_ptr<T>(Container&)> factory);

    // Also binds the listed interfaces to the same object.
    template <typename... Interfaces>
    BindingBuilder WithInterfaces();

private:
    template <typename U>
    friend class BindingBuilder;

    Container& container_;
    detail::Binding& binding_;
};

// Set-up of Container::BindSignal.
template <typename S>
class SignalBindingBuilder {
public:
    explicit SignalBindingBuilder(Container& container) : container_(container) {}

    template <typename T>
    void ToMethod(void (T::*method)(const S&));
    template <typename T>
    void ToMethod(void (T::*method)());

private:
    Container& container_;
};

// The dependency container. Main thread only.
//
// Resolving a type looks in this container first, then in its parent. A binding
// resolves its own dependencies in the container that holds it, and objects it
// builds belong to that container. Wiring errors (a missing binding, a cycle,
// two bindings where one is asked for) throw ResolveError; TryResolve returns
// nullptr only when nothing is bound.
//
// Resolve of a transient binding builds a new object each time and keeps it
// (disposed with the container): right for a few long-lived users, wrong for
// anything made per popup or per caller, which must use Create<T>().
//
// Lifecycle: Start builds every non-lazy binding in binding order (each one's
// dependencies first), then calls Initialize() on every object built so far, in
// binding order. An object built after Start is initialised right after it is
// built. Dispose (or destruction) first disposes child containers, then calls
// Dispose() on every object the container built or was given to own, newest
// first, ends the Lifetime of those that are ILifetimeOwners, and destroys them.
// Signal bindings subscribe at the very start of Start (so non-lazy objects may
// fire them) and unsubscribe first thing in Dispose.
//
// A container answers Container and IResolver with itself, for installers and
// classes that look up lists or build objects later.
class Container final : public IResolver {
public:
    Container();
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    template <typename T>
    BindingBuilder<T> Bind();

    void Start();
    void Dispose();
    bool Started() const { return started_; }
    bool Disposed() const { return disposed_; }

    void* TryResolveRaw(std::type_index type) override;
    void* ResolveRaw(std::type_index type) override;
    std::vector<void*> ResolveAllRaw(std::type_index type) override;

    // Every object bound to T, the parent's first, each container in binding order.
    template <typename T>
    std::vector<T*> ResolveAll() {
        std::vector<T*> all;
        for (void* found : ResolveAllRaw(std::type_index(typeid(T)))) all.push_back(static_cast<T*>(found));
        return all;
    }

    template <typename T>
    bool HasBinding() const {
        return HasBindingRaw(std::type_index(typeid(T)));
    }

    // A container for a scene: sees this one's bindings, is disposed before it.
    std::unique_ptr<Container> CreateChild();
    Container* Parent() const { return parent_; }

    // A new object of T's transient binding (here or in a parent), injected and
    // initialised; the caller owns it and it is disposed when the holder goes, not
    // with the container, so the holder must not outlive the container. Objects the
    // new one resolves while it is built follow their own bindings. Throws
    // ResolveError when T has no single transient binding.
    template <typename T>
    Owned<T> Create() {
        auto [held, object] = CreateRaw(std::type_index(typeid(T)));
        return Owned<T>(std::move(held), static_cast<T*>(object));
    }

    // Builds an unbound object and injects it; the caller owns it.
    template <typename T, typename... Args>
    std::unique_ptr<T> Instantiate(Args&&... args) {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        InvokeConstruct(*object, static_cast<IResolver&>(*this));
        return object;
    }

    template <typename T>
    void Inject(T& object) {
        InvokeConstruct(object, static_cast<IResolver&>(*this));
    }
    // Construct on every component of the object and its descendants not injected
    // yet; returns how many were injected.
    int InjectGameObject(GameObject& gameObject);

    // Calls a method of T (resolved on the first signal, then kept) for every S
    // fired on the bus bound here, from Start until Dispose.
    template <typename S>
    SignalBindingBuilder<S> BindSignal() {
        return SignalBindingBuilder<S>(*this);
    }

private:
    template <typename U>
    friend class BindingBuilder;
    template <typename U>
    friend class SignalBindingBuilder;

    void AddSignalHook(std::function<SignalSubscription(SignalBus&)> hook);
    detail::Binding& AddBinding(std::string name);
    void AddContract(detail::Binding& binding, std::type_index type, detail::Caster cast);
    void Adopt(detail::Binding& binding, std::unique_ptr<detail::IHeld> held);
    void* Provide(detail::Binding& binding);
    std::unique_ptr<detail::IHeld> Build(detail::Binding& binding);
    std::pair<std::unique_ptr<detail::IHeld>, void*> CreateRaw(std::type_index type);
    void* Cast(const detail::Binding& binding, std::type_index type, void* object) const;
    bool HasBindingRaw(std::type_index type) const;
    void InitializeBuilt(std::size_t index);
    std::string ChainText() const;

    struct Kept {
        detail::Binding* Binding;
        std::unique_ptr<detail::IHeld> Object;
        bool Initialized = false;
    };

    Container* parent_ = nullptr;
    std::vector<Container*> children_;
    std::vector<std::unique_ptr<detail::Binding>> bindings_;
    std::unordered_map<std::type_index, std::vector<detail::Binding*>> byContract_;
    std::vector<Kept> owned_;  // in build order
    std::vector<const detail::Binding*> resolving_;
    std::vector<std::function<SignalSubscription(SignalBus&)>> signalHooks_;
    std::vector<SignalSubscription> signalSubscriptions_;
    bool started_ = false;
    bool disposed_ = false;
};

namespace detail {
template <typename T>
Creator DefaultCreator() {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        return [](Container& container) -> std::unique_ptr<IHeld> {
            auto object = std::make_unique<T>();
            InvokeConstruct(*object, static_cast<IResolver&>(container));
            return std::make_unique<Held<T>>(std::move(object));
        };
    } else {
        return {};
    }
}

}  // namespace detail

template <typename T>
BindingBuilder<T> Container::Bind() {
    detail::Binding& binding = AddBinding(TypeName<T>());
    binding.Create = detail::DefaultCreator<T>();
    AddContract(binding, std::type_index(typeid(T)), [](void* object) { return object; });
    return BindingBuilder<T>(*this, binding);
}

template <typename S>
template <typename T>
void SignalBindingBuilder<S>::ToMethod(void (T::*method)(const S&)) {
    Container* container = &container_;
    container_.AddSignalHook([container, method](SignalBus& bus) {
        return bus.Subscribe<S>([container, method, target = static_cast<T*>(nullptr)](const S& signal) mutable {
            if (!target) target = &container->Resolve<T>();
            (target->*method)(signal);
        });
    });
}

template <typename S>
template <typename T>
void SignalBindingBuilder<S>::ToMethod(void (T::*method)()) {
    Container* container = &container_;
    container_.AddSignalHook([container, method](SignalBus& bus) {
        return bus.Subscribe<S>([container, method, target = static_cast<T*>(nullptr)](const S&) mutable {
            if (!target) target = &container->Resolve<T>();
            (target->*method)();
        });
    });
}

template <typename T>
template <typename Impl>
    requires std::derived_from<Impl, T>
BindingBuilder<Impl> BindingBuilder<T>::To() {
    // Contracts so far cast from T; the object is now an Impl.
    for (detail::Contract& contract : binding_.Contracts) {
        contract.Cast = [fromT = std::move(contract.Cast)](void* object) {
            return fromT(static_cast<T*>(static_cast<Impl*>(object)));
        };
    }
    binding_.Name = TypeName<Impl>();
    binding_.Create = detail::DefaultCreator<Impl>();
    binding_.FromInstance = false;
    binding_.Instance = nullptr;
    return BindingBuilder<Impl>(container_, binding_);
}

template <typename T>
BindingBuilder<T> BindingBuilder<T>::FromInstance(T& instance) {
    binding_.FromInstance = true;
    binding_.Create = {};
    binding_.Instance = &instance;
    return *this;
}

template <typename T>
BindingBuilder<T> BindingBuilder<T>::FromInstance(std::unique_ptr<T> instance) {
    if (!instance) {
        container_.Adopt(binding_, nullptr);  // reports the mistake
        return *this;
    }
    binding_.FromInstance = true;
    binding_.Create = {};
    binding_.Instance = instance.get();
    container_.Adopt(binding_, std::make_unique<detail::Held<T>>(std::move(instance)));
    return *this;
}

template <typename T>
BindingBuilder<T> BindingBuilder<T>::FromFactory(std::function<std::unique_ptr<T>(Container&)> factory) {
    binding_.FromInstance = false;
    binding_.Instance = nullptr;
    if (!factory) {
        binding_.Create = {};
        return *this;
    }
    std::string name = binding_.Name;
    binding_.Create = [factory = std::move(factory), name](Container& container) -> std::unique_ptr<detail::IHeld> {
        std::unique_ptr<T> object = factory(container);
        if (!object) throw ResolveError("The factory of " + name + " returned nothing");
        return std::make_unique<detail::Held<T>>(std::move(object));
    };
    return *this;
}

template <typename T>
template <typename... Interfaces>
BindingBuilder<T> BindingBuilder<T>::WithInterfaces() {
    static_assert((std::derived_from<T, Interfaces> && ...), "WithInterfaces lists only public bases of the bound class");
    (container_.AddContract(binding_, std::type_index(typeid(Interfaces)),
                            [](void* object) -> void* { return static_cast<Interfaces*>(static_cast<T*>(object)); }),
     ...);
    return *this;
}

}  // namespace engine::di
