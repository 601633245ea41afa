#pragma once

#include <functional>
#include <string>
#include <utility>

#include "framework/singletons/PlainSingleton.h"

namespace SingletonJson {
// {"Id":"..."}: what the base knows of an object when no writer is installed.
std::string IdOnly(const std::string& id);
}  // namespace SingletonJson

// A PlainSingleton that can write itself as JSON (the keepers).
template <typename T>
class SerializablePlainSingleton : public PlainSingleton<T> {
public:
    using JustifyHook = std::function<std::string(const T&)>;

    std::string Id;

    // The object's JSON text, through the writer installed for T; without
    // one, only its Id.
    virtual std::string Justify() const {
        if (const JustifyHook& hook = Hook()) return hook(static_cast<const T&>(*this));
        return SingletonJson::IdOnly(Id);
    }
    std::string ToString() const { return Justify(); }

    // Installs the JSON writer of T (empty removes it).
    static void SetJustifyHook(JustifyHook hook) { Hook() = std::move(hook); }

protected:
    SerializablePlainSingleton() = default;

private:
    static JustifyHook& Hook() {
        static JustifyHook hook;
        return hook;
    }
};
