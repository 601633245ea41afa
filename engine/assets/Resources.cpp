/*
 * Finds, loads and caches assets below the resources root, and can read pictures and templates
 * ahead on worker threads. Every Load goes through Cached, which builds an asset once for each
 * root, type and normalized path. The prefetch functions leave futures in maps keyed by file; a
 * later Load takes the future out and waits for it, or does the work itself when there is none.
 * Those two maps have locks, but the cache has none, so loading, prefetching and unloading belong
 * on one thread, and work given to the pool must stay away from the cache.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>
#include <typeindex>

#include "engine/assets/ResourcePath.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Threads.h"
#include "engine/render/LogOnce.h"
#include "engine/render/TexturePixels.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Font.h"
#include "engine/ui/Material.h"
#include "engine/ui/Sprite.h"

namespace engine {
namespace {

// Order is preference in these lists, since Find returns the first extension that exists: with
// both Coin.png and Coin.jpg present, "Coin" is the .png.
const std::vector<std::string> pictureExtensions = {".png", ".jpg", ".jpeg"};
const std::vector<std::string> textExtensions = {".txt", ".json", ".bytes"};
const std::vector<std::string> fontExtensions = {".ttf", ".otf"};
const std::vector<std::string> templateExtensions = {".json"};
// Both suffixes also end in ".json", so folder listings must test for them before the plain
// extension, or "Icons.sheet.json" would pass for a template called "Icons.sheet".
constexpr std::string_view sheetSuffix = ".sheet.json";
constexpr std::string_view materialSuffix = ".material.json";

// Holds a strong reference to each asset, so one stays alive until UnloadAll even when nobody else
// uses it. shared_ptr<void> still destroys the object as its real type.
std::map<std::string, std::shared_ptr<void>>& Cache() {
    static std::map<std::string, std::shared_ptr<void>> cache;
    return cache;
}

// The type is part of the key because one path can be a texture, a sprite and a sheet at once. The
// root is part of it so that assets of another root are not returned after the root changes.
std::string CacheKey(std::type_index kind, std::string_view path) {
    return Resources::Root().string() + '|' + kind.name() + '|' + std::string(path);
}

// Returns the cached asset or calls make with the normalized path. A null result is not stored, so
// a path that failed is looked up again on the next call.
template <typename T, typename Make>
std::shared_ptr<T> Cached(std::string_view path, Make make) {
    const std::string normalized = NormalizeResourcePath(path);
    const std::string key = CacheKey(typeid(T), normalized);
    auto& cache = Cache();
    // The cast is sound because the key holds the name of T, and entries are added only under
    // their own type.
    if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
    // make may load other assets and add them to the same cache, as a sprite does with its
    // texture; nothing found before this call is relied on after it.
    std::shared_ptr<T> made = make(normalized);
    if (made) cache.emplace(key, made);
    return made;
}

// What a worker hands back: the pixels, or null with the reason in Error. The error travels in the
// result so that the loading thread does the logging.
struct Decoded {
    std::shared_ptr<TexturePixels> Pixels;
    std::string Error;
};

// Pictures being decoded ahead, by file.
struct Prefetches {
    // Guards the map only. Decoding and waiting happen outside it.
    std::mutex Lock;
    std::map<std::string, std::shared_future<Decoded>> Files;
};

Prefetches& Prefetched() {
    static Prefetches prefetches;
    return prefetches;
}

// A few threads that read assets ahead, first asked first done: a thread for each picture
// would crowd the main thread off the processor when a scene asks for many at once.
WorkerPool& AssetWorkers() {
    // Gives 2 to 8 threads, one fewer than the processor count within limits: 4 processors give 3
    // workers, 32 give 8. An unknown count is reported as 0 and gives 2.
    static WorkerPool workers(std::clamp<size_t>(std::thread::hardware_concurrency(), 3, 9) - 1);
    return workers;
}

// Queues work and returns a future for its result. A packaged_task can only be moved, so it is
// held by a shared_ptr, which makes the queued closure copyable and keeps the task alive until it
// has run. An exception in work is kept in the future and thrown again by get.
template <typename Result, typename Work>
std::shared_future<Result> AheadOnWorkers(Work work, bool first = false) {
    WorkerPool& workers = AssetWorkers();
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    auto result = task->get_future().share();
    if (first)
        workers.RunFirst([task] { (*task)(); });
    else
        workers.Run([task] { (*task)(); });
    return result;
}

// The template counterpart of Decoded: a null Made comes with the parser's message in Error.
struct Parsed {
    std::shared_ptr<Template> Made;
    std::string Error;
};

// Templates being read ahead, by file.
struct TemplatePrefetches {
    std::mutex Lock;
    std::map<std::string, std::shared_future<Parsed>> Files;
};

TemplatePrefetches& TemplatesAhead() {
    static TemplatePrefetches prefetches;
    return prefetches;
}

// Uses the picture read ahead when there is one and otherwise decodes on the calling thread. The
// key is the file's full path as a string, so callers must spell it as Ahead did.
std::shared_ptr<TexturePixels> DecodePicture(const std::filesystem::path& file, std::string& error) {
    std::shared_future<Decoded> ahead;
    {
        Prefetches& prefetches = Prefetched();
        std::lock_guard guard(prefetches.Lock);
        if (auto it = prefetches.Files.find(file.string()); it != prefetches.Files.end()) {
            // A prefetched result is used once. Taking it out lets the pixels go when the texture
            // does, and a load after UnloadAll reads the file afresh.
            ahead = std::move(it->second);
            prefetches.Files.erase(it);
        }
    }
    if (!ahead.valid()) return TexturePixels::Load(file, &error);
    // Blocks until the worker is done, after the lock is released. The local future keeps the
    // result alive while this reference is in use.
    const Decoded& decoded = ahead.get();
    error = decoded.Error;
    return decoded.Pixels;
}

void Missing(const char* kind, std::string_view path, const std::string& why = {}) {
    std::string message = std::string("Resources: no ") + kind + " at '" + std::string(path) + "'";
    if (!why.empty()) message += " (" + why + ")";
    // The reason is not part of the key, so a path warns once for each kind and root even if it
    // later fails for another reason.
    LogWarningOnce(std::string("resources:") + kind + ':' + Resources::Root().string() + ':' + std::string(path), message);
}

// Binary mode keeps every byte as it is, with no line-ending translation. Nothing means the file
// would not open; an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileName(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<Sprite> WholeSprite(const std::shared_ptr<Texture2D>& texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = texture->Name;
    sprite->Texture = texture;
    sprite->TextureRect = Rect(0, 0, static_cast<float>(texture->Width), static_cast<float>(texture->Height));
    return sprite;
}

// Has three outcomes that callers must tell apart: nothing when there is no sheet file, a null
// JSON value when the file is unusable, and otherwise an object whose "sprites" is an array.
std::optional<nlohmann::json> ReadSheetJson(const std::string& path) {
    auto sheetFile = Resources::Find(path + std::string(sheetSuffix), {""});
    if (!sheetFile) return std::nullopt;
    // The last argument turns parse exceptions off, so bad text yields a discarded value. A file
    // that cannot be read becomes empty text and ends the same way.
    auto json = nlohmann::json::parse(ReadFile(*sheetFile).value_or(""), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("sprites") || !json["sprites"].is_array())
        return nlohmann::json();
    return json;
}

// The pictures of a sheet, page 0 first; nothing (and why set) when "pages" is malformed.
std::optional<std::vector<std::string>> SheetPages(const std::string& path, const nlohmann::json& json, std::string* why) {
    // Page 0 is the sheet's own picture and is not listed in "pages". For path "UI/Icons" and
    // pages ["Icons2"] the result is "UI/Icons", "UI/Icons2".
    std::vector<std::string> pages{path};
    auto it = json.find("pages");
    if (it == json.end()) return pages;
    auto slash = path.rfind('/');
    // Keeps the trailing slash, and is empty for a sheet at the root, so the page name can simply
    // be appended.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    bool ok = it->is_array();
    for (const auto& page : ok ? *it : nlohmann::json::array()) {
        // Plain file names beside the sheet: a page never reaches into another folder.
        if (!page.is_string() || page.get<std::string>().empty() || page.get<std::string>().find_first_of("/\\:") != std::string::npos) {
            ok = false;
            break;
        }
        pages.push_back(folder + page.get<std::string>());
    }
    if (!ok) {
        if (why) *why = "its .sheet.json has bad \"pages\"";
        return std::nullopt;
    }
    return pages;
}

// Needs every page: one missing picture fails the whole sheet. When there is no sheet file, why
// stays empty, which tells the caller to look for another reason.
std::shared_ptr<SpriteSheet> LoadSheet(const std::string& path, std::string* why) {
    auto json = ReadSheetJson(path);
    if (!json) return nullptr;
    if (json->is_null()) {
        if (why) *why = "its .sheet.json is not a sheet";
        return nullptr;
    }
    auto pagePaths = SheetPages(path, *json, why);
    if (!pagePaths) return nullptr;
    // Every page decodes at once; the loads below take them as they finish.
    for (size_t i = 1; i < pagePaths->size(); ++i) Resources::Prefetch((*pagePaths)[i]);
    std::vector<std::shared_ptr<Texture2D>> pages;
    for (const auto& pagePath : *pagePaths) {
        auto texture = Resources::Load<Texture2D>(pagePath);
        if (!texture) {
            // No page loaded yet means that page 0 failed, which is the sheet's own picture.
            if (why) *why = pages.empty() ? "its picture is missing" : "its page '" + FileName(pagePath) + "' is missing";
            return nullptr;
        }
        pages.push_back(std::move(texture));
    }
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->Name = FileName(path);
    sheet->Path = path;
    sheet->Texture = pages.front();
    sheet->Pages = pages;
    // Missing or non-numeric fields fall back quietly, so a sprite without "width" gets a width of
    // 0 and one without "pixelsPerUnit" gets 100.
    auto number = [](const nlohmann::json& entry, const char* key, float fallback) {
        auto it = entry.find(key);
        return it != entry.end() && it->is_number() ? it->get<float>() : fallback;
    };
    for (const auto& entry : (*json)["sprites"]) {
        // An entry without a text name is skipped without a log; the rest of the sheet still
        // loads.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
        auto sprite = std::make_shared<Sprite>();
        sprite->Name = entry["name"].get<std::string>();
        size_t page = 0;
        if (auto p = entry.find("page"); p != entry.end()) {
            // Only whole numbers written without sign or fraction count as unsigned, so -1 and 1.0
            // are refused. With two pages, 0 and 1 pass and 2 leaves the sprite out.
            if (!p->is_number_unsigned() || p->get<size_t>() >= pages.size()) {
                LogWarningOnce("sheet-page:" + Resources::Root().string() + ':' + path + ':' + sprite->Name,
                               "Resources: sprite '" + sprite->Name + "' of sheet '" + path + "' is on no page of it; left out");
                continue;
            }
            page = p->get<size_t>();
        }
        sprite->Texture = pages[page];
        sprite->TextureRect = Rect(number(entry, "x", 0), number(entry, "y", 0), number(entry, "width", 0),
                                   number(entry, "height", 0));
        sprite->PixelsPerUnit = number(entry, "pixelsPerUnit", 100);
        if (auto b = entry.find("border"); b != entry.end() && b->is_array() && b->size() == 4) {
            // The border is taken whole or not at all; otherwise the sprite keeps its default.
            bool numbers = std::all_of(b->begin(), b->end(), [](const nlohmann::json& v) { return v.is_number(); });
            if (numbers)
                sprite->Border = Vector4((*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>());
        }
        sheet->Sprites.push_back(std::move(sprite));
    }
    return sheet;
}

// Files directly in a resources folder whose name ends with one of the extensions, sorted by name.
std::vector<std::string> FolderEntries(std::string_view folder, const std::vector<std::string>& extensions) {
    std::vector<std::string> paths;
    std::string normalized = NormalizeResourcePath(folder);
    std::optional<std::filesystem::path> dir;
    // An empty path means the root folder here, but ResolveInsideRoot refuses empty paths, so the
    // root is used directly.
    if (normalized.empty()) {
        dir = Resources::Root();
    } else {
        dir = ResolveInsideRoot(Resources::Root(), normalized);
    }
    std::error_code ec;
    if (!dir || !std::filesystem::is_directory(*dir, ec)) return paths;
    for (const auto& entry : std::filesystem::directory_iterator(*dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        // Companion files of other kinds, not templates or texts of their own.
        if (name.ends_with(sheetSuffix) || name.ends_with(materialSuffix)) continue;
        for (const auto& ext : extensions) {
            if (name.size() > ext.size() && name.ends_with(ext)) {
                // Entries are returned as resource paths that Load accepts, without extension:
                // "Coin.png" in "GUI" becomes "GUI/Coin". The size test above passes over a file
                // named just ".png".
                std::string stem = name.substr(0, name.size() - ext.size());
                paths.push_back(normalized.empty() ? stem : normalized + "/" + stem);
                break;
            }
        }
    }
    std::sort(paths.begin(), paths.end());
    // Coin.png and Coin.jpg give the same path and must be loaded once. unique drops only
    // neighbours, so the sort has to come first.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

// Assets that fail to load are left out, so the result can be shorter than paths.
template <typename T>
std::vector<std::shared_ptr<T>> LoadEach(const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<T>> all;
    for (const auto& p : paths)
        if (auto asset = Resources::Load<T>(p)) all.push_back(std::move(asset));
    return all;
}

}  // namespace

// Worked out on each call, so a change of the assets path takes effect at once.
std::filesystem::path Resources::Root() { return Application::AssetsPath() / "Resources"; }

// Tries the extensions in order and returns the first regular file, or nothing, without logging.
// Callers that already hold a full file name pass a single empty extension.
std::optional<std::filesystem::path> Resources::Find(std::string_view path, const std::vector<std::string>& extensions) {
    const std::string normalized = NormalizeResourcePath(path);
    std::error_code ec;
    const std::filesystem::path root = Root();
    for (const auto& ext : extensions) {
        // Most lookups ask after files that are not there (a sprite's sheet, another extension):
        // one system call says so, where resolving the path takes one for each folder in it.
        if (!normalized.empty() && !std::filesystem::exists(root / (normalized + ext), ec)) continue;
        // The existence test above only rules files out. Whether the path may be used is decided
        // here, after links are followed, and the resolved path is the one returned.
        auto file = ResolveInsideRoot(root, normalized + ext);
        if (file && std::filesystem::is_regular_file(*file, ec)) return file;
    }
    return std::nullopt;
}

// Drops the cache's references and all reads ahead. Assets still held elsewhere live on, but the
// next Load of the same path makes a new object.
void Resources::UnloadAll() {
    Cache().clear();
    // These futures come from packaged tasks, whose destructors do not wait, unlike those of
    // std::async. The maps are swapped out under their locks and waited for afterwards, so no lock
    // is held while a worker finishes.
    std::map<std::string, std::shared_future<Decoded>> pending;
    {
        std::lock_guard guard(Prefetched().Lock);
        pending.swap(Prefetched().Files);
    }
    std::map<std::string, std::shared_future<Parsed>> templates;
    {
        std::lock_guard guard(TemplatesAhead().Lock);
        templates.swap(TemplatesAhead().Files);
    }
    // Their decoding ends before they go.
    for (auto& [file, decoded] : pending) decoded.wait();
    for (auto& [file, parsed] : templates) parsed.wait();
}

namespace {

void Ahead(const std::filesystem::path& file, bool first) {
    Prefetches& prefetches = Prefetched();
    std::lock_guard guard(prefetches.Lock);
    // Check and insert happen under one lock, so a file is queued once. Asking again with first
    // set does not move a picture that is already queued.
    if (!prefetches.Files.count(file.string()))
        prefetches.Files.emplace(file.string(), AheadOnWorkers<Decoded>(
                                                    [file] {
                                                        Decoded decoded;
                                                        decoded.Pixels = TexturePixels::Load(file, &decoded.Error);
                                                        return decoded;
                                                    },
                                                    first));
}

// Every picture directly in a folder, from one listing: a lookup of each would cost the main
// thread about as much as decoding the small ones.
void PrefetchFolder(const std::string& folder, bool first) {
    // The folder comes back canonical and links are skipped below, so the entry paths match what
    // Find returns, and a later Load finds its future by the same string.
    auto dir = ResolveInsideRoot(Resources::Root(), folder);
    std::error_code ec;
    if (!dir || !std::filesystem::is_directory(*dir, ec)) return;
    std::vector<std::filesystem::path> pictures;
    std::vector<std::string> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(*dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(sheetSuffix)) {
            // Cuts the suffix to get the sheet's resource path: "Icons.sheet.json" in "UI" gives
            // "UI/Icons".
            sheets.push_back(folder + "/" + name.substr(0, name.size() - sheetSuffix.size()));
            continue;
        }
        // A link may lead out of the folder: left to Load, which checks where it leads.
        if (entry.is_symlink(ec) || !entry.is_regular_file(ec)) continue;
        for (const auto& ext : pictureExtensions)
            if (name.size() > ext.size() && name.ends_with(ext)) pictures.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the decoding order the same on every run.
    std::sort(pictures.begin(), pictures.end());
    for (const auto& picture : pictures) {
        const std::string stem = picture.stem().string();
        // The key must be built as Cached builds it, from the path without extension. A texture
        // already in the cache would never collect its future.
        if (!Cache().count(CacheKey(typeid(Texture2D), folder + "/" + stem))) Ahead(picture, first);
    }
    // Sheets come after the pictures, whose files are by then queued, so Ahead passes over those
    // already there.
    for (const auto& sheet : sheets) Resources::Prefetch(sheet, first);
}

}  // namespace

// Takes a picture, a sheet or a folder and returns without waiting for the decoding. A picture
// wins over a folder of the same name, and a path that is neither is ignored without a log.
void Resources::Prefetch(std::string_view path, bool first) {
    const std::string normalized = NormalizeResourcePath(path);
    // A cached texture ends the call here, before any sheet beside it is read.
    if (Cache().count(CacheKey(typeid(Texture2D), normalized))) return;
    auto file = Find(normalized, pictureExtensions);
    if (!file) {
        if (!normalized.empty()) PrefetchFolder(normalized, first);
        return;
    }
    Ahead(*file, first);
    // A sheet's other pages are wanted as soon as its first.
    if (auto json = ReadSheetJson(normalized); json && !json->is_null()) {
        if (auto pages = SheetPages(normalized, *json, nullptr))
            for (size_t i = 1; i < pages->size(); ++i) Prefetch((*pages)[i], first);
    }
}

// Queues the parsing of each template directly in the folder that is neither cached nor already
// queued. Subfolders are not entered, and an empty path is refused by ResolveInsideRoot, so
// nothing is read ahead for the root itself.
void Resources::PrefetchTemplates(std::string_view folder) {
    const std::string normalized = NormalizeResourcePath(folder);
    auto dir = ResolveInsideRoot(Root(), normalized);
    std::error_code ec;
    if (!dir || !std::filesystem::is_directory(*dir, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(*dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(sheetSuffix) || name.ends_with(materialSuffix) || !name.ends_with(".json")) continue;
        if (entry.is_symlink(ec) || !entry.is_regular_file(ec)) continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    TemplatePrefetches& prefetches = TemplatesAhead();
    for (const auto& file : files) {
        // Must equal the normalized path that Load will use, since it serves both as the cache key
        // and as the path given to the parser.
        const std::string path = normalized + "/" + file.stem().string();
        if (Cache().count(CacheKey(typeid(Template), path))) continue;
        std::lock_guard guard(prefetches.Lock);
        if (prefetches.Files.count(file.string())) continue;
        prefetches.Files.emplace(file.string(), AheadOnWorkers<Parsed>([file, path] {
            Parsed parsed;
            // Runs on a worker, so the parser must not load assets from here. The message is kept
            // in Parsed, and Load logs it when the template is asked for.
            parsed.Made = Template::Parse(ReadFile(file).value_or(""), path, &parsed.Error);
            return parsed;
        }));
    }
}

namespace {
// Why a path is refused, or empty when it may be looked up.
std::string Refusal(std::string_view path) {
    std::string error;
    // Find does not say why it found nothing, so the path is resolved once more to learn whether
    // it was refused. An empty answer means that the file is simply absent.
    if (!ResolveInsideRoot(Resources::Root(), NormalizeResourcePath(path), &error)) return "refused: " + error;
    return {};
}
}  // namespace

// Takes the parse done ahead if there is one, waiting for it if needed, and otherwise parses now.
// Log messages about a missing file quote the path as the caller wrote it; everything else uses
// the normalized p.
template <>
std::shared_ptr<Template> Resources::Load<Template>(std::string_view path) {
    return Cached<Template>(path, [&](const std::string& p) -> std::shared_ptr<Template> {
        auto file = Find(p, templateExtensions);
        if (!file) {
            Missing("template", path, Refusal(path));
            return nullptr;
        }
        std::shared_future<Parsed> ahead;
        {
            TemplatePrefetches& prefetches = TemplatesAhead();
            std::lock_guard guard(prefetches.Lock);
            if (auto it = prefetches.Files.find(file->string()); it != prefetches.Files.end()) {
                ahead = std::move(it->second);
                prefetches.Files.erase(it);
            }
        }
        std::string error;
        std::shared_ptr<Template> made;
        if (ahead.valid()) {
            // A shared_future may be read more than once, unlike a plain future, so both fields
            // can be fetched this way.
            made = ahead.get().Made;
            error = ahead.get().Error;
        } else {
            made = Template::Parse(ReadFile(*file).value_or(""), p, &error);
        }
        // A malformed template is not cached and is parsed again on the next Load, but the error
        // is logged once for each file.
        if (!made) LogErrorOnce("template-bad:" + file->string(), "Resources: template '" + p + "' is malformed: " + error);
        return made;
    });
}

template <>
std::shared_ptr<Texture2D> Resources::Load<Texture2D>(std::string_view path) {
    return Cached<Texture2D>(path, [&](const std::string& p) -> std::shared_ptr<Texture2D> {
        auto file = Find(p, pictureExtensions);
        if (!file) {
            Missing("picture", path, Refusal(path));
            return nullptr;
        }
        std::string error;
        auto pixels = DecodePicture(*file, error);
        if (!pixels) {
            LogErrorOnce("picture-bad:" + file->string(), "Resources: cannot read picture '" + p + "': " + error);
            return nullptr;
        }
        // The texture carries its last path segment as name and the whole resource path beside it;
        // saved fields and the page check in LoadAll depend on that path.
        return MakeTexture(std::move(pixels), FileName(p), p);
    });
}

template <>
std::shared_ptr<SpriteSheet> Resources::Load<SpriteSheet>(std::string_view path) {
    return Cached<SpriteSheet>(path, [&](const std::string& p) -> std::shared_ptr<SpriteSheet> {
        std::string why;
        auto sheet = LoadSheet(p, &why);
        // LoadSheet leaves why empty when no sheet file was found; only then is the path itself
        // examined for a refusal.
        if (!sheet) Missing("sprite sheet", path, why.empty() ? Refusal(path) : why);
        return sheet;
    });
}

// Tries three readings in order: a named sprite of a sheet, the first sprite of a sheet, then the
// whole picture. Sheet sprites are shared with the sheet and not copied, so a change to one is
// seen through both.
template <>
std::shared_ptr<Sprite> Resources::Load<Sprite>(std::string_view path) {
    return Cached<Sprite>(path, [&](const std::string& p) -> std::shared_ptr<Sprite> {
        // "Sheet/Path:name" picks one sprite of a sheet.
        if (auto colon = p.rfind(':'); colon != std::string::npos) {
            // Splits at the last colon: "UI/Icons:coin" gives sheet "UI/Icons" and sprite "coin".
            // The colon counts as a separator only when that sheet file exists; otherwise the
            // whole text is tried as a path below.
            std::string sheetPath = p.substr(0, colon);
            std::string name = p.substr(colon + 1);
            if (Find(sheetPath + std::string(sheetSuffix), {""})) {
                auto sheet = Load<SpriteSheet>(sheetPath);
                auto sprite = sheet ? sheet->FindExact(name) : nullptr;
                if (!sprite) Missing("sprite", path, "not in its sheet");
                return sprite;
            }
        }
        // A sheet that fails to load or has no sprites does not end the search: the picture is
        // then shown whole.
        if (Find(p + std::string(sheetSuffix), {""})) {
            auto sheet = Load<SpriteSheet>(p);
            if (sheet && !sheet->Sprites.empty()) return sheet->Sprites.front();
        }
        // Checked before the texture load so that a missing file is reported once, as a sprite,
        // and not as a picture too.
        if (!Find(p, pictureExtensions)) {
            Missing("sprite", path, Refusal(path));
            return nullptr;
        }
        auto texture = Load<Texture2D>(p);
        return texture ? WholeSprite(texture) : nullptr;
    });
}

template <>
std::shared_ptr<TextAsset> Resources::Load<TextAsset>(std::string_view path) {
    return Cached<TextAsset>(path, [&](const std::string& p) -> std::shared_ptr<TextAsset> {
        auto file = Find(p, textExtensions);
        // A file that exists but cannot be opened is reported like one that is missing.
        auto text = file ? ReadFile(*file) : std::nullopt;
        if (!text) {
            Missing("text asset", path, Refusal(path));
            return nullptr;
        }
        auto asset = std::make_shared<TextAsset>();
        asset->Name = FileName(p);
        asset->Path = p;
        asset->Text = std::move(*text);
        return asset;
    });
}

template <>
std::shared_ptr<Font> Resources::Load<Font>(std::string_view path) {
    return Cached<Font>(path, [&](const std::string& p) -> std::shared_ptr<Font> {
        auto file = Find(p, fontExtensions);
        if (!file) {
            Missing("font", path, Refusal(path));
            return nullptr;
        }
        // A null font is not cached, so the file is tried again on the next Load.
        return Font::FromFile(*file);
    });
}

// Only a missing file or text that is not a JSON object fails the load. A bad value inside is
// skipped with a warning, and the material keeps the rest.
template <>
std::shared_ptr<Material> Resources::Load<Material>(std::string_view path) {
    return Cached<Material>(path, [&](const std::string& p) -> std::shared_ptr<Material> {
        auto file = Find(p, {std::string(materialSuffix)});
        if (!file) {
            Missing("material", path, Refusal(path));
            return nullptr;
        }
        auto json = nlohmann::json::parse(ReadFile(*file).value_or(""), nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            LogErrorOnce("material-bad:" + file->string(), "Resources: material '" + p + "' is not a JSON object");
            return nullptr;
        }
        auto material = std::make_shared<Material>(FileName(p));
        // Returns a pointer into json, which outlives its uses here. A section that is absent or
        // not an object gives null and is passed over without a warning.
        auto section = [&](const char* key) -> const nlohmann::json* {
            auto it = json.find(key);
            return it != json.end() && it->is_object() ? &*it : nullptr;
        };
        auto bad = [&](const std::string& what) {
            // The value's name is part of the key, so each bad value in a file gets its own
            // warning, once.
            LogWarningOnce("material-value:" + file->string() + what, "Resources: material '" + p + "': " + what + " ignored");
        };
        if (auto it = json.find("shader"); it != json.end() && it->is_string()) material->Shader = it->get<std::string>();
        if (auto* floats = section("floats")) {
            for (const auto& [name, value] : floats->items()) {
                if (value.is_number())
                    material->SetFloat(name, value.get<float>());
                else
                    bad("floats." + name);
            }
        }
        if (auto* vectors = section("vectors")) {
            for (const auto& [name, value] : vectors->items()) {
                bool ok = value.is_array() && value.size() == 4 &&
                          std::all_of(value.begin(), value.end(), [](const nlohmann::json& v) { return v.is_number(); });
                if (ok)
                    material->SetVector(name, Vector4(value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                                      value[3].get<float>()));
                else
                    bad("vectors." + name);
            }
        }
        if (auto* colors = section("colors")) {
            for (const auto& [name, value] : colors->items()) {
                auto color = value.is_string() ? ParseTextColor(value.get<std::string>()) : std::nullopt;
                if (color)
                    material->SetColor(name, Color(color->R, color->G, color->B, color->A));
                else
                    bad("colors." + name);
            }
        }
        if (auto* textures = section("textures")) {
            // Texture values are resource paths from the root, not relative to the material's
            // folder, and go through the cache, so materials share their textures.
            for (const auto& [name, value] : textures->items()) {
                // A missing texture is logged by its own load; the parameter stays unset.
                if (auto texture = value.is_string() ? Load<Texture2D>(value.get<std::string>()) : nullptr)
                    material->SetTexture(name, texture);
                else if (!value.is_string())
                    bad("textures." + name);
            }
        }
        return material;
    });
}

// Accepts a picture or a folder. A sheet contributes all its sprites in file order, any other
// picture one sprite, and what fails to load is left out.
template <>
std::vector<std::shared_ptr<Sprite>> Resources::LoadAll<Sprite>(std::string_view path) {
    const std::string p = NormalizeResourcePath(path);
    std::vector<std::shared_ptr<Sprite>> all;
    auto addFile = [&](const std::string& file) {
        if (Find(file + std::string(sheetSuffix), {""})) {
            if (auto sheet = Load<SpriteSheet>(file)) all.insert(all.end(), sheet->Sprites.begin(), sheet->Sprites.end());
        } else if (auto sprite = Load<Sprite>(file)) {
            all.push_back(std::move(sprite));
        }
    };
    // A picture wins over a folder of the same name. An empty path skips this test and lists the
    // root.
    if (!p.empty() && Find(p, pictureExtensions)) {
        addFile(p);
        return all;
    }
    const auto files = FolderEntries(p, pictureExtensions);
    // A sheet's further pages are pictures of that sheet, not sprites of their own.
    std::vector<std::string> pages;
    // All sheets are loaded before any sprite is added, because a page can sort ahead of its
    // sheet. If "Icons" has the page "Icons2", the folder gives only the sprites of "Icons", those
    // on its second page included. The cache spares addFile a second load.
    for (const auto& file : files)
        if (auto sheet = Find(file + std::string(sheetSuffix), {""}) ? Load<SpriteSheet>(file) : nullptr)
            for (size_t i = 1; i < sheet->Pages.size(); ++i) pages.push_back(sheet->Pages[i]->Path);
    for (const auto& file : files)
        if (std::find(pages.begin(), pages.end(), file) == pages.end()) addFile(file);
    return all;
}

template <>
std::vector<std::shared_ptr<Texture2D>> Resources::LoadAll<Texture2D>(std::string_view path) {
    // An empty path means the root folder, so it must not be looked up as a picture.
    if (!NormalizeResourcePath(path).empty() && Find(path, pictureExtensions)) return {Load<Texture2D>(path)};
    return LoadEach<Texture2D>(FolderEntries(path, pictureExtensions));
}

// Takes folders only: a path that names a single template gives an empty list.
template <>
std::vector<std::shared_ptr<Template>> Resources::LoadAll<Template>(std::string_view path) {
    return LoadEach<Template>(FolderEntries(path, templateExtensions));
}

// notes.txt and notes.json share the path "notes" and give one asset, the .txt, as textExtensions
// lists it first.
template <>
std::vector<std::shared_ptr<TextAsset>> Resources::LoadAll<TextAsset>(std::string_view path) {
    return LoadEach<TextAsset>(FolderEntries(path, textExtensions));
}

// A sprite without a texture, named after what was asked for. It is made anew on each call and is
// not cached.
std::shared_ptr<Sprite> MakePlaceholderSprite(std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = std::move(name);
    return sprite;
}

// Ignores case and returns the first match in sheet order, so of "Coin" and "coin" the earlier one
// wins. Null when none matches.
std::shared_ptr<Sprite> SpriteSheet::Find(std::string_view name) const {
    auto lower = [](std::string_view s) {
        std::string out(s);
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast to unsigned char first.
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string wanted = lower(name);
    for (const auto& sprite : Sprites)
        if (lower(sprite->Name) == wanted) return sprite;
    return nullptr;
}

// Used for "Sheet:name" paths, where names that differ only in case must stay distinct.
std::shared_ptr<Sprite> SpriteSheet::FindExact(std::string_view name) const {
    for (const auto& sprite : Sprites)
        if (sprite->Name == name) return sprite;
    return nullptr;
}

// Copies Text into bytes_ on first use and returns that buffer while the lengths agree. The
// reference belongs to the asset and must not outlive it.
const std::vector<uint8_t>& TextAsset::Bytes() const {
    if (bytes_.size() != Text.size()) bytes_.assign(Text.begin(), Text.end());
    return bytes_;
}

}  // namespace engine
