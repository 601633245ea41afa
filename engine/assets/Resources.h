#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class Material;
class Sprite;
class SpriteSheet;
class Template;
class TextAsset;
class Texture2D;

// Assets under Application::AssetsPath()/Resources, loaded by a path without
// extension, with '/' between folders:
//
//     auto popup = Resources::Load<Template>("GUI/Popups/InfoPopup");   // GUI/Popups/InfoPopup.json
//     auto icon = Resources::Load<Sprite>("Icons/Default");             // Icons/Default.png (or .jpg)
//     auto ages = Resources::LoadAll<Sprite>("Icons/Ages/Header Icons/HeaderItemsAtlas");  // every sprite of a sheet
//
// Kinds and files: Template ".json"; Texture2D and Sprite ".png", ".jpg",
// ".jpeg" (a sprite of a sheet as "Sheet/Path:spriteName"); SpriteSheet a
// picture plus "<path>.sheet.json" (SpriteSheet.h); TextAsset ".txt", ".json",
// ".bytes"; Font ".ttf", ".otf"; Material "<path>.material.json":
//
//     { "shader": "UI/Grayscale", "floats": { "_Amount": 0.5 },
//       "vectors": { "_PosMod": [10, 10, 1, 1] }, "colors": { "_Tint": "#FF000080" },
//       "textures": { "_HightlightTex": "Textures/Circle" } }
//
// Loaded assets are cached per kind and path until UnloadAll. A path that is
// empty, absolute, climbs with "..", or leads outside the folder through a
// link is refused; refused and missing assets give null and one log line per
// path. LoadAll of a folder gives its direct files of that kind, sorted by
// name (the sprites of a sheet count as its file's); of a sheet, its sprites.
class Resources {
public:
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path);
    template <typename T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view path);

    static std::filesystem::path Root();
    // The file a path names with one of the extensions, inside Root; nothing
    // when refused or when no such file exists.
    static std::optional<std::filesystem::path> Find(std::string_view path, const std::vector<std::string>& extensions);
    static void UnloadAll();
    // Starts decoding a picture on a worker thread, so that a Load of it later
    // (Texture2D, Sprite or SpriteSheet) waits less or not at all. For the large
    // pictures a start-up needs: a sheet's pages come with it, a folder gives
    // every picture directly in it; nothing happens for a path that names none.
    // First puts it before what was asked for earlier: a scene that needs it now.
    static void Prefetch(std::string_view path, bool first = false);
    // The same for the templates directly in a folder: read and parsed ahead.
    static void PrefetchTemplates(std::string_view folder);
};

template <>
std::shared_ptr<Template> Resources::Load<Template>(std::string_view path);
template <>
std::shared_ptr<Texture2D> Resources::Load<Texture2D>(std::string_view path);
template <>
std::shared_ptr<Sprite> Resources::Load<Sprite>(std::string_view path);
template <>
std::shared_ptr<SpriteSheet> Resources::Load<SpriteSheet>(std::string_view path);
template <>
std::shared_ptr<TextAsset> Resources::Load<TextAsset>(std::string_view path);
template <>
std::shared_ptr<Font> Resources::Load<Font>(std::string_view path);
template <>
std::shared_ptr<Material> Resources::Load<Material>(std::string_view path);

template <>
std::vector<std::shared_ptr<Sprite>> Resources::LoadAll<Sprite>(std::string_view path);
template <>
std::vector<std::shared_ptr<Texture2D>> Resources::LoadAll<Texture2D>(std::string_view path);
template <>
std::vector<std::shared_ptr<Template>> Resources::LoadAll<Template>(std::string_view path);
template <>
std::vector<std::shared_ptr<TextAsset>> Resources::LoadAll<TextAsset>(std::string_view path);

// A sprite with no pixels, drawn as the missing-sprite placeholder under this name.
std::shared_ptr<Sprite> MakePlaceholderSprite(std::string name);

}  // namespace engine
