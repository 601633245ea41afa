#pragma once

#include "framework/config/IRegistry.h"

namespace Config {

// A registry holding one settings record. Derived classes describe
// RegistryData as the member "RegistryData" of their JSON file.
template <typename TData>
class RegistryBase : public IRegistry {
public:
    const TData& Data() const { return RegistryData; }
    TData& Data() { return RegistryData; }

protected:
    TData RegistryData{};
};

}  // namespace Config
