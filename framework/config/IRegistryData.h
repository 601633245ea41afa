#pragma once

#include <string>

namespace Config {

// A row of a list registry: rows are looked up by this id.
class IRegistryData {
public:
    virtual ~IRegistryData() = default;
    virtual std::string GetId() const = 0;
};

}  // namespace Config
