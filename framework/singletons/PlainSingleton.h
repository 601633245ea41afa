#pragma once

#include <memory>
#include <type_traits>

// The process-wide single T of a plain (non-scene) class, made on the first
// read of Instance(). Main thread only; there is no lock.
//
// T either has a public default constructor, or keeps its constructor to
// itself and takes a Token from this base:
//
//     class EventController : public PlainSingleton<EventController> { ... };
//     class ResourcesKeeper : public PlainSingleton<ResourcesKeeper> {
//     public:
//         explicit ResourcesKeeper(Token) {}
//     };
template <typename T>
class PlainSingleton {
public:
    // Only this base can make one, so only Instance() reaches such a constructor.
    class Token {
        friend class PlainSingleton<T>;
        Token() = default;
    };

    virtual ~PlainSingleton() = default;

    // The instance is stored before OnInit runs, so OnInit (and anything it
    // calls) reading Instance() gets the same object and no second one is made.
    static T& Instance() {
        if (!instance) {
            if constexpr (std::is_default_constructible_v<T>) {
                instance = std::make_unique<T>();
            } else {
                instance = std::make_unique<T>(Token{});
            }
            static_cast<PlainSingleton<T>&>(*instance).OnInit();
        }
        return *instance;
    }

    static bool HasInstance() { return instance != nullptr; }

    // Drops the instance; the next read makes a fresh one. For tests.
    static void ResetInstance() { instance.reset(); }

protected:
    PlainSingleton() = default;
    PlainSingleton(const PlainSingleton&) = delete;
    PlainSingleton& operator=(const PlainSingleton&) = delete;

    // Runs once, right after the instance is made and stored.
    virtual void OnInit() {}

private:
    static inline std::unique_ptr<T> instance;
};
