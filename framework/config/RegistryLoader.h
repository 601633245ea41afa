#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/TypeInfo.h"

namespace Config {

// Reads registries from <folder>/<RegistryName>.json, the name being the
// registry's described type name. Members the file lacks get their type's
// default. A missing or malformed file is logged with its path and the
// registry keeps the values it had (a new one keeps its defaults).
class RegistryLoader {
public:
    // config/ under the game's assets folder.
    static std::filesystem::path DefaultFolder();

    explicit RegistryLoader(std::filesystem::path folder = DefaultFolder());

    const std::filesystem::path& Folder() const { return folder; }
    std::filesystem::path PathOf(std::string_view registryName) const;

    // True when the file was read.
    template <typename T>
    bool LoadInto(T& registry) const {
        const engine::reflect::TypeInfo& type = engine::reflect::TypeInfo::Of<T>();
        return LoadRaw(&registry, type.AsValueType(), type.Name());
    }

    template <typename T>
    std::unique_ptr<T> Load() const {
        auto registry = std::make_unique<T>();
        LoadInto(*registry);
        return registry;
    }

    // The same rules for text from elsewhere; source names it in the log.
    template <typename T>
    static bool ReadText(std::string_view text, T& registry, std::string_view source) {
        const engine::reflect::TypeInfo& type = engine::reflect::TypeInfo::Of<T>();
        return ReadTextRaw(text, &registry, type.AsValueType(), type.Name(), source);
    }

private:
    bool LoadRaw(void* registry, const engine::reflect::ValueType& type, const std::string& name) const;
    static bool ReadTextRaw(std::string_view text, void* registry, const engine::reflect::ValueType& type,
                            const std::string& name, std::string_view source);

    std::filesystem::path folder;
};

}  // namespace Config
