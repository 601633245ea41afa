#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Session {

// The ages as the session reacts to them.
class IAges {
public:
    using AgeChangedHandler = std::function<void(const std::string& modificationId)>;
    virtual ~IAges() = default;
    // Adds a handler of age acquisitions; the returned id removes it.
    virtual uint64_t AddAgeChanged(AgeChangedHandler handler) = 0;
    virtual void RemoveAgeChanged(uint64_t id) = 0;
    virtual void Init() = 0;
    // The id of the current age.
    virtual std::string CurrentAgeId() const = 0;
};

}  // namespace Session
