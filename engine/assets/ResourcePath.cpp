#include "engine/assets/ResourcePath.h"

#include <map>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// True when path is root or below it; both already canonical.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator on root
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

// Every lookup checks against the same few roots; resolving one costs a system call per folder.
std::filesystem::path CanonicalRoot(const std::filesystem::path& root, std::error_code& ec) {
    static std::mutex lock;
    static std::map<std::string, std::filesystem::path> known;
    std::lock_guard guard(lock);
    if (auto it = known.find(root.string()); it != known.end()) return it->second;
    auto canonical = std::filesystem::weakly_canonical(root, ec);
    if (ec) return canonical;
    // A root that does not exist yet may resolve otherwise once it does.
    std::error_code missing;
    if (std::filesystem::is_directory(canonical, missing) && known.size() < 64) known.emplace(root.string(), canonical);
    return canonical;
}

}  // namespace

std::string NormalizeResourcePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::optional<std::filesystem::path> ResolveInsideRoot(const std::filesystem::path& root, std::string_view relative,
                                                       std::string* error) {
    if (relative.empty()) return Fail(error, "empty path"), std::nullopt;
    if (relative.find('\0') != std::string_view::npos) return Fail(error, "path holds a NUL"), std::nullopt;
    if (relative.front() == '/') return Fail(error, "absolute path refused"), std::nullopt;
    std::filesystem::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name()) return Fail(error, "absolute path refused"), std::nullopt;
    for (const auto& part : rel) {
        if (part == "..") return Fail(error, "'..' refused"), std::nullopt;
    }

    std::error_code ec;
    auto canonicalRoot = CanonicalRoot(root, ec);
    if (ec) return Fail(error, "root '" + root.string() + "' unusable: " + ec.message()), std::nullopt;
    auto joined = root / rel;
    // Follows every link in the part that exists, so a link pointing out of root is caught.
    auto canonical = std::filesystem::weakly_canonical(joined, ec);
    if (ec) return Fail(error, ec.message()), std::nullopt;
    if (!IsWithin(canonical, canonicalRoot)) return Fail(error, "path leaves its root"), std::nullopt;
    // The checked path is the one opened.
    return canonical;
}

}  // namespace engine
