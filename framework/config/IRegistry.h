#pragma once

namespace Config {

// Marks every configuration registry; the installer binds each one to it too.
class IRegistry {
public:
    virtual ~IRegistry() = default;
};

}  // namespace Config
