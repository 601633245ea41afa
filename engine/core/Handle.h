#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to a game object, component or scene: reads as null once the
// object is destroyed. Hold these, not raw pointers, in anything that may outlive
// the object (callbacks, other objects, routines).
template <typename T>
class Handle {
    static_assert(std::is_base_of_v<Object, T>, "Handle works on engine objects");

public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : object_(object), life_(object ? object->LifeToken() : nullptr) {}
    Handle(T& object) : Handle(&object) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : object_(other.Get()), life_(object_ ? object_->LifeToken() : nullptr) {}

    T* Get() const { return life_ && life_->Alive ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() {
        object_ = nullptr;
        life_.reset();
    }

    // Two handles are equal when they point at the same live object, or both read null.
    template <typename U>
    bool operator==(const Handle<U>& other) const {
        // Compared as Object so that classes with several bases still match.
        return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* object_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

template <typename T>
Handle(T*) -> Handle<T>;
template <typename T>
Handle(T&) -> Handle<T>;

// A handle to the same object as a T, or an empty handle when it is not one.
template <typename T, typename U>
Handle<T> DynamicHandleCast(const Handle<U>& handle) {
    return Handle<T>(dynamic_cast<T*>(handle.Get()));
}

}  // namespace engine
