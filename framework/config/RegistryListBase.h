#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/config/IRegistry.h"

namespace Config {

// A registry holding a list of rows with string ids. Derived classes describe
// RegistryItems as the member "RegistryItems" of their JSON file.
template <typename TData>
class RegistryListBase : public IRegistry {
public:
    using Row = TData;

    int Length() const { return static_cast<int>(RegistryItems.size()); }
    const std::vector<TData>& GetItems() const { return RegistryItems; }
    typename std::vector<TData>::const_iterator begin() const { return RegistryItems.begin(); }
    typename std::vector<TData>::const_iterator end() const { return RegistryItems.end(); }

    // The first row whose id matches exactly (letter case counts), or null.
    const TData* GetById(std::string_view id) const {
        for (const TData& row : RegistryItems)
            if (row.GetId() == id) return &row;
        return nullptr;
    }

    // One entry per row by id. A repeated id is a configuration fault: it is
    // logged and nothing is returned, so callers cannot silently lose a row.
    std::optional<std::map<std::string, TData>> ToDictionary() const {
        std::map<std::string, TData> byId;
        for (const TData& row : RegistryItems) {
            if (!byId.emplace(row.GetId(), row).second) {
                engine::Debug::LogError("[Config] registry has the id \"" + row.GetId() + "\" more than once");
                return std::nullopt;
            }
        }
        return byId;
    }

    // Tests and server refreshes replace the rows wholesale.
    void SetItems(std::vector<TData> items) { RegistryItems = std::move(items); }

protected:
    std::vector<TData> RegistryItems;
};

}  // namespace Config
