#pragma once

#include <memory>
#include <utility>

#include "engine/di/Container.h"

namespace engine::di {

// Makes a new T for each call, from the given arguments, injected from the
// container the factory is bound in and initialised. The caller owns what it
// makes: it is disposed and destroyed when the holder goes.
//   container.Bind<Factory<HeirloomView, const HeirloomModel&>>();
//   auto view = factory.Create(model);
template <typename T, typename... Params>
class Factory {
public:
    void Construct(Container& container) { container_ = &container; }

    Owned<T> Create(Params... params) {
        std::unique_ptr<T> object = container_->Instantiate<T>(std::forward<Params>(params)...);
        T* raw = object.get();
        auto held = std::make_unique<detail::Held<T>>(std::move(object));
        held->Initialize();
        return Owned<T>(std::move(held), raw);
    }

private:
    Container* container_ = nullptr;
};

}  // namespace engine::di
