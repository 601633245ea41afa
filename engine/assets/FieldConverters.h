#pragma once

// How template fields that are not plain data are written in JSON. Include
// this in the .cpp that describes a class with such fields.
//
// - engine::Handle<T> (T a GameObject or a component): the path of a node
//   relative to the template's root, resolved once the tree is built
//   (Template.h). Outside a template these fields cannot be read from JSON.
// - std::shared_ptr<Sprite>, <Texture2D>, <Font>, <Template>, <TextAsset>, <Material>:
//   a resource path (Resources.h). A sprite that is not there becomes the
//   missing-sprite placeholder; the others read as null.

#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class Font;
class Material;
class Sprite;
class Template;
class TextAsset;
class Texture2D;

namespace detail {
// Sets the handle at slot to what node holds (null node: empty handle);
// false when node lacks what the handle wants.
using ReferenceResolver = bool (*)(void* slot, GameObject* node);

// The template builder listens while it reads a field; null otherwise.
class ReferenceSink {
public:
    virtual ~ReferenceSink() = default;
    virtual void Defer(std::string path, ReferenceResolver resolver) = 0;
};
ReferenceSink* CurrentReferenceSink();
void SetCurrentReferenceSink(ReferenceSink* sink);

bool ReadAsset(const reflect::Value& in, std::shared_ptr<Sprite>& out, std::string& error);
bool ReadAsset(const reflect::Value& in, std::shared_ptr<Texture2D>& out, std::string& error);
bool ReadAsset(const reflect::Value& in, std::shared_ptr<Font>& out, std::string& error);
bool ReadAsset(const reflect::Value& in, std::shared_ptr<Template>& out, std::string& error);
bool ReadAsset(const reflect::Value& in, std::shared_ptr<TextAsset>& out, std::string& error);
bool ReadAsset(const reflect::Value& in, std::shared_ptr<Material>& out, std::string& error);
reflect::Value AssetPath(const std::shared_ptr<Sprite>& asset);
reflect::Value AssetPath(const std::shared_ptr<Texture2D>& asset);
reflect::Value AssetPath(const std::shared_ptr<Font>& asset);
reflect::Value AssetPath(const std::shared_ptr<Template>& asset);
reflect::Value AssetPath(const std::shared_ptr<TextAsset>& asset);
reflect::Value AssetPath(const std::shared_ptr<Material>& asset);

template <typename T>
concept LoadableAsset = std::is_same_v<T, Sprite> || std::is_same_v<T, Texture2D> || std::is_same_v<T, Font> ||
                        std::is_same_v<T, Template> || std::is_same_v<T, TextAsset> || std::is_same_v<T, Material>;
}  // namespace detail

}  // namespace engine

namespace engine::reflect {

template <typename T>
struct ValueConverter<::engine::Handle<T>> {
    static Value ToValue(const ::engine::Handle<T>&) { return std::monostate{}; }
    static bool FromValue(const Value& in, ::engine::Handle<T>& out, std::string& error) {
        if (std::holds_alternative<std::monostate>(in)) {
            out.Reset();
            return true;
        }
        const auto* path = std::get_if<std::string>(&in);
        if (!path) {
            error = "an object reference is written as a node path";
            return false;
        }
        auto* sink = ::engine::detail::CurrentReferenceSink();
        if (!sink) {
            error = "object references are read only by templates";
            return false;
        }
        sink->Defer(*path, &Resolve);
        return true;
    }
    static bool IsDefault(const ::engine::Handle<T>& handle) { return !handle; }

    static bool Resolve(void* slot, ::engine::GameObject* node) {
        auto& handle = *static_cast<::engine::Handle<T>*>(slot);
        if constexpr (std::is_same_v<T, ::engine::GameObject>) {
            handle = ::engine::Handle<T>(node);
        } else {
            handle = node ? ::engine::Handle<T>(node->template GetComponent<T>()) : ::engine::Handle<T>();
        }
        return static_cast<bool>(handle);
    }
};

template <typename T>
    requires ::engine::detail::LoadableAsset<T>
struct ValueConverter<std::shared_ptr<T>> {
    static Value ToValue(const std::shared_ptr<T>& asset) { return ::engine::detail::AssetPath(asset); }
    static bool FromValue(const Value& in, std::shared_ptr<T>& out, std::string& error) {
        return ::engine::detail::ReadAsset(in, out, error);
    }
    static bool IsDefault(const std::shared_ptr<T>& asset) { return !asset; }
};

}  // namespace engine::reflect
