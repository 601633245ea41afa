#pragma once

#include <string>

#include "framework/config/RegistryListBase.h"

namespace Config {

// A list registry whose keys come per environment ("PROD", "DEV", "TEST") from
// a donor registry. The game reads the rows as stored; only tooling copies.
template <typename TEnvironmentData, typename TRegistryData>
class EnvironmentRegistryListBase : public RegistryListBase<TRegistryData> {
public:
    virtual void UpdateEnvironmentData(const TEnvironmentData& donorDataRegistry) = 0;
    const std::string& GetEnvironmentRegistryName() const { return EnvironmentRegistryName; }

protected:
    std::string EnvironmentRegistryName;
};

}  // namespace Config
