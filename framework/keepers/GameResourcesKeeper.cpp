/*
 * Finds sprites for icon ids, either by the path in the id's row or by a name searched for in a
 * preloaded sprite sheet. Public lookups first make sure the cache of paths and sheets is built; a
 * successful load of new rows empties the path cache, which makes the next lookup rebuild both.
 * GetSpriteById records the row's path and then either loads it or passes on to TypedLookup, which
 * picks the sheet and the naming rule by type. The path and the name buffer are members
 * overwritten by later lookups, so the order of calls matters.
 */
#include "framework/keepers/GameResourcesKeeper.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/Sprite.h"
#include "framework/services/ResLoader.h"

namespace {

using SpritePtr = GameResourcesKeeper::SpritePtr;

// The cast matters: std::tolower is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// An empty part matches any non-empty text, because std::search then returns the beginning.
bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char x, char y) { return Lower(x) == Lower(y); }) != text.end();
}

// The search resumes at the cut and does not go back, so a match formed across the cut stays. what
// must not be empty, or the loop would not end.
void RemoveAll(std::string& text, std::string_view what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The first sprite of the sheet with that name, ignoring case.
SpritePtr ReturnSpriteFormAtlas(const std::vector<SpritePtr>& atlas, std::string_view name) {
    for (const auto& sprite : atlas)
        if (sprite && EqualsIgnoreCase(sprite->Name, name)) return sprite;
    return nullptr;
}

SpritePtr FindExact(const std::vector<SpritePtr>& atlas, std::string_view name) {
    for (const auto& sprite : atlas)
        if (sprite && sprite->Name == name) return sprite;
    return nullptr;
}

SpritePtr FindContaining(const std::vector<SpritePtr>& atlas, std::string_view part) {
    for (const auto& sprite : atlas)
        if (sprite && ContainsIgnoreCase(sprite->Name, part)) return sprite;
    return nullptr;
}

}  // namespace

GameResourcesKeeper::GameResourcesKeeper(Token) {}
GameResourcesKeeper::~GameResourcesKeeper() = default;

bool GameResourcesKeeper::LoadInventoryFromJson(const std::string& json) {
    const bool loaded = Keeper::LoadInventoryFromJson(json);
    // The emptied path cache is the signal for EnsureCache to start over; a failed load or an
    // empty text leaves the present cache in use.
    if (loaded && !json.empty()) _pathsCache.clear();
    return loaded;
}

void GameResourcesKeeper::EnsureCache() {
    // An empty path cache counts as not built. A lookup made while the table has no rows therefore
    // does not fix that state, but loads the sheets again on the next call.
    if (!_pathsCache.empty()) return;
    agesAtlas = Utils::ResLoader::LoadAll<engine::Sprite>(AgesAtlasPath);
    shopAtlas = Utils::ResLoader::LoadAll<engine::Sprite>(ShopAtlasPath);
    questsAtlas = Utils::ResLoader::LoadAll<engine::Sprite>(QuestsAtlasPath);
    resourcesFullAtlas = Utils::ResLoader::LoadAll<engine::Sprite>(ResourcesAtlasPath);
    // If two rows share an Id, the later one wins.
    for (const auto& row : GetAllById("default"))
        if (row) _pathsCache[row->Id] = row->Path;
}

std::string GameResourcesKeeper::CachedPath(const std::string& id) const {
    auto it = _pathsCache.find(id);
    return it == _pathsCache.end() ? std::string() : it->second;
}

// The reference points into a shared buffer that the next call overwrites, so callers that go on
// using the name copy it. wood_ico gives icon_wood.
const std::string& GameResourcesKeeper::IconName(const std::string& Id) {
    rawResourceText.assign("icon_");
    rawResourceText += Id;
    RemoveAll(rawResourceText, "_ico");
    return rawResourceText;
}

GameResourcesKeeper::SpritePtr GameResourcesKeeper::GetSpriteById(const std::string& Id, bool /*returnDefault*/,
                                                                   bool /*defaultSmall*/, std::string_view modificType) {
    EnsureCache();
    // Set before the type is looked at, since the Ages lookup takes its sprite name from this path
    // and LastPath reports it.
    path = CachedPath(Id);
    if (!modificType.empty() && modificType != "Particle") return TypedLookup(Id, modificType);
    // A big_ id uses the row of the plain id: big_wood_ico is looked up as wood_ico, and that path
    // replaces the one found above.
    if (Contains(Id, "big_")) {
        std::string shortened = Id;
        RemoveAll(shortened, "big_");
        path = CachedPath(shortened);
    }
    return Utils::ResLoader::Load<engine::Sprite>(path);
}

GameResourcesKeeper::SpritePtr GameResourcesKeeper::TypedLookup(const std::string& Id, std::string_view type) {
    // Must come before the general BoostTab_ test, which would also match this type and send it to
    // the shop sheet.
    if (Contains(type, "BoostTab_dailyDeals")) return ReturnSpriteFormAtlas(resourcesFullAtlas, Id);
    if (Contains(type, "BoostTab_")) return ReturnSpriteFormAtlas(shopAtlas, Id);
    if (type == "QuestAtlas") return ReturnSpriteFormAtlas(resourcesFullAtlas, IconName(Id));
    if (type == "Ages") {
        if (path.empty()) return nullptr;
        auto slash = path.rfind('/');
        // The sprite is named like the last part of the row's path: Icons/Ages/Bronze looks for
        // Bronze, and a path without a slash is used whole.
        return ReturnSpriteFormAtlas(agesAtlas, slash == std::string::npos ? path : path.substr(slash + 1));
    }
    if (type == "Raw" || type == "Special" || type == "Crafting" || type == "craft") {
        // Exact spelling here, unlike the other sheet lookups.
        const std::string name = IconName(Id);
        // The large sprite is preferred: wood_ico tries icon_wood_big, then icon_wood.
        if (auto big = FindExact(resourcesFullAtlas, name + "_big")) return big;
        return FindExact(resourcesFullAtlas, name);
    }
    if (type == "Tech" || type == "MultiTech") {
        // These two ids are tied to fixed sprite names; power_ico in particular shows a sword,
        // which could not be derived from the id.
        if (Id == "kiln_ico") return FindContaining(resourcesFullAtlas, "icon_kiln");
        if (Id == "power_ico") return FindContaining(resourcesFullAtlas, "icon_sword_big");
        std::string part = Id;
        RemoveAll(part, "_ico");
        // A partial match, so the first sprite in sheet order whose name contains the id wins;
        // short ids can match several.
        return FindContaining(resourcesFullAtlas, part);
    }
    // Types without a branch above, such as Jobs, Building, Leader, Legacy and Military, end here
    // too.
    return ReturnSpriteFormAtlas(resourcesFullAtlas, IconName(Id));
}

// Follows the same large-then-normal rule as the Raw type, but leaves path alone, so LastPath
// still tells of the previous GetSpriteById call.
GameResourcesKeeper::SpritePtr GameResourcesKeeper::GetBigSprite(const std::string& Id) {
    EnsureCache();
    const std::string name = IconName(Id);
    if (auto big = FindExact(resourcesFullAtlas, name + "_big")) return big;
    return FindExact(resourcesFullAtlas, name);
}

bool GameResourcesKeeper::CheckAtlasesByModification(std::string_view type) {
    static constexpr std::string_view known[] = {"Jobs",   "Raw",      "Special", "Ages",     "Tech",
                                                 "QuestAtlas", "Building", "Leader", "Legacy", "Military",
                                                 "Crafting", "MultiTech"};
    if (type.empty()) return false;
    if (std::find(std::begin(known), std::end(known), type) != std::end(known)) return true;
    // Any type containing BoostTab_ counts, whatever follows it; the listed names must match
    // exactly, including case.
    return Contains(type, "BoostTab_");
}

REGISTER_KEEPER(GameResourcesKeeper);
