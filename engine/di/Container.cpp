/*
 * Holds the bindings, builds objects from them on demand and runs their lifecycle. A resolve finds
 * the binding by contract type, Provide returns its existing object or has Build make one, and
 * Cast adjusts the pointer to the type asked for. Built objects are appended to owned_, whose
 * order drives disposal, while resolving_ tracks the builds in progress for cycle checks and error
 * messages. Start initialises what has been built so far, and afterwards Provide and Adopt
 * initialise new objects at once.
 */
#include "engine/di/Container.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Threads.h"

namespace engine::di {

namespace {

// Pops the resolving stack however the build ends.
class ResolvingGuard {
public:
    // The stack must outlive the guard, which keeps a reference to it.
    ResolvingGuard(std::vector<const detail::Binding*>& stack, const detail::Binding& binding) : stack_(stack) {
        stack_.push_back(&binding);
    }
    ~ResolvingGuard() { stack_.pop_back(); }
    // A copy would pop the stack a second time.
    ResolvingGuard(const ResolvingGuard&) = delete;
    ResolvingGuard& operator=(const ResolvingGuard&) = delete;

private:
    std::vector<const detail::Binding*>& stack_;
};

}  // namespace

namespace detail {
// Owned<T>::Reset calls this from a noexcept path, destructors included, where an escaping
// exception would end the program.
void DisposeHeld(IHeld& held) noexcept {
    try {
        held.Dispose();
    } catch (const std::exception& error) {
        Debug::LogError(fmt::format("Container: Dispose of a created object failed: {}", error.what()));
    } catch (...) {
        Debug::LogError("Container: Dispose of a created object failed");
    }
}
}  // namespace detail

Container::Container() = default;

Container::~Container() {
    Dispose();
}

detail::Binding& Container::AddBinding(std::string name) {
    auto binding = std::make_unique<detail::Binding>();
    // Order is the index the binding is about to get: 0 for the first, 1 for the next.
    binding->Order = bindings_.size();
    binding->Name = std::move(name);
    // Bindings sit behind unique_ptr, so references to them stay valid when the vector grows.
    bindings_.push_back(std::move(binding));
    return *bindings_.back();
}

void Container::AddContract(detail::Binding& binding, std::type_index type, detail::Caster cast) {
    for (detail::Contract& contract : binding.Contracts) {
        if (contract.Type == type) return;  // listed twice: one contract
    }
    binding.Contracts.push_back({type, std::move(cast)});
    byContract_[type].push_back(&binding);
}

void Container::Adopt(detail::Binding& binding, std::unique_ptr<detail::IHeld> held) {
    if (!held) {
        Debug::LogError(fmt::format("Container: FromInstance for {} was given no object; the binding is unchanged",
                                    binding.Name));
        return;
    }
    // From here the container owns the object. Before Start it waits there uninitialised; after
    // Start it is initialised straight away.
    owned_.push_back({&binding, std::move(held), false});
    if (started_) InitializeBuilt(owned_.size() - 1);
}

std::string Container::ChainText() const {
    std::string text;
    for (const detail::Binding* binding : resolving_) {
        if (!text.empty()) text += " -> ";
        text += binding->Name;
    }
    return text;
}

void* Container::Provide(detail::Binding& binding) {
    // A given instance is returned whatever the lifetime says, since there is nothing to build it
    // with.
    if (binding.FromInstance) return binding.Instance;
    if (binding.Lifetime == detail::Scope::Single && binding.Instance) return binding.Instance;
    std::unique_ptr<detail::IHeld> held = Build(binding);
    void* object = held->Get();
    // Stored before Initialize runs, so an Initialize that leads back to this binding gets the
    // same object and not a second one.
    if (binding.Lifetime == detail::Scope::Single) binding.Instance = object;
    // Dependencies resolved during Build were appended before this object, so disposal in reverse
    // order reaches the object before the dependencies built for it.
    owned_.push_back({&binding, std::move(held), false});
    if (started_) InitializeBuilt(owned_.size() - 1);
    return object;
}

std::unique_ptr<detail::IHeld> Container::Build(detail::Binding& binding) {
    // If A needs B and B needs A, the second request for A finds it on the stack and the message
    // reads "A -> B -> A".
    if (std::find(resolving_.begin(), resolving_.end(), &binding) != resolving_.end()) {
        throw ResolveError(fmt::format("Cycle in bindings: {} -> {}", ChainText(), binding.Name));
    }
    if (!binding.Create) {
        throw ResolveError(fmt::format(
            "{} cannot be built by the container (abstract or not default-constructible): bind it To a class, "
            "FromInstance or FromFactory{}",
            binding.Name, resolving_.empty() ? "" : " (needed by " + ChainText() + ")"));
    }
    ResolvingGuard guard(resolving_, binding);
    return binding.Create(*this);
}

std::pair<std::unique_ptr<detail::IHeld>, void*> Container::CreateRaw(std::type_index type) {
    AssertMainThread("Container::Create");
    if (disposed_) throw ResolveError(fmt::format("{} created from a disposed container", TypeName(type)));
    auto found = byContract_.find(type);
    if (found == byContract_.end() || found->second.empty()) {
        // The parent builds the object itself, so its dependencies are resolved there and not in
        // this container.
        if (parent_) return parent_->CreateRaw(type);
        throw ResolveError(fmt::format("No binding for {}", TypeName(type)));
    }
    if (found->second.size() > 1) {
        throw ResolveError(fmt::format("{} has {} bindings; Create needs one", TypeName(type), found->second.size()));
    }
    detail::Binding& binding = *found->second.front();
    if (binding.Lifetime != detail::Scope::Transient || binding.FromInstance) {
        throw ResolveError(fmt::format("{} is not bound AsTransient; Resolve it instead of Create", binding.Name));
    }
    // The object is not added to owned_; the caller's holder disposes it.
    std::unique_ptr<detail::IHeld> held = Build(binding);
    void* object = Cast(binding, type, held->Get());
    // Built for one caller: nobody else can initialise it later.
    held->Initialize();
    return {std::move(held), object};
}

// With several base classes an interface can lie at a different address from the object, so each
// contract carries its own conversion from the bound class.
void* Container::Cast(const detail::Binding& binding, std::type_index type, void* object) const {
    for (const detail::Contract& contract : binding.Contracts) {
        if (contract.Type == type) return contract.Cast(object);
    }
    return nullptr;
}

void* Container::TryResolveRaw(std::type_index type) {
    AssertMainThread("Container::TryResolve");
    if (disposed_) {
        Debug::LogWarning(fmt::format("Container: {} asked of a disposed container", TypeName(type)));
        return nullptr;
    }
    if (type == std::type_index(typeid(Container))) return this;
    // Callers cast the void* straight back to the type they asked for, so it must hold the
    // IResolver address.
    if (type == std::type_index(typeid(IResolver))) return static_cast<IResolver*>(this);
    auto found = byContract_.find(type);
    // A local binding hides the parent's, and two local ones throw even if the parent has exactly
    // one.
    if (found != byContract_.end() && !found->second.empty()) {
        if (found->second.size() > 1) {
            std::string names;
            for (const detail::Binding* binding : found->second) {
                if (!names.empty()) names += ", ";
                names += binding->Name;
            }
            throw ResolveError(fmt::format("{} has {} bindings ({}); resolve them with ResolveAll", TypeName(type),
                                           found->second.size(), names));
        }
        detail::Binding& binding = *found->second.front();
        return Cast(binding, type, Provide(binding));
    }
    return parent_ ? parent_->TryResolveRaw(type) : nullptr;
}

void* Container::ResolveRaw(std::type_index type) {
    AssertMainThread("Container::Resolve");
    if (void* found = TryResolveRaw(type)) return found;
    if (disposed_) throw ResolveError(fmt::format("{} asked of a disposed container", TypeName(type)));
    // An empty stack means the request came from outside a build, so there is no chain to show.
    if (resolving_.empty()) throw ResolveError(fmt::format("No binding for {}", TypeName(type)));
    throw ResolveError(fmt::format("No binding for {} (needed by {})", TypeName(type), ChainText()));
}

std::vector<void*> Container::ResolveAllRaw(std::type_index type) {
    AssertMainThread("Container::ResolveAll");
    std::vector<void*> all = parent_ ? parent_->ResolveAllRaw(type) : std::vector<void*>{};
    if (disposed_) return all;
    auto found = byContract_.find(type);
    if (found == byContract_.end()) return all;
    // Building one may add bindings; keep a copy of the list.
    std::vector<detail::Binding*> bindings = found->second;
    for (detail::Binding* binding : bindings) all.push_back(Cast(*binding, type, Provide(*binding)));
    return all;
}

bool Container::HasBindingRaw(std::type_index type) const {
    if (type == std::type_index(typeid(Container)) || type == std::type_index(typeid(IResolver))) return true;
    auto found = byContract_.find(type);
    if (found != byContract_.end() && !found->second.empty()) return true;
    return parent_ && parent_->HasBindingRaw(type);
}

void Container::InitializeBuilt(std::size_t index) {
    if (owned_[index].Initialized) return;
    // Set before the call, so an Initialize that leads back here does not run twice.
    owned_[index].Initialized = true;
    // Initialize may build more objects and grow owned_; hold the object itself.
    detail::IHeld* object = owned_[index].Object.get();
    object->Initialize();
}

void Container::Start() {
    if (disposed_) {
        Debug::LogWarning("Container: Start called on a disposed container");
        return;
    }
    if (started_) return;
    // The bus is resolved only when there are hooks, so a container without signal bindings needs
    // no SignalBus.
    if (!signalHooks_.empty()) {
        SignalBus& bus = Resolve<SignalBus>();
        for (auto& hook : signalHooks_) signalSubscriptions_.push_back(hook(bus));
    }
    // Building may add bindings; the index loop reads the size again each round and so reaches
    // those too.
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        detail::Binding& binding = *bindings_[i];
        if (binding.NonLazy && !binding.FromInstance) Provide(binding);
    }
    // Set before the Initialize calls, so objects they cause to be built are initialised by
    // Provide. Those are appended to owned_, so the indices collected below still fit.
    started_ = true;
    // Everything built so far, in binding order (build order within one binding).
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < owned_.size(); ++i) {
        if (!owned_[i].Initialized) pending.push_back(i);
    }
    // If binding 0 needs binding 1, object 1 is built first and stands first in owned_, yet object
    // 0 is initialised first.
    std::stable_sort(pending.begin(), pending.end(), [this](std::size_t a, std::size_t b) {
        return owned_[a].Binding->Order < owned_[b].Binding->Order;
    });
    for (std::size_t index : pending) InitializeBuilt(index);
}

void Container::Dispose() {
    if (disposed_) return;
    // Set first, so a Dispose call coming back from an object being torn down returns at once.
    disposed_ = true;
    // Nothing may reach objects being torn down through a signal.
    for (const SignalSubscription& subscription : signalSubscriptions_) subscription.Unsubscribe();
    signalSubscriptions_.clear();
    // Each child removes itself from children_ while it is disposed, so the loop runs over a copy.
    std::vector<Container*> children = children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->Dispose();
        (*it)->parent_ = nullptr;
    }
    children_.clear();
    // Every Dispose runs before any object is destroyed, so one object's Dispose can still use
    // another held here.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) {
        // Teardown must reach every object even if one fails.
        try {
            it->Object->Dispose();
        } catch (const std::exception& error) {
            Debug::LogError(fmt::format("Container: Dispose of {} failed: {}", it->Binding->Name, error.what()));
        } catch (...) {
            Debug::LogError(fmt::format("Container: Dispose of {} failed", it->Binding->Name));
        }
    }
    while (!owned_.empty()) owned_.pop_back();
    // Built objects are gone now, so their cached pointers are cleared.
    for (auto& binding : bindings_) {
        if (!binding->FromInstance) binding->Instance = nullptr;
    }
    // Unlisting this container keeps the parent from later disposing a child that no longer
    // exists.
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

void Container::AddSignalHook(std::function<SignalSubscription(SignalBus&)> hook) {
    // Hooks run once, inside Start, so a later one would never subscribe.
    if (started_) {
        Debug::LogWarning("Container: BindSignal after Start has no effect");
        return;
    }
    signalHooks_.push_back(std::move(hook));
}

int Container::InjectGameObject(GameObject& gameObject) {
    return gameObject.InjectAll(*this);
}

std::unique_ptr<Container> Container::CreateChild() {
    auto child = std::make_unique<Container>();
    if (disposed_) {
        Debug::LogWarning("Container: CreateChild called on a disposed container; the child has no parent");
        return child;
    }
    child->parent_ = this;
    // The caller owns the child; the parent keeps a plain pointer, which the child's Dispose
    // removes.
    children_.push_back(child.get());
    return child;
}

}  // namespace engine::di
