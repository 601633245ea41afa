/*
 * Finds a registry's JSON file, reads it whole and parses it into an existing object. The
 * templates in the header reduce a typed registry to a pointer and its type description, so one
 * untyped routine serves them all. LoadRaw handles files and passes their text to ReadTextRaw,
 * which also serves text from other sources.
 */
#include "framework/config/RegistryLoader.h"

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/json/JsonSerializer.h"

namespace Config {

std::filesystem::path RegistryLoader::DefaultFolder() { return engine::Application::AssetsPath() / "config"; }

// Inside the parentheses folder is the parameter, which hides the member being initialised.
RegistryLoader::RegistryLoader(std::filesystem::path folder) : folder(std::move(folder)) {}

// The name "ViewConfig" gives ViewConfig.json inside the folder; the file is not checked for
// existence.
std::filesystem::path RegistryLoader::PathOf(std::string_view registryName) const {
    return folder / (std::string(registryName) + ".json");
}

// The type must describe the very object that registry points to, since the void pointer lets the
// compiler check nothing.
bool RegistryLoader::LoadRaw(void* registry, const engine::reflect::ValueType& type, const std::string& name) const {
    const std::filesystem::path path = PathOf(name);
    std::ifstream file(path, std::ios::binary);
    // A missing file is only a warning, while malformed text is logged as an error.
    if (!file) {
        engine::Debug::LogWarning("[Config] " + path.string() + " not found; " + name + " keeps its defaults");
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ReadTextRaw(text.str(), registry, type, name, path.string());
}

bool RegistryLoader::ReadTextRaw(std::string_view text, void* registry, const engine::reflect::ValueType& type,
                                 const std::string& name, std::string_view source) {
    engine::json::JsonReadOptions options;
    options.Missing = engine::json::MissingMembers::TypeDefault;
    // All or nothing: a bad file leaves the registry exactly as it was.
    options.AllOrNothing = true;
    engine::json::JsonResult result = engine::json::JsonSerializer::Read(text, registry, type, options);
    if (!result) {
        engine::Debug::LogError("[Config] " + std::string(source) + " is malformed (" + result.Message + "); " + name +
                                " keeps its defaults");
        return false;
    }
    return true;
}

}  // namespace Config
