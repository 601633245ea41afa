#pragma once

#include <memory>

#include "framework/keepers/SerializableObject.h"

// Base of every keeper row. Id is the key a keeper stores the row under.
class KeeperItem : public SerializableObject {
public:
    // A new plain KeeperItem carrying only the Id. Row types that must be
    // copied (table copies for the autosave) override it to return their own
    // type; a keeper stores a clone of another type as an empty entry.
    virtual std::unique_ptr<KeeperItem> Clone() const;
    // Called on every row after a table is read from keeper JSON.
    virtual void Validate() {}

    static void Describe(engine::reflect::TypeBuilder<KeeperItem>& type);
};
