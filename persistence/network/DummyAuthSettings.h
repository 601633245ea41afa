#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IRegistry.h"

namespace Config {

// The stand-in provider's token text. A token is never a literal in code and
// is never sent or logged.
class DummyAuthSettings : public IRegistry {
public:
    const std::string& Token() const { return _token; }
    void SetToken(std::string token) { _token = std::move(token); }
    static void Describe(engine::reflect::TypeBuilder<DummyAuthSettings>& type);

private:
    std::string _token;
};

}  // namespace Config
