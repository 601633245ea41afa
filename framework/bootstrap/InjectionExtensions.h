#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Factory.h"
#include "framework/signals/GameSignals.h"
#include "framework/time/IGameTickRule.h"
#include "framework/time/TimeData.h"

namespace Utils {

// A class may name the interfaces it is bound to once, next to its bases:
//   using BoundInterfaces = Utils::Interfaces<IGameRule, IGameTickRule>;
template <typename... I>
struct Interfaces {};

// What InstallTransientArray hands out: one new object of each listed type,
// in the listed order; a type that is not a T gives a null entry. The array
// owns its entries: they are disposed with it (so one made with Create goes,
// entries and all, when its holder goes).
template <typename T>
class TransientArray {
public:
    std::vector<T*> Items;

    std::size_t size() const { return Items.size(); }
    bool empty() const { return Items.empty(); }
    T* operator[](std::size_t index) const { return Items[index]; }
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

    void Keep(engine::di::Owned<void> entry) { entries_.push_back(std::move(entry)); }
    // Newest first, as the container disposes.
    void Dispose() {
        Items.clear();
        while (!entries_.empty()) entries_.pop_back();
    }
    ~TransientArray() { Dispose(); }

private:
    std::vector<engine::di::Owned<void>> entries_;
};

namespace detail {

template <typename T, typename = void>
struct DeclaredInterfaces {
    using Type = Interfaces<>;
};
template <typename T>
struct DeclaredInterfaces<T, std::void_t<typename T::BoundInterfaces>> {
    using Type = typename T::BoundInterfaces;
};

template <typename T, typename... Listed, typename... Declared>
engine::di::BindingBuilder<T> BindWithInterfaces(engine::di::Container& container, Interfaces<Declared...>) {
    return container.Bind<T>().template WithInterfaces<Declared..., Listed...>();
}

// Calls the rule's tick with the tick's delta; resolved on the first tick, then kept.
template <typename TRule>
class GameTickBinding {
public:
    void Construct(TRule& rule) { this->rule = &rule; }
    void OnTick(const GameSignals::TimeTick& tick) {
        static_cast<IGameTickRule&>(*rule).GameTick(tick.TimeData ? tick.TimeData->DeltaTime : 0.0f);
    }

private:
    TRule* rule = nullptr;
};

}  // namespace detail

// The binding helpers of the installers. The interfaces a class is bound to
// are those it declares in BoundInterfaces plus those listed after it.
struct InjectionExtensions {
    // T for itself and its interfaces; one instance, built when the container starts.
    template <typename T, typename... ExtraInterfaces>
    static engine::di::BindingBuilder<T> InstallService(engine::di::Container& container) {
        return detail::BindWithInterfaces<T, ExtraInterfaces...>(container,
                                                                 typename detail::DeclaredInterfaces<T>::Type{})
            .AsSingleNonLazy();
    }

    // The same as InstallService, for game rules.
    template <typename T, typename... ExtraInterfaces>
    static engine::di::BindingBuilder<T> InstallRule(engine::di::Container& container) {
        return InstallService<T, ExtraInterfaces...>(container);
    }

    // TInterface answered by one TImpl, built when the container starts.
    template <typename TInterface, typename TImpl>
        requires std::derived_from<TImpl, TInterface>
    static engine::di::BindingBuilder<TImpl> BindServiceToInterface(engine::di::Container& container) {
        return container.Bind<TInterface>().template To<TImpl>().AsSingleNonLazy();
    }

    // T for itself and its interfaces; one instance, built on first use.
    template <typename T, typename... ExtraInterfaces>
    static engine::di::BindingBuilder<T> InstallModel(engine::di::Container& container) {
        return detail::BindWithInterfaces<T, ExtraInterfaces...>(container,
                                                                 typename detail::DeclaredInterfaces<T>::Type{})
            .AsSingle();
    }

    template <typename T, typename... ExtraInterfaces>
    static engine::di::BindingBuilder<T> InstallSingleModel(engine::di::Container& container) {
        return InstallModel<T, ExtraInterfaces...>(container);
    }

    // engine::di::Factory<T, TParam>: each Create(param) makes a new, injected T.
    template <typename TParam, typename T>
    static void InstallDataModel(engine::di::Container& container) {
        container.Bind<engine::di::Factory<T, TParam>>().AsSingle();
    }

    // Each listed type for itself, transient, and a TransientArray<T> built anew
    // on every injection from one new object of each listed type, in order. An
    // array injected through Resolve stays with the container; one made per
    // caller should come from container.Create<TransientArray<T>>().
    template <typename T, typename... Types>
    static void InstallTransientArray(engine::di::Container& container) {
        (container.Bind<Types>().AsTransient(), ...);
        container.Bind<TransientArray<T>>().AsTransient().FromFactory([](engine::di::Container& from) {
            auto array = std::make_unique<TransientArray<T>>();
            (array->Items.push_back(Entry<T, Types>(from, *array)), ...);
            return array;
        });
    }

    // Every GameSignals::TimeTick reaches TRule's GameTick with the tick's delta.
    template <typename TRule>
        requires std::derived_from<TRule, IGameTickRule>
    static void BindToGameTick(engine::di::Container& container) {
        container.Bind<detail::GameTickBinding<TRule>>().AsSingle();
        container.BindSignal<GameSignals::TimeTick>().ToMethod(&detail::GameTickBinding<TRule>::OnTick);
    }

private:
    template <typename T, typename U>
    static T* Entry(engine::di::Container& container, TransientArray<T>& array) {
        engine::di::Owned<U> object = container.Create<U>();
        T* entry = nullptr;
        if constexpr (std::is_convertible_v<U*, T*>) entry = object.get();
        array.Keep(std::move(object));
        return entry;
    }
};

}  // namespace Utils
