/*
 * Keeps one process-wide map of type name to path to entry, built on first use. Lookups go through
 * Find and add nothing, while getCacheForType creates the map for a new type name.
 */
#include "framework/services/ResCache.h"

namespace Utils {

namespace {

std::unordered_map<std::string, ResCache::TypeCache>& Cache() {
    static std::unordered_map<std::string, ResCache::TypeCache> cache;
    return cache;
}

}  // namespace

ResCache::TypeCache& ResCache::getCacheForType(std::string_view type) { return Cache()[std::string(type)]; }

// The pointer leads into the map and is valid until the entry is erased.
const ResCache::Entry* ResCache::Find(std::string_view type, std::string_view path) {
    auto& cache = Cache();
    auto byType = cache.find(std::string(type));
    if (byType == cache.end()) return nullptr;
    auto found = byType->second.find(std::string(path));
    return found == byType->second.end() ? nullptr : &found->second;
}

std::size_t ResCache::TypeCount() { return Cache().size(); }

void ResCache::ResetForTests() { Cache().clear(); }

}  // namespace Utils
