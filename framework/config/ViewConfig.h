#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IRegistry.h"

namespace Config {

class ViewConfig : public IRegistry {
public:
    // The resources path of the full-screen fade template.
    const std::string& WhiteOutCanvas() const { return _whiteOutCanvas; }
    static void Describe(engine::reflect::TypeBuilder<ViewConfig>& type);

private:
    std::string _whiteOutCanvas;
};

}  // namespace Config
