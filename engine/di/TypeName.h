#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine::di {

// Readable C++ name of a type for wiring errors and warnings ("game::ShopRule",
// not the mangled form).
std::string TypeName(std::type_index type);

template <typename T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

}  // namespace engine::di
