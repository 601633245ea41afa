#include "framework/services/ResLoader.h"

#include "engine/core/Debug.h"

namespace Utils {

std::string ResLoader::ShortName(std::string_view typeName) {
    // Template arguments may hold "::" too; the class name ends before the first '<'.
    std::string_view head = typeName.substr(0, typeName.find('<'));
    std::size_t cut = head.rfind("::");
    return std::string(cut == std::string_view::npos ? typeName : typeName.substr(cut + 2));
}

void ResLoader::LogEmptyPath() { engine::Debug::LogError("path IsNullOrEmpty"); }

}  // namespace Utils
