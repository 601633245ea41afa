#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"

// Base of the game's serialisable data objects. Its JSON text is every
// described member of the run-time type, so a derived row describes itself
// (static Describe with Base<...>()) to show up here.
class SerializableObject {
public:
    SerializableObject() = default;
    SerializableObject(const SerializableObject&) = default;
    SerializableObject& operator=(const SerializableObject&) = default;
    virtual ~SerializableObject() = default;

    std::string Id;

    // The object's JSON text, all members written; empty when it cannot be
    // written (the reason is logged).
    std::string Justify() const;
    virtual std::string ToString() const { return Justify(); }

    static void Describe(engine::reflect::TypeBuilder<SerializableObject>& type);
};
