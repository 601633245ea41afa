#pragma once

#include <memory>
#include <utility>

#include "engine/di/Container.h"

namespace engine::di {

// Makes a new T for each call, from the given arguments, injected from the
// container the factory is bound in. The caller owns what it makes.
//   container.Bind<Factory<HeirloomView, const HeirloomModel&>>();
//   auto view = factory.Create(model);
template <typename T, typename... Params>
class Factory {
public:
    void Construct(Container& container) { container_ = &container; }

    std::unique_ptr<T> Create(Params... params) {
        return container_->Instantiate<T>(std::forward<Params>(params)...);
    }

private:
    Container* container_ = nullptr;
};

}  // namespace engine::di
