#pragma once

// Component classes a template may name. A class is registered once, in its
// own .cpp (a static library drops object files nothing refers to):
//
//     REGISTER_TEMPLATE_COMPONENT(InfoPopup);
//
// The name is the described type name when the class has a Describe, else its
// unqualified C++ name; the class is also entered in the reflection class
// registry for Component. Templates need this table rather than that registry
// alone because a component must be added through GameObject::AddComponent<T>
// to keep its injection (Construct) and lifecycle.

#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// Whether the reflection layer can build T's full description (TypeInfo::Of),
// bases included.
template <typename T>
concept Describable = reflect::detail::Described<T>;

// Registers the engine's own UI classes; defined beside them, in
// engine/ui/TemplateComponents.cpp, and called by ComponentClasses before its
// first lookup (so it is linked wherever templates are read).
void RegisterEngineUiComponents();

class ComponentClasses {
public:
    using Adder = Component& (*)(GameObject&);

    template <typename T>
    static bool Register() {
        static_assert(std::is_base_of_v<Component, T>, "templates can only add components");
        const reflect::TypeInfo* description = DescriptionFor<T>();
        std::string name = description && !description->Name().empty() ? description->Name()
                                                                        : reflect::detail::UnqualifiedName(typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            reflect::ClassRegistry<Component>::Register(name, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
        }
        return Register(std::move(name), [](GameObject& go) -> Component& { return go.AddComponent<T>(); }, typeid(T),
                        description);
    }
    // False (and the first one kept) when the name is taken.
    static bool Register(std::string name, Adder adder, std::type_index type = typeid(void),
                         const reflect::TypeInfo* description = nullptr);

    // The new component, or null for an unknown name.
    static Component* Add(GameObject& gameObject, const std::string& name);
    static bool Contains(const std::string& name);
    static std::vector<std::string> Names();
    // The fields templates may set on a registered class: its reflection
    // description, or the table's own one (see Describable); null when the class has none.
    static const reflect::TypeInfo* Description(std::type_index type);

private:
    template <typename T>
    static const reflect::TypeInfo* DescriptionFor() {
        if constexpr (Describable<T>) {
            return &reflect::TypeInfo::Of<T>();
        } else if constexpr (reflect::detail::Described<T>) {
            static reflect::TypeInfo own;
            static const bool built = [] {
                reflect::TypeBuilder<T> builder(own);
                T::Describe(builder);
                return true;
            }();
            (void)built;
            return &own;
        } else {
            return nullptr;
        }
    }
};

}  // namespace engine

#define TEMPLATE_DETAIL_CONCAT2(a, b) a##b
#define TEMPLATE_DETAIL_CONCAT(a, b) TEMPLATE_DETAIL_CONCAT2(a, b)
#define REGISTER_TEMPLATE_COMPONENT(Class)                                                       \
    [[maybe_unused]] static const bool TEMPLATE_DETAIL_CONCAT(templateComponent_, __LINE__) = \
        ::engine::ComponentClasses::Register<Class>()
