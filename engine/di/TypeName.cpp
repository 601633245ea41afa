/*
 * Turns a type's mangled name into readable C++ with the ABI demangler, and falls back to the raw
 * name on failure.
 */
#include "engine/di/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine::di {

std::string TypeName(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && demangled) return demangled.get();
    return type.name();
}

}  // namespace engine::di
