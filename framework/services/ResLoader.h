#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/di/TypeName.h"
#include "framework/services/ResCache.h"

namespace Utils {

// Loads templates, sprites and atlases from the resources folder once, then
// answers from ResCache. Main thread only.
class ResLoader {
public:
    template <typename T>
    using Source = std::function<std::shared_ptr<T>(std::string_view)>;

    // Null for an empty path (logged) and for a resource that is not there;
    // a failed load is not remembered, so the next call tries again.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        if (path.empty()) {
            LogEmptyPath();
            return nullptr;
        }
        const std::string type = ShortName(engine::di::TypeName<T>());
        if (auto cached = ResCache::get<T>(type, path)) return cached;
        std::shared_ptr<T> loaded = SourceOf<T>() ? SourceOf<T>()(path) : engine::Resources::Load<T>(path);
        if (loaded) ResCache::set<T>(type, path, loaded);
        return loaded;
    }

    // Every T at path in the resources folder; not cached.
    template <typename T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view path) {
        return engine::Resources::LoadAll<T>(path);
    }

    // Where Load reads T from instead of the resources folder (tests); an
    // empty source puts the folder back.
    template <typename T>
    static void SetSource(Source<T> source) {
        SourceOf<T>() = std::move(source);
    }

    // "engine::Template" -> "Template".
    static std::string ShortName(std::string_view typeName);

private:
    template <typename T>
    static Source<T>& SourceOf() {
        static Source<T> source;
        return source;
    }
    static void LogEmptyPath();
};

}  // namespace Utils
