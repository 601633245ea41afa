#pragma once

// Descriptions of the game's data types: name, base, fields and read-write
// properties. JSON, field-by-name queries, analytics maps and templates are
// all driven by these, so a type is described once, next to the type.
//
// Describing a type: give it a static Describe member, defined in its .cpp.
//
//     // InventoryItem.h
//     class InventoryItem : public KeeperItem {
//     public:
//         float Count = 0;
//         std::vector<std::string> Tags;
//         bool GetIsActive() const;
//         void SetIsActive(bool active);
//         static void Describe(engine::reflect::TypeBuilder<InventoryItem>& type);
//     };
//
//     // InventoryItem.cpp
//     void InventoryItem::Describe(engine::reflect::TypeBuilder<InventoryItem>& type) {
//         type.Base<KeeperItem>()              // base fields come first
//             .Field("Count", &InventoryItem::Count)
//             .Field("Tags", &InventoryItem::Tags)
//             .Property("IsActive", &InventoryItem::GetIsActive, &InventoryItem::SetIsActive);
//     }
//     REFLECT_REGISTER_CLASS(KeeperItem, InventoryItem);  // creatable by name (ClassRegistry.h)
//
// The description is built on first use of TypeInfo::Of<T>(), so there is no
// order-of-initialisation problem between types in different files. The type
// name defaults to the unqualified C++ name; type.Name("...") overrides it.
//
// Field types: bool, all integer widths, float, double, std::string, enums
// (DescribeEnum gives names; see EnumBuilder), DateTime, described types by
// value, std::optional<T> (null), std::vector<T>, std::map / std::unordered_map
// with string keys, std::vector<std::pair<std::string, T>> (a map that keeps
// insertion order), std::unique_ptr / std::shared_ptr to described types
// (polymorphic when registered), and any value type with a ValueConverter.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/DateTime.h"

namespace engine::reflect {

// A scalar read from or written to a field. monostate is null (an empty
// optional or pointer); lists, maps and objects have no scalar form and also
// read as monostate (look at the field's ValueType::Kind to tell them apart).
using Value = std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string, DateTime>;

// A value type that reads and writes as a scalar (for example a tamper-resistant
// number written as a plain number). Specialise next to the type:
//
//     template <> struct engine::reflect::ValueConverter<SafeFloat> {
//         static Value ToValue(const SafeFloat& v) { return v.value(); }   // a float: written as 12.0
//         // false with a message refuses the input; the field is then left alone.
//         static bool FromValue(const Value& in, SafeFloat& out, std::string& error);
//         // Optional: lets writers that leave out defaults leave this one out too.
//         // Without it the value is always written (it is never "the default").
//         static bool IsDefault(const SafeFloat& v);
//     };
template <typename T>
struct ValueConverter;

enum class ValueKind { Bool, Int, Float, String, Enum, DateTime, Object, Optional, Array, Map, Pointer, Custom };

class TypeInfo;
struct EnumInfo;

// Type-erased operations on one C++ value type. Only the members of the
// value's kind are set.
struct ValueType {
    ValueKind Kind = ValueKind::Bool;
    std::type_index CppType = typeid(void);
    std::string DisplayName;  // for messages: "int32", "float", "list of Resource"

    void* (*New)() = nullptr;  // a value-initialised T
    void (*Delete)(void*) = nullptr;
    void (*Reset)(void*) = nullptr;  // assign T{}
    bool (*IsTypeDefault)(const void*) = nullptr;
    void (*MoveAssign)(void* dst, void* src) = nullptr;

    // Int and Enum (the underlying integer)
    int IntBytes = 0;
    bool IntSigned = true;
    int64_t (*GetInt)(const void*) = nullptr;  // signed view (unsigned values above INT64_MAX wrap; use GetUInt)
    uint64_t (*GetUInt)(const void*) = nullptr;
    void (*SetInt)(void*, int64_t) = nullptr;  // caller checks the range first
    void (*SetUInt)(void*, uint64_t) = nullptr;
    const EnumInfo* (*Enum)() = nullptr;

    // Float (float or double)
    bool IsFloat32 = false;
    double (*GetFloat)(const void*) = nullptr;
    void (*SetFloat)(void*, double) = nullptr;

    // Object, and the pointee of Pointer
    const TypeInfo& (*Object)() = nullptr;

    // Optional, Array, Map, Pointer: the element (Pointer: none, see Object)
    const ValueType& (*Element)() = nullptr;
    bool (*Has)(const void*) = nullptr;        // Optional, Pointer
    const void* (*Get)(const void*) = nullptr;  // Optional
    void* (*Emplace)(void*) = nullptr;          // Optional: a value-initialised element
    std::size_t (*Size)(const void*) = nullptr;  // Array, Map
    const void* (*At)(const void*, std::size_t) = nullptr;  // Array
    void (*Clear)(void*) = nullptr;                         // Array, Map
    void* (*Append)(void*) = nullptr;                       // Array: a new value-initialised element
    // Map: visits entries in the container's order (sorted for std::map).
    void (*ForEach)(const void*, void* context, void (*visit)(void* context, const std::string& key, const void* value)) =
        nullptr;
    void* (*AppendEntry)(void*, std::string key) = nullptr;  // Map: the value slot of key (replaced when present)
    // Pointer: the most-derived object and its run-time type.
    std::pair<void*, std::type_index> (*Pointee)(const void*) = nullptr;
    // Pointer: a new object of the pointee type, or of a class registered under
    // name for the pointee type; false (pointer unchanged) when it cannot be made.
    bool (*CreatePointee)(void*, const std::string* className) = nullptr;

    // Custom
    Value (*ToValue)(const void*) = nullptr;
    bool (*FromValue)(void*, const Value&, std::string& error) = nullptr;
};

struct EnumInfo {
    std::string Name;
    std::vector<std::pair<std::string, int64_t>> Values;
    bool WriteAsName = false;
    const std::string* NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view name) const;
};

// Enum names, declared next to the enum (found by argument-dependent lookup):
//
//     enum class DeviceType { Unknown, Handheld, Console, Desktop };
//     void DescribeEnum(engine::reflect::EnumBuilder<DeviceType>& e);
//     // .cpp:
//     void DescribeEnum(engine::reflect::EnumBuilder<DeviceType>& e) {
//         e.Value("Unknown", DeviceType::Unknown).Value("Handheld", DeviceType::Handheld)
//          .Value("Console", DeviceType::Console).Value("Desktop", DeviceType::Desktop).WriteAsName();
//     }
//
// Enums are written as their number unless WriteAsName; both forms are read.
// An enum without DescribeEnum reads and writes as its number only.
template <typename E>
class EnumBuilder {
public:
    explicit EnumBuilder(EnumInfo& info) : info_(info) {}
    EnumBuilder& Name(std::string name) {
        info_.Name = std::move(name);
        return *this;
    }
    EnumBuilder& Value(std::string name, E value) {
        info_.Values.emplace_back(std::move(name), static_cast<int64_t>(value));
        return *this;
    }
    EnumBuilder& WriteAsName() {
        info_.WriteAsName = true;
        return *this;
    }

private:
    EnumInfo& info_;
};

// One field or read-write property of a described type.
class FieldInfo {
public:
    const std::string& Name() const { return name_; }
    const ValueType& Type() const { return *type_; }
    const TypeInfo& Owner() const { return *owner_; }
    bool IsProperty() const { return !direct_; }
    bool CanWrite() const { return direct_ || static_cast<bool>(set_); }

    // The value of this field on owner (a pointer to an object of Owner()),
    // handed to use as a pointer to the C++ value.
    void Read(const void* owner, const std::function<void(const void* value)>& use) const;
    // Lets fill change the field's value in place (a property: a copy read
    // through its getter, stored back through its setter after fill returns
    // true). Does nothing for a read-only property.
    bool Write(void* owner, const std::function<bool(void* value)>& fill) const;
    // The field's value equals its type's default (0, false, empty optional,
    // null pointer, zero date; strings, lists, maps and objects never do).
    bool IsTypeDefault(const void* owner) const;

private:
    template <typename T>
    friend class TypeBuilder;
    std::string name_;
    const ValueType* type_ = nullptr;
    const TypeInfo* owner_ = nullptr;
    std::function<void*(void*)> direct_;  // fields: the address of the member
    std::function<void(const void*, void*)> get_;  // properties: *out = getter()
    std::function<void(void*, void*)> set_;        // properties: setter(move(*in))
};

enum class FieldScope { OwnOnly, WithBases };

// A field as seen from a derived type: which level of the base chain declares it.
struct FlatField {
    const FieldInfo* Field = nullptr;
    std::size_t Level = 0;  // index into TypeInfo::Chain()
};

class TypeInfo {
public:
    template <typename T>
    static const TypeInfo& Of();
    // The description of a registered or already used type, by C++ type or by name.
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* FindByName(std::string_view name);

    const std::string& Name() const { return name_; }
    std::type_index CppType() const { return cppType_; }
    const TypeInfo* Base() const { return base_; }
    bool IsPolymorphic() const { return polymorphic_; }
    // True for this type and every type that has it as a base.
    bool IsA(const TypeInfo& other) const;

    const std::vector<FieldInfo>& OwnFields() const { return fields_; }
    // Bases first, each level in declaration order.
    const std::vector<FlatField>& AllFields() const { return allFields_; }
    // Own fields first, then the bases'; nothing for an unknown name.
    const FlatField* FindField(std::string_view name) const;
    // Root base first, this type last.
    const std::vector<const TypeInfo*>& Chain() const { return chain_; }
    // Fills out[i] with the address of the Chain()[i] part of the object at
    // self (an object of this type); out must hold Chain().size() entries.
    void ChainAddresses(void* self, void** out) const;

    // A new default-constructed object (null for a type that cannot be made).
    void* New() const { return new_ ? new_() : nullptr; }
    void Delete(void* object) const { delete_(object); }
    bool CanCreate() const { return new_ != nullptr; }
    const ValueType& AsValueType() const { return *valueType_; }

private:
    template <typename T>
    friend class TypeBuilder;
    void Finish();
    static void Register(const TypeInfo& type);

    std::string name_;
    std::type_index cppType_ = typeid(void);
    const TypeInfo* base_ = nullptr;
    void* (*toBase_)(void*) = nullptr;
    bool polymorphic_ = false;
    std::vector<FieldInfo> fields_;
    std::vector<FlatField> allFields_;
    std::vector<const TypeInfo*> chain_;
    std::unordered_map<std::string_view, std::size_t> index_;  // into allFields_
    void* (*new_)() = nullptr;
    void (*delete_)(void*) = nullptr;
    const ValueType* valueType_ = nullptr;
};

template <typename T>
const ValueType& ValueTypeOf();

// The run-time description of the object (its most-derived registered type
// when T is polymorphic) and the object's address as that type.
template <typename T>
std::pair<const TypeInfo*, const void*> DescribedObject(const T& object);
template <typename T>
std::pair<const TypeInfo*, void*> DescribedObject(T& object);

namespace detail {
std::string UnqualifiedName(std::type_index type);
void LogDescribeError(const std::string& message);
}  // namespace detail

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeBuilder& Name(std::string name) {
        info_.name_ = std::move(name);
        return *this;
    }

    // Must come before the fields. B must itself be described.
    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: B must be a base class of T");
        info_.base_ = &TypeInfo::Of<B>();
        info_.toBase_ = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }

    template <typename C, typename V>
    TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "Field: member of another class");
        static_assert(!std::is_const_v<V>, "Field: const members cannot be read");
        FieldInfo& f = Add(std::move(name), ValueTypeOf<V>());
        f.direct_ = [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
        return *this;
    }

    // A read-write property: getter returning V (or const V&), setter taking V (or const V&).
    template <typename G, typename S>
    TypeBuilder& Property(std::string name, G getter, S setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        FieldInfo& f = Add(std::move(name), ValueTypeOf<V>());
        f.get_ = [getter](const void* owner, void* out) {
            *static_cast<V*>(out) = std::invoke(getter, *static_cast<const T*>(owner));
        };
        f.set_ = [setter](void* owner, void* in) {
            std::invoke(setter, *static_cast<T*>(owner), std::move(*static_cast<V*>(in)));
        };
        return *this;
    }

    // A property that is written but never read back.
    template <typename G>
    TypeBuilder& ReadOnlyProperty(std::string name, G getter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        FieldInfo& f = Add(std::move(name), ValueTypeOf<V>());
        f.get_ = [getter](const void* owner, void* out) {
            *static_cast<V*>(out) = std::invoke(getter, *static_cast<const T*>(owner));
        };
        return *this;
    }

private:
    FieldInfo& Add(std::string name, const ValueType& type) {
        for (const FieldInfo& f : info_.fields_)
            if (f.name_ == name) detail::LogDescribeError(info_.name_ + ": field \"" + name + "\" described twice");
        FieldInfo& f = info_.fields_.emplace_back();
        f.name_ = std::move(name);
        f.type_ = &type;
        f.owner_ = &info_;
        return f;
    }
    TypeInfo& info_;
};

namespace detail {

template <typename T>
concept Described = requires(TypeBuilder<T>& b) { T::Describe(b); };

template <typename T>
concept HasConverter = requires(const T& v) { ValueConverter<T>::ToValue(v); };

template <typename E>
concept HasEnumNames = requires(EnumBuilder<E>& b) { DescribeEnum(b); };

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsPairVector : std::false_type {};
template <typename T, typename A>
struct IsPairVector<std::vector<std::pair<std::string, T>, A>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename T, typename C, typename A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <typename T, typename H, typename E, typename A>
struct IsStringMap<std::unordered_map<std::string, T, H, E, A>> : std::true_type {};
template <typename T>
struct IsSmartPointer : std::false_type {};
template <typename T, typename D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};
template <typename T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};

template <typename T>
constexpr bool AlwaysFalse = false;

template <typename T>
std::string DisplayNameOf();

// Creates an object of a class registered for Base under name (ClassRegistry.h).
template <typename Base>
std::unique_ptr<Base> CreateRegistered(const std::string& name);

template <typename T>
void FillCommon(ValueType& v) {
    v.CppType = typeid(T);
    if constexpr (std::is_default_constructible_v<T>) {
        v.New = []() -> void* { return new T{}; };
        // Components and other objects with identity cannot be assigned; they have no reset.
        if constexpr (std::is_move_assignable_v<T>) v.Reset = [](void* p) { *static_cast<T*>(p) = T{}; };
    }
    v.Delete = [](void* p) { delete static_cast<T*>(p); };
    if constexpr (std::is_move_assignable_v<T>) v.MoveAssign = [](void* d, void* s) { *static_cast<T*>(d) = std::move(*static_cast<T*>(s)); };
    v.IsTypeDefault = [](const void*) { return false; };
}

template <typename T, bool = std::is_enum_v<T>>
struct IntegerOf {
    using type = T;
};
template <typename T>
struct IntegerOf<T, true> {
    using type = std::underlying_type_t<T>;
};

template <typename T>
void FillIntOps(ValueType& v) {
    using U = typename IntegerOf<T>::type;
    v.IntBytes = sizeof(U);
    v.IntSigned = std::is_signed_v<U>;
    v.GetInt = [](const void* p) { return static_cast<int64_t>(static_cast<U>(*static_cast<const T*>(p))); };
    v.GetUInt = [](const void* p) { return static_cast<uint64_t>(static_cast<U>(*static_cast<const T*>(p))); };
    v.SetInt = [](void* p, int64_t x) { *static_cast<T*>(p) = static_cast<T>(static_cast<U>(x)); };
    v.SetUInt = [](void* p, uint64_t x) { *static_cast<T*>(p) = static_cast<T>(static_cast<U>(x)); };
    v.IsTypeDefault = [](const void* p) { return static_cast<U>(*static_cast<const T*>(p)) == 0; };
}

template <typename T>
ValueType MakeValueType() {
    ValueType v;
    FillCommon<T>(v);
    if constexpr (HasConverter<T>) {
        v.Kind = ValueKind::Custom;
        v.ToValue = [](const void* p) -> Value { return ValueConverter<T>::ToValue(*static_cast<const T*>(p)); };
        v.FromValue = [](void* p, const Value& in, std::string& error) {
            return ValueConverter<T>::FromValue(in, *static_cast<T*>(p), error);
        };
        if constexpr (requires(const T& x) { ValueConverter<T>::IsDefault(x); })
            v.IsTypeDefault = [](const void* p) { return ValueConverter<T>::IsDefault(*static_cast<const T*>(p)); };
    } else if constexpr (std::is_same_v<T, bool>) {
        v.Kind = ValueKind::Bool;
        v.IsTypeDefault = [](const void* p) { return !*static_cast<const bool*>(p); };
    } else if constexpr (std::is_integral_v<T>) {
        v.Kind = ValueKind::Int;
        FillIntOps<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>, "long double is not supported");
        v.Kind = ValueKind::Float;
        v.IsFloat32 = std::is_same_v<T, float>;
        v.GetFloat = [](const void* p) { return static_cast<double>(*static_cast<const T*>(p)); };
        v.SetFloat = [](void* p, double x) { *static_cast<T*>(p) = static_cast<T>(x); };
        v.IsTypeDefault = [](const void* p) { return *static_cast<const T*>(p) == T{}; };
    } else if constexpr (std::is_enum_v<T>) {
        v.Kind = ValueKind::Enum;
        FillIntOps<T>(v);
        v.Enum = []() -> const EnumInfo* {
            static const EnumInfo info = [] {
                EnumInfo e;
                e.Name = UnqualifiedName(typeid(T));
                if constexpr (HasEnumNames<T>) {
                    EnumBuilder<T> b(e);
                    DescribeEnum(b);
                }
                return e;
            }();
            return &info;
        };
    } else if constexpr (std::is_same_v<T, std::string>) {
        v.Kind = ValueKind::String;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        v.Kind = ValueKind::DateTime;
        v.IsTypeDefault = [](const void* p) { return static_cast<const DateTime*>(p)->Ticks() == 0; };
    } else if constexpr (IsOptional<T>::value) {
        using E = typename T::value_type;
        v.Kind = ValueKind::Optional;
        v.Element = &ValueTypeOf<E>;
        v.Has = [](const void* p) { return static_cast<const T*>(p)->has_value(); };
        v.Get = [](const void* p) -> const void* { return &**static_cast<const T*>(p); };
        v.Emplace = [](void* p) -> void* { return &static_cast<T*>(p)->emplace(); };
        v.IsTypeDefault = [](const void* p) { return !static_cast<const T*>(p)->has_value(); };
    } else if constexpr (IsPairVector<T>::value) {
        v.Kind = ValueKind::Map;
        v.Element = &ValueTypeOf<typename T::value_type::second_type>;
        v.Size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        v.Clear = [](void* p) { static_cast<T*>(p)->clear(); };
        v.ForEach = [](const void* p, void* ctx, void (*visit)(void*, const std::string&, const void*)) {
            for (const auto& [key, value] : *static_cast<const T*>(p)) visit(ctx, key, &value);
        };
        v.AppendEntry = [](void* p, std::string key) -> void* {
            auto& vec = *static_cast<T*>(p);
            for (auto& entry : vec)
                if (entry.first == key) return &(entry.second = {});
            return &vec.emplace_back(std::move(key), typename T::value_type::second_type{}).second;
        };
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        v.Kind = ValueKind::Array;
        v.Element = &ValueTypeOf<E>;
        v.Size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        if constexpr (!std::is_same_v<E, bool>) {
            v.At = [](const void* p, std::size_t i) -> const void* { return &(*static_cast<const T*>(p))[i]; };
            v.Append = [](void* p) -> void* { return &static_cast<T*>(p)->emplace_back(); };
        } else {
            static_assert(AlwaysFalse<T>, "std::vector<bool> is not supported: use std::vector<uint8_t> or a list of a type");
        }
        v.Clear = [](void* p) { static_cast<T*>(p)->clear(); };
    } else if constexpr (IsStringMap<T>::value) {
        v.Kind = ValueKind::Map;
        v.Element = &ValueTypeOf<typename T::mapped_type>;
        v.Size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        v.Clear = [](void* p) { static_cast<T*>(p)->clear(); };
        v.ForEach = [](const void* p, void* ctx, void (*visit)(void*, const std::string&, const void*)) {
            for (const auto& [key, value] : *static_cast<const T*>(p)) visit(ctx, key, &value);
        };
        v.AppendEntry = [](void* p, std::string key) -> void* {
            return &((*static_cast<T*>(p))[std::move(key)] = typename T::mapped_type{});
        };
    } else if constexpr (IsSmartPointer<T>::value) {
        using P = typename T::element_type;
        static_assert(Described<P>, "pointer fields must point to a described type");
        v.Kind = ValueKind::Pointer;
        v.Object = &TypeInfo::Of<P>;
        v.Has = [](const void* p) { return static_cast<bool>(*static_cast<const T*>(p)); };
        v.IsTypeDefault = [](const void* p) { return !*static_cast<const T*>(p); };
        v.Pointee = [](const void* p) -> std::pair<void*, std::type_index> {
            P* object = static_cast<const T*>(p)->get();
            if constexpr (std::is_polymorphic_v<P>)
                return {dynamic_cast<void*>(object), std::type_index(typeid(*object))};
            else
                return {object, std::type_index(typeid(P))};
        };
        v.CreatePointee = [](void* p, const std::string* className) {
            std::unique_ptr<P> made;
            if (className) {
                made = CreateRegistered<P>(*className);
            } else if constexpr (std::is_default_constructible_v<P> && !std::is_abstract_v<P>) {
                made = std::make_unique<P>();
            }
            if (!made) return false;
            *static_cast<T*>(p) = std::move(made);
            return true;
        };
    } else if constexpr (Described<T>) {
        v.Kind = ValueKind::Object;
        v.Object = &TypeInfo::Of<T>;
    } else {
        static_assert(AlwaysFalse<T>,
                      "this field type is not supported: describe it (static Describe), give it a "
                      "ValueConverter, or use a supported container");
    }
    v.DisplayName = DisplayNameOf<T>();
    return v;
}

template <typename T>
std::string DisplayNameOf() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_integral_v<T>)
        return std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, double>) return "double";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, DateTime>) return "date-time";
    else if constexpr (IsOptional<T>::value) return "optional " + DisplayNameOf<typename T::value_type>();
    else if constexpr (IsPairVector<T>::value) return "map of " + DisplayNameOf<typename T::value_type::second_type>();
    else if constexpr (IsVector<T>::value) return "list of " + DisplayNameOf<typename T::value_type>();
    else if constexpr (IsStringMap<T>::value) return "map of " + DisplayNameOf<typename T::mapped_type>();
    else if constexpr (IsSmartPointer<T>::value) return UnqualifiedName(typeid(typename T::element_type));
    else return UnqualifiedName(typeid(T));
}

}  // namespace detail

template <typename T>
const ValueType& ValueTypeOf() {
    static const ValueType type = detail::MakeValueType<std::remove_cv_t<T>>();
    return type;
}

template <typename T>
const TypeInfo& TypeInfo::Of() {
    static_assert(detail::Described<T>, "TypeInfo::Of<T>: T has no static Describe(TypeBuilder<T>&)");
    static const TypeInfo* info = [] {
        // Kept alive for the process: other descriptions point into it.
        static TypeInfo made;
        made.name_ = detail::UnqualifiedName(typeid(T));
        made.cppType_ = typeid(T);
        made.polymorphic_ = std::is_polymorphic_v<T>;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            made.new_ = []() -> void* { return new T(); };
        }
        made.delete_ = [](void* p) { delete static_cast<T*>(p); };
        TypeBuilder<T> builder(made);
        T::Describe(builder);
        made.valueType_ = &ValueTypeOf<T>();
        made.Finish();
        Register(made);
        return &made;
    }();
    return *info;
}

template <typename T>
std::pair<const TypeInfo*, const void*> DescribedObject(const T& object) {
    if constexpr (std::is_polymorphic_v<T>) {
        if (const TypeInfo* type = TypeInfo::Find(typeid(object)); type && type->IsA(TypeInfo::Of<T>()))
            return {type, dynamic_cast<const void*>(&object)};
    }
    return {&TypeInfo::Of<T>(), &object};
}

template <typename T>
std::pair<const TypeInfo*, void*> DescribedObject(T& object) {
    auto [type, address] = DescribedObject(static_cast<const T&>(object));
    return {type, const_cast<void*>(address)};
}

}  // namespace engine::reflect

// Pointer fields create registered classes by name.
#include "engine/reflect/ClassRegistry.h"
