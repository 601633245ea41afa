#pragma once

#include <string>

namespace Session {

// The inventory operations the session controller uses.
class ISessionInventory {
public:
    virtual ~ISessionInventory() = default;

    // A batch in which every derived count settles.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // An ordinary add, with its side effects.
    virtual void AddToInventory(const std::string& id, float count) = 0;
    virtual float GetCountOf(const std::string& id) = 0;
    // The inventory holds an item with this id (its count may be 0).
    virtual bool HasItem(const std::string& id) = 0;
    virtual void ValidateMaxCounts() = 0;
};

}  // namespace Session
