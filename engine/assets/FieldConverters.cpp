/*
 * Converts between reflected field values and shared assets. The ReadAsset overloads all go
 * through Read, which settles null, wrong type and empty text before it asks Resources for the
 * asset; they differ only in what stands in when nothing loads. The AssetPath overloads go the
 * other way: a null pointer becomes a null value, anything else the path or name it carries.
 */
#include "engine/assets/FieldConverters.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/ui/Font.h"
#include "engine/ui/Material.h"
#include "engine/ui/Sprite.h"

namespace engine::detail {
namespace {

// A null value empties the field; a text is a resource path.
template <typename T, typename Missing>
bool Read(const reflect::Value& in, std::shared_ptr<T>& out, std::string& error, Missing onMissing) {
    if (std::holds_alternative<std::monostate>(in)) {
        out.reset();
        return true;
    }
    const auto* path = std::get_if<std::string>(&in);
    // Any other kind of value is the one failure here; out then keeps what it held.
    if (!path) {
        error = "an asset is written as its resource path";
        return false;
    }
    if (path->empty()) {
        out.reset();
        return true;
    }
    out = Resources::Load<T>(*path);
    if (!out) out = onMissing(*path);
    return true;
}

template <typename T>
std::shared_ptr<T> None(const std::string&) {
    return nullptr;
}

}  // namespace

// The placeholder keeps the path as its name and has no texture, so AssetPath writes the same path
// back.
bool ReadAsset(const reflect::Value& in, std::shared_ptr<Sprite>& out, std::string& error) {
    // A sprite that is not there still shows where it should be.
    return Read(in, out, error, [](const std::string& path) { return MakePlaceholderSprite(path); });
}
bool ReadAsset(const reflect::Value& in, std::shared_ptr<Texture2D>& out, std::string& error) {
    return Read(in, out, error, None<Texture2D>);
}
bool ReadAsset(const reflect::Value& in, std::shared_ptr<Font>& out, std::string& error) {
    return Read(in, out, error, None<Font>);
}
bool ReadAsset(const reflect::Value& in, std::shared_ptr<Template>& out, std::string& error) {
    return Read(in, out, error, None<Template>);
}
bool ReadAsset(const reflect::Value& in, std::shared_ptr<TextAsset>& out, std::string& error) {
    return Read(in, out, error, None<TextAsset>);
}

bool ReadAsset(const reflect::Value& in, std::shared_ptr<Material>& out, std::string& error) {
    return Read(in, out, error, None<Material>);
}

reflect::Value AssetPath(const std::shared_ptr<Material>& asset) {
    if (!asset) return std::monostate{};
    return asset->Name;
}

reflect::Value AssetPath(const std::shared_ptr<Sprite>& asset) {
    if (!asset) return std::monostate{};
    // The texture's path comes first because a whole-picture sprite is named by its last segment
    // alone: "GUI/Coin" gives "Coin".
    if (asset->Texture && !asset->Texture->Path.empty()) return asset->Texture->Path;
    return asset->Name;
}
reflect::Value AssetPath(const std::shared_ptr<Texture2D>& asset) {
    if (!asset) return std::monostate{};
    return asset->Path;
}
reflect::Value AssetPath(const std::shared_ptr<Font>& asset) {
    if (!asset) return std::monostate{};
    return asset->Name();
}
reflect::Value AssetPath(const std::shared_ptr<Template>& asset) {
    if (!asset) return std::monostate{};
    return asset->Path();
}
reflect::Value AssetPath(const std::shared_ptr<TextAsset>& asset) {
    if (!asset) return std::monostate{};
    return asset->Path;
}

}  // namespace engine::detail
