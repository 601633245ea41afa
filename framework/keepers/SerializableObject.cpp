/*
 * Writes an object as JSON text through its described members, logging a failure and returning an
 * empty string instead of any partly written text.
 */
#include "framework/keepers/SerializableObject.h"

#include "engine/core/Debug.h"
#include "engine/json/JsonSerializer.h"

std::string SerializableObject::Justify() const {
    std::string text;
    engine::json::JsonResult written = engine::json::JsonSerializer::Write(*this, text);
    if (!written) {
        engine::Debug::LogError("SerializableObject.Justify: " + written.Message);
        return {};
    }
    return text;
}

void SerializableObject::Describe(engine::reflect::TypeBuilder<SerializableObject>& type) {
    type.Field("Id", &SerializableObject::Id);
}
