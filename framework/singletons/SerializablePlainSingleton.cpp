/*
 * Writes an Id as a compact one-field JSON object, replacing invalid UTF-8 instead of throwing.
 */
#include "framework/singletons/SerializablePlainSingleton.h"

#include <nlohmann/json.hpp>

namespace SingletonJson {

std::string IdOnly(const std::string& id) {
    nlohmann::ordered_json object;
    object["Id"] = id;
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace SingletonJson
