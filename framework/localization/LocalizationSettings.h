#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IRegistryData.h"

namespace Data {

// A key and value pair kept as a registry row under its key.
class LocalizationSettings : public Config::IRegistryData {
public:
    std::string Key;
    std::string Value;

    const std::string& Id() const { return Key; }
    std::string GetId() const override { return Key; }

    static void Describe(engine::reflect::TypeBuilder<LocalizationSettings>& type);
};

}  // namespace Data
