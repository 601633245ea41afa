#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Turns a resource path ("GUI/Popups/InfoPopup.json") into a file under root,
// or nothing when the path is empty, absolute, has a ".." segment, holds a NUL,
// or lands outside root once symbolic links are followed. error says why.
// The file need not exist; what exists of the path is checked.
std::optional<std::filesystem::path> ResolveInsideRoot(const std::filesystem::path& root, std::string_view relative,
                                                       std::string* error = nullptr);

// Collapses repeated slashes and drops a trailing one ("a//b/" -> "a/b"). A
// leading slash stays, so an absolute path is still refused.
std::string NormalizeResourcePath(std::string_view path);

}  // namespace engine
