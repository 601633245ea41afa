#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/reflect/TypeInfo.h"
#include "engine/text/FormatArg.h"

// One argument of a localised text: nothing (null), a plain value (number,
// bool, text, date), or a described object whose public fields a placeholder
// can name ("{0.Name}"). An object argument refers to the object, which must
// outlive the call it is passed to.
class LocalizationArg {
public:
    LocalizationArg() = default;
    LocalizationArg(std::nullptr_t) {}

    template <class T>
        requires(!engine::reflect::detail::Described<T> && std::is_constructible_v<engine::text::FormatArg, const T&>)
    LocalizationArg(const T& value) : scalar(value) {}

    template <class T>
        requires engine::reflect::detail::Described<T>
    LocalizationArg(const T& object) {
        auto [described, address] = engine::reflect::DescribedObject(object);
        type = described;
        this->object = address;
        typed = &object;
        ownText = &OwnTextOf<T>;
    }

    // A null pointer is a null argument.
    template <class T>
        requires engine::reflect::detail::Described<T>
    LocalizationArg(const T* object) {
        if (object) *this = LocalizationArg(*object);
    }
    template <class T>
        requires engine::reflect::detail::Described<T>
    LocalizationArg(const std::shared_ptr<T>& object) : LocalizationArg(object.get()) {}

    bool IsNull() const { return !type && scalar.IsNull(); }
    // The argument's own text, as a placeholder without a field shows it.
    std::string ToString() const;
    // The text of the argument's public field called name (empty for a null
    // value, a list or an object); nothing when it has no such field.
    std::optional<std::string> FieldText(std::string_view name) const;

private:
    template <class T>
    static std::string OwnTextOf(const void* object) {
        const T& value = *static_cast<const T*>(object);
        if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; })
            return value.ToString();
        else
            return engine::reflect::DescribedObject(value).first->Name();
    }

    engine::text::FormatArg scalar;
    const engine::reflect::TypeInfo* type = nullptr;
    const void* object = nullptr;  // as type
    const void* typed = nullptr;   // as the C++ type ownText knows
    std::string (*ownText)(const void*) = nullptr;
};
