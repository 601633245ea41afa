#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Utils {

// Every resource loaded through ResLoader, kept for the rest of the process,
// by type name and path. Main thread only.
class ResCache {
public:
    struct Entry {
        std::shared_ptr<void> Object;
        // The C++ type stored, so a lookup can never hand out another type
        // that happens to share the short name.
        std::type_index Type = typeid(void);
    };
    using TypeCache = std::unordered_map<std::string, Entry>;

    // Null when nothing (or nothing of T) is stored under (type, path).
    template <typename T>
    static std::shared_ptr<T> get(std::string_view type, std::string_view path) {
        const Entry* entry = Find(type, path);
        if (!entry || !entry->Object || entry->Type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(entry->Object);
    }

    // Replaces an earlier entry.
    template <typename T>
    static void set(std::string_view type, std::string_view path, std::shared_ptr<T> value) {
        getCacheForType(type)[std::string(path)] = Entry{std::move(value), std::type_index(typeid(T))};
    }

    // Created when missing.
    static TypeCache& getCacheForType(std::string_view type);

    // How many type names have a map.
    static std::size_t TypeCount();
    static void ResetForTests();

private:
    static const Entry* Find(std::string_view type, std::string_view path);
};

}  // namespace Utils
